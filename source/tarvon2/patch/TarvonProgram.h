#pragma once
#include <cstdint>

// The program block: name and parameter values. Its bytes are stored
// unchanged in the host chunk, so the layout is a file format.
struct TarvonProgram {
    static constexpr int kNameSize = 24;
    static constexpr int kNumSlots = 1434;
    static constexpr int kNumParameters = 73;  // slots 0..72 are parameters
    static constexpr int kNumSettable = 128;   // setParameter accepts 0..127

    char name[kNameSize];
    float values[kNumSlots];

    TarvonProgram() { initialize(); }

    // Name "Default", every slot 0, then the factory values.
    void initialize();

    const char* getName() const { return name; }
    // Copies at most kNameSize - 1 characters; the rest of the field is zero.
    void setName(const char* text);
};

static_assert(sizeof(TarvonProgram) == 5760, "program block is 5760 bytes");
