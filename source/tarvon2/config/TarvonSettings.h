#pragma once
// The engine's settings that are not part of a patch, with their defaults,
// and the keys of "Config.ini" that carry them. Five of them (BendRange,
// Retrigger, FilterMode, SyncMode, MidiMode) are switch states that the
// engine keeps in the current patch; the record only carries them to and
// from the file.
#include <cstdint>

enum class ConfigKey : int {
    MaxPolyphony,
    BendRange,
    Retrigger,
    AutoRun,
    FilterMode,
    SyncMode,
    MidiMode,
    TuningMode,
    BassBoost,
    OscModel,
    ClearNotes,
    AccentVelocity,
    ParameterSmoothing,
    ClockSync,
    ActiveClocks,
    GuiKnobMode,
    MidiOutput,
    MidiOutputChannel,
    Tuning,
    StartupPatch,
    EnvmodKnob,
    FilterTuning,
    ResonanceKnob,
    Count
};

struct TarvonSettings {
    static constexpr int kNameSize = 256;  // tuning file and start-up patch names, with the terminator
    static constexpr int kMaxVoices = 32;
    static constexpr int kMaxBendRange = 48;
    static constexpr int kMaxFilterMode = 9;

    int maxPolyphony = 6;
    int bendRange = 12;
    int retrigger = 0;
    int autoRun = 1;
    int filterMode = 3;
    int syncMode = 0;
    int midiMode = 0;
    int tuningMode = 1;  // not 0: the voices use the equal-tempered table
    float bassBoost = 0.0f;
    int oscModel = 1;
    int clearNotes = 1;
    int accentVelocity = 100;
    int parameterSmoothing = 0xFFFFF;
    int clockSync = 0;
    int activeClocks = 44100;
    int guiKnobMode = 2;
    int midiOutput = 0;
    int midiOutputChannel = 0;  // 0-based; the file holds it 1-based
    char tuning[kNameSize] = {};
    char startupPatch[kNameSize] = {};
    int envmodKnob = 1;
    int filterTuning = 0;
    int resonanceKnob = 0;

    // Settings without a key in the file.
    int noteMode = 0;
    int firstStep = 1;
    int programmingMode = 0;
    int easterEggs = 1;

    // One bit per key that the last read found in the file (and applied),
    // so that the engine applies only what the file said.
    uint32_t readKeys = 0;

    bool wasRead(ConfigKey key) const { return (readKeys >> static_cast<int>(key)) & 1u; }
    void markRead(ConfigKey key) { readKeys |= 1u << static_cast<int>(key); }
};

static_assert(static_cast<int>(ConfigKey::Count) <= 32, "one bit per key");
