#include "tarvon2/engine/PatchCords.h"

#include "tarvon2/patch/PatchAtomic.h"

int PatchCords::kindOf(int s) const {
    return (s >= 0 && s < kinds.getNumSockets()) ? kinds.getSocketKind(s) : 0;
}

connection_s PatchCords::cord(int i) const {
    const connection_s& c = routing.connection[i];
    return connection_s{patch_atomic::load(c.output), patch_atomic::load(c.input)};
}

bool PatchCords::ValidConnection(int a, int b) const {
    const int kindA = kindOf(a);
    const int kindB = kindOf(b);
    if (kindA & SocketKinds::Input) {
        const int t = a;
        a = b;
        b = t;
    }
    if (a == b) return false;
    const int n = count();
    const connection_s pair{a, b};
    for (int i = 0; i < n; ++i) {
        const connection_s c = cord(i);
        if (c == pair) return false;
        if (c.input == b) return false;   // an input takes one cord only
    }
    const bool aInBOut = (kindA & SocketKinds::Input) && (kindB & SocketKinds::Output);
    const bool aOutBIn = (kindA & SocketKinds::Output) && (kindB & SocketKinds::Input);
    return aInBOut || aOutBIn;
}

bool PatchCords::MakeConnection(int a, int b) {
    if (!ValidConnection(a, b)) return false;
    if (kindOf(a) & SocketKinds::Input) {
        const int t = a;
        a = b;
        b = t;
    }
    const int n = count();
    // The rules allow one cord per input, so the table never fills; the
    // test only guards a routing that came in damaged.
    if (n >= TarvonRouting::kMaxConnections) return false;
    connection_s& slot = routing.connection[n];
    patch_atomic::store(slot.output, static_cast<int32_t>(a));
    patch_atomic::store(slot.input, static_cast<int32_t>(b));
    __atomic_store_n(&routing.count, static_cast<int32_t>(n + 1), __ATOMIC_RELEASE);
    return true;
}

int PatchCords::RemoveConnection(int a, int b) {
    const connection_s pair = (kindOf(a) & SocketKinds::Input) ? connection_s{b, a} : connection_s{a, b};
    const int n = count();
    for (int i = 0; i < n; ++i) {
        if (!(cord(i) == pair)) continue;
        for (int k = i; k + 1 < n; ++k) {
            const connection_s next = cord(k + 1);
            patch_atomic::store(routing.connection[k].output, next.output);
            patch_atomic::store(routing.connection[k].input, next.input);
        }
        __atomic_store_n(&routing.count, static_cast<int32_t>(n - 1), __ATOMIC_RELEASE);
        return n - 1;
    }
    return n;
}

int PatchCords::SocketConnected(int input) const {
    const int n = count();
    for (int i = 0; i < n; ++i) {
        const connection_s c = cord(i);
        if (c.input == input) return c.output;
    }
    return -1;
}

bool PatchCords::isSocketConnected(int s) const {
    const int n = count();
    for (int i = 0; i < n; ++i) {
        const connection_s c = cord(i);
        if (c.input == s || c.output == s) return true;
    }
    return false;
}

int PatchCords::getSocketConnectedTo(int s) const {
    const int n = count();
    for (int i = 0; i < n; ++i) {
        const connection_s c = cord(i);
        if (c.input == s) return c.output;
        if (c.output == s) return c.input;
    }
    return -1;
}
