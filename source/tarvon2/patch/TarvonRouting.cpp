#include "tarvon2/patch/TarvonRouting.h"

#include "tarvon2/patch/PatchAtomic.h"

void TarvonRouting::initialize() {
    count = 0;
    for (connection_s& c : connection) c = connection_s{0, 0};
}

int TarvonRouting::getNumConnections() const {
    int n = patch_atomic::load(count);
    return n < 0 ? 0 : (n > kMaxConnections ? kMaxConnections : n);
}

// Each cord is read field by field, whole (relaxed): the live routing may be
// checked on one thread while the editor's thread adds or removes a cord.
bool TarvonRouting::allows(connection_s cord, const SocketKinds& kinds, int among) const {
    if ((kinds.kindOf(cord.output) & SocketKinds::Output) == 0) return false;
    if ((kinds.kindOf(cord.input) & SocketKinds::Input) == 0) return false;
    if (cord.output == cord.input) return false;
    for (int k = 0; k < among; ++k)
        if (patch_atomic::load(connection[k].input) == cord.input) return false;   // duplicates too
    return true;
}

bool TarvonRouting::sanitize(const SocketKinds& kinds) {
    const int stored = getNumConnections();
    int kept = 0;
    for (int i = 0; i < stored; ++i) {
        const connection_s cord = connection[i];
        if (allows(cord, kinds, kept)) connection[kept++] = cord;
    }
    const int32_t original = patch_atomic::load(count);
    for (int i = kept; i < kMaxConnections; ++i) connection[i] = connection_s{0, 0};
    patch_atomic::store(count, static_cast<int32_t>(kept));
    return original != kept;
}
