#pragma once
#include <cstdint>

// The switch states of a patch, one int32 per state index.
struct TarvonState {
    static constexpr int kNumSlots = 25;   // indexes 0..24 are storable
    static constexpr int kNumStates = 12;  // 0..11 are used

    enum Index {
        RunStop = 0,
        CurrentPattern = 1,
        Retrigger = 2,
        BendRange = 3,
        MidiMode = 4,
        NoteMode = 5,
        SyncMode = 6,
        FilterMode = 7,
        DelaySync = 8,
        AuxInput = 9,
        PatternLock = 10,
        PatternWriteProtect = 11,
    };

    static constexpr int kDefaultFilterMode = 3;
    static constexpr int kMaxFilterMode = 9;  // the filter knows modes 0..9

    int32_t state[kNumSlots];

    TarvonState() { initialize(); }

    // All zero, FilterMode 3.
    void initialize();

    // Brings the states that index into tables back into range after data
    // from outside came in: the current pattern into 0..127, the filter
    // mode into 0..9. True when a value changed.
    bool sanitize();
};

static_assert(sizeof(TarvonState) == 100, "state block is 100 bytes");
