/*
 * Zeroes the reserved words on construction and stores a state slot atomically after checking its
 * index.
 */
#include "tarvon2/patch/TarvonPatch.h"

#include <cstdio>

TarvonPatch::TarvonPatch() {
    reserved[0] = reserved[1] = reserved[2] = 0;
}

void TarvonPatch::setState(int index, int value) {
    if (index < 0 || index >= TarvonState::kNumSlots) {
        std::fprintf(stderr, "TarvonPatch::setState() : index out of range\n");
        return;
    }
    patch_atomic::store(states.state[index], static_cast<int32_t>(value));
}
