/*
 * Implements the cords. stored normalises a pair to (output, input), cord reads one slot through
 * atomic loads, and the editing methods publish each count change with a release store after the
 * slots are written.
 */
#include "tarvon2/engine/PatchCords.h"

#include "tarvon2/patch/PatchAtomic.h"

connection_s PatchCords::stored(int a, int b) const {
    // Only a's kind decides: if a is an input the pair is swapped, so (input, output) and (output,
    // input) are stored alike.
    return (kinds.kindOf(a) & SocketKinds::Input) ? connection_s{b, a} : connection_s{a, b};
}

connection_s PatchCords::cord(int i) const {
    const connection_s& c = routing.connection[i];
    return connection_s{patch_atomic::load(c.output), patch_atomic::load(c.input)};
}

bool PatchCords::ValidConnection(int a, int b) const { return routing.allows(stored(a, b), kinds, count()); }

bool PatchCords::MakeConnection(int a, int b) {
    if (!ValidConnection(a, b)) return false;
    const connection_s made = stored(a, b);
    const int n = count();
    // The rules allow one cord per input, so the table never fills; the
    // test only guards a routing that came in damaged.
    if (n >= TarvonRouting::kMaxConnections) return false;
    connection_s& slot = routing.connection[n];
    patch_atomic::store(slot.output, made.output);
    patch_atomic::store(slot.input, made.input);
    // Release store: the slot's two writes above become visible before a reader sees the larger
    // count.
    __atomic_store_n(&routing.count, static_cast<int32_t>(n + 1), __ATOMIC_RELEASE);
    return true;
}

int PatchCords::RemoveConnection(int a, int b) {
    const connection_s pair = stored(a, b);
    const int n = count();
    for (int i = 0; i < n; ++i) {
        if (!(cord(i) == pair)) continue;
        // Only the first matching cord is removed and the later ones shift down one slot; the
        // result is the new count, or the old count when no cord matched.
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

// The output feeding this input, taken from the first cord whose input end matches; -1 when none
// does.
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
