/*
 * Keeps socket rows in a fixed array filled from the front. count marks the registered ones, and
 * the memset in reset zeroes every later row, so getSocketPtr can return rows past the count as
 * empty rows of kind 0.
 */
#include "tarvon2/registry/SocketTable.h"

#include <cstring>

#include "mycommon/text/TextHelpers.h"

void SocketTable::reset() {
    count = 0;
    std::memset(rows, 0, sizeof rows);
}

bool SocketTable::addSocket(float** target, const char* name, int kind) {
    if (count >= kCapacity) return false;
    socket_row_t& r = rows[count];
    r.target = target;
    // A null name is stored as an empty name.
    copy_text(r.name, name ? name : "");
    r.kind = kind;
    ++count;
    return true;
}

void SocketTable::getSocketName(int index, char* text) const {
    copy_text(text, socket_row_t::kNameSize, index >= 0 && index < count ? rows[index].name : "N/A");
}

socket_row_t* SocketTable::getSocketPtr(int s) {
    return s >= 0 && s < kCapacity ? &rows[s] : nullptr;
}

const socket_row_t* SocketTable::getSocketPtr(int s) const {
    return s >= 0 && s < kCapacity ? &rows[s] : nullptr;
}

int SocketTable::getKind(int s) const {
    // Casts the 64-bit kind to int. Kind tests are bitwise: an input reads 1, an output reads 2.
    return s >= 0 && s < count ? static_cast<int>(rows[s].kind) : 0;
}
