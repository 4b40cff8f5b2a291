#pragma once
#include <cstdint>

#include "tarvon2/patch/PatchAtomic.h"
#include "tarvon2/patch/TarvonPatchInfo.h"
#include "tarvon2/patch/TarvonPatchTables.h"
#include "tarvon2/patch/TarvonProgram.h"
#include "tarvon2/patch/TarvonRouting.h"
#include "tarvon2/patch/TarvonState.h"
#include "tarvon2/pattern/TarvonPattern.h"

// One patch: program, states, cords, 128 patterns and patch info. Loading
// builds a new patch and swaps the engine's pointer; nothing here owns heap
// memory. Single values are read and written with relaxed atomics because the
// editor edits the live patch while the audio thread renders from it.
class TarvonPatch {
public:
    static constexpr int kNumPatterns = 128;
    static constexpr int kPatternBytes = kNumPatterns * 132;

    TarvonPatch();
    // Patterns copy without their prescale, so a whole-patch copy is no plain
    // member copy; nothing needs one.
    TarvonPatch(const TarvonPatch&) = delete;
    TarvonPatch& operator=(const TarvonPatch&) = delete;

    TarvonProgram* getProgramPtr() { return &program; }
    const TarvonProgram* getProgramPtr() const { return &program; }

    // Slot index of the program values; indexes outside the slots give 0.
    float getParameter(int index) const {
        if (index < 0 || index >= TarvonProgram::kNumSlots) return 0.f;
        return patch_atomic::loadFloat(program.values[index]);
    }
    // Stores for 0 <= index <= 127; any other index is ignored.
    void setParameter(int index, float value) {
        if (index < 0 || index >= TarvonProgram::kNumSettable) return;
        patch_atomic::storeFloat(program.values[index], value);
    }

    // State index 0..24; other indexes give 0.
    int getState(int index) const {
        if (index < 0 || index >= TarvonState::kNumSlots) return 0;
        return patch_atomic::load(states.state[index]);
    }
    // Stores for 0..24; any other index stores nothing and reports on stderr.
    void setState(int index, int value);

    TarvonState* getStates() { return &states; }
    const TarvonState* getStates() const { return &states; }
    TarvonRouting* getRouting() { return &routing; }
    const TarvonRouting* getRouting() const { return &routing; }
    TarvonPattern* getPatterns() { return patterns; }
    const TarvonPattern* getPatterns() const { return patterns; }
    // Pattern 0..127; an index outside is brought to the nearest end so that
    // a damaged current-pattern value never reaches outside the memory.
    TarvonPattern* getPattern(int index) { return &patterns[clampPattern(index)]; }
    const TarvonPattern* getPattern(int index) const { return &patterns[clampPattern(index)]; }
    TarvonPatchInfo* getInfo() { return &info; }
    const TarvonPatchInfo* getInfo() const { return &info; }

    // The patch text file (extension "tarv").
    // Save: false only when the file cannot be opened for writing.
    bool Save(const TarvonPatchTables& tables, const char* path) const;
    // Load into this freshly constructed patch. False when the file cannot be
    // opened or is no patch file (neither a version line nor a known section).
    bool Load(const TarvonPatchTables& tables, const char* path);

    static int clampPattern(int index) {
        return index < 0 ? 0 : (index >= kNumPatterns ? kNumPatterns - 1 : index);
    }

private:
    int32_t reserved[3];
    TarvonProgram program;
    TarvonState states;
    TarvonRouting routing;
    TarvonPattern patterns[kNumPatterns];
    TarvonPatchInfo info;
};
