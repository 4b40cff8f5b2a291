/*
 * Resets switch states and clamps the two that index tables.
 */
#include "tarvon2/patch/TarvonState.h"

#include "tarvon2/patch/PatchAtomic.h"

namespace {

int clampInto(int32_t& field, int lowest, int highest) {
    int32_t v = patch_atomic::load(field);
    int32_t c = v < lowest ? lowest : (v > highest ? highest : v);
    if (c == v) return 0;
    patch_atomic::store(field, c);
    return 1;
}

}  // namespace

void TarvonState::initialize() {
    for (int32_t& s : state) s = 0;
    state[FilterMode] = kDefaultFilterMode;
}

bool TarvonState::sanitize() {
    // Adds rather than using || so the filter mode is clamped even when the pattern needed
    // nothing.
    return (clampInto(state[CurrentPattern], 0, 127) + clampInto(state[FilterMode], 0, kMaxFilterMode)) != 0;
}
