#pragma once
#include <cstdint>

// Free patch-info text, a has-info flag and a name.
struct TarvonPatchInfo {
    static constexpr int kTextSize = 1024;
    static constexpr int kNameSize = 259;

    char text[kTextSize];
    int32_t reserved;
    uint8_t hasInfo;
    char name[kNameSize];

    TarvonPatchInfo();

    // Text, reserved word and flag cleared, name "Tarvon Patch"; every byte
    // after a terminator is zero.
    void initialize();
    void clear() { initialize(); }

    bool hasPatchInfo() const { return hasInfo != 0; }
    // Copies the name into buffer (when given, at most kNameSize bytes) and returns the name.
    const char* getName(char* buffer = nullptr) const;
    // Copies at most kNameSize - 1 characters and zero-fills the rest.
    void setName(const char* newName);
    void setText(const char* newText);

    // Makes both texts end inside their fields (data from outside may lack the terminator).
    void terminate();
};

static_assert(sizeof(TarvonPatchInfo) == 1288, "patch-info block is 1288 bytes");
