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

bool TarvonRouting::sanitize(const SocketKinds& kinds) {
    const int stored = getNumConnections();
    const int sockets = kinds.getNumSockets();
    auto kindOf = [&](int s) { return (s >= 0 && s < sockets) ? kinds.getSocketKind(s) : 0; };

    int kept = 0;
    for (int i = 0; i < stored; ++i) {
        const connection_s cord = connection[i];
        if ((kindOf(cord.output) & SocketKinds::Output) == 0) continue;
        if ((kindOf(cord.input) & SocketKinds::Input) == 0) continue;
        if (cord.output == cord.input) continue;
        bool inputTaken = false;  // also catches duplicates
        for (int k = 0; k < kept; ++k) inputTaken |= connection[k].input == cord.input;
        if (inputTaken) continue;
        connection[kept++] = cord;
    }
    const int32_t original = patch_atomic::load(count);
    for (int i = kept; i < kMaxConnections; ++i) connection[i] = connection_s{0, 0};
    patch_atomic::store(count, static_cast<int32_t>(kept));
    return original != kept;
}
