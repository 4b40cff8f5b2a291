/*
 * Appends integer switch states to a fixed array of 128 rows, with count marking the used ones.
 */
#include "tarvon2/registry/StateTable.h"

#include <cstring>

#include "mycommon/text/TextHelpers.h"

void StateTable::reset() {
    count = 0;
    std::memset(rows, 0, sizeof rows);
}

bool StateTable::addState(int* target, const char* name, int defaultValue, int unused) {
    if (count >= kCapacity) return false;
    state_row_t& r = rows[count];
    r.target = target;
    r.defaultValue = defaultValue;
    copy_text(r.name, name ? name : "");
    // A null target only skips this write; the row is still added and counted.
    if (target) *target = defaultValue;
    ++count;
    return true;
}

void StateTable::getStateName(int index, char* text) const {
    // The target buffer must hold 84 bytes.
    copy_text(text, state_row_t::kNameSize, index >= 0 && index < count ? rows[index].name : "");
}
