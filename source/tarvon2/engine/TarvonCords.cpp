// Patch cords of the current patch's routing.
#include "tarvon2/engine/PatchCords.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/patch/TarvonPatch.h"

namespace {

// Builds a PatchCords view over the patch's routing and the socket kinds. A fresh view is made on
// each call, inside withPatch, so it always works on the routing as it is at that moment.
PatchCords cordsOf(TarvonPatch& patch, const SocketKinds& kinds) {
    return PatchCords(*patch.getRouting(), kinds);
}

}  // namespace

bool Tarvon::ValidConnection(int a, int b) {
    // Each cord query and edit below runs inside withPatch and returns the PatchCords result
    // unchanged.
    return withPatch([&](TarvonPatch& patch) { return cordsOf(patch, patchTables).ValidConnection(a, b); });
}

bool Tarvon::MakeConnection(int a, int b) {
    return withPatch([&](TarvonPatch& patch) { return cordsOf(patch, patchTables).MakeConnection(a, b); });
}

int Tarvon::RemoveConnection(int a, int b) {
    return withPatch([&](TarvonPatch& patch) { return cordsOf(patch, patchTables).RemoveConnection(a, b); });
}

connection_s Tarvon::getConnection(int i) {
    // An index outside 0..kMaxConnections-1 returns {-1, -1} without touching the patch. A valid
    // index returns that routing slot as stored.
    if (i < 0 || i >= TarvonRouting::kMaxConnections) return connection_s{-1, -1};
    return withPatch([&](TarvonPatch& patch) { return patch.getRouting()->connection[i]; });
}

int Tarvon::SocketConnected(int input) {
    return withPatch([&](TarvonPatch& patch) { return cordsOf(patch, patchTables).SocketConnected(input); });
}

bool Tarvon::isSocketConnected(int s) {
    return withPatch([&](TarvonPatch& patch) { return cordsOf(patch, patchTables).isSocketConnected(s); });
}

int Tarvon::getSocketConnectedTo(int s) {
    return withPatch([&](TarvonPatch& patch) { return cordsOf(patch, patchTables).getSocketConnectedTo(s); });
}

// Points the target of every input socket at buffer. Output rows and rows without a target are
// left alone.
void Tarvon::ResetSocketInputs(float* buffer) {
    for (int s = 0; s < sockets.getCount(); ++s) {
        socket_row_t* row = sockets.getSocketPtr(s);
        if ((row->kind & socket_row_t::Input) && row->target) *row->target = buffer;
    }
}
