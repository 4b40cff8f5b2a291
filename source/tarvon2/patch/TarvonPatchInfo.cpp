/*
 * Keeps a patch's info text and name in fixed fields whose unused bytes are zero, so the block can
 * be stored byte for byte.
 */
#include "tarvon2/patch/TarvonPatchInfo.h"

#include <cstring>

namespace {

// Zero-fills the whole field first, so at most size - 1 characters land and a terminator always
// follows; a null text leaves the field empty.
void copyField(char* field, int size, const char* text) {
    std::memset(field, 0, size);
    if (text) std::strncpy(field, text, size - 1);
}

}  // namespace

TarvonPatchInfo::TarvonPatchInfo() { initialize(); }

void TarvonPatchInfo::initialize() {
    std::memset(text, 0, sizeof(text));
    reserved = 0;
    hasInfo = 0;
    copyField(name, kNameSize, "Tarvon Patch");
}

const char* TarvonPatchInfo::getName(char* buffer) const {
    if (buffer) {
        std::memcpy(buffer, name, kNameSize);
        buffer[kNameSize - 1] = 0;
    }
    return name;
}

void TarvonPatchInfo::setName(const char* newName) { copyField(name, kNameSize, newName); }

void TarvonPatchInfo::setText(const char* newText) { copyField(text, kTextSize, newText); }

void TarvonPatchInfo::terminate() {
    text[kTextSize - 1] = 0;
    name[kNameSize - 1] = 0;
}
