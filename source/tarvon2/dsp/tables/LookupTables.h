#pragma once
// Process-wide lookup tables that replace exp, pow, ln and tanh on the
// signal path. One copy per process, shared by every engine instance, zero
// until the first start-up and never freed.
//
// computeLookupTables() fills them exactly once per process; engines that
// start at the same time on different threads wait for the one fill and
// then all see complete tables (no concurrent rewrite while others read).

#include <cmath>

#include "tarvon2/dsp/base/DspMath.h"

constexpr int kNoteFreqTabSize = 129;     // notes 0..127, entry 128 repeats 127
constexpr int kVcoFreqTableSize = 128;
constexpr int kVcoTuneTabSize = 16384;    // 1024 entries per octave, entry 8192 = 1.0
constexpr int kVcoTuneTabCentre = 8192;
constexpr int kLogTableSize = 22050;
constexpr int kTanhTabEntries = 1024;
constexpr int kAntilogTabEntries = 2048;
constexpr int kMidiNoteTableSize = 22050;
constexpr int kTuneFreqTableSize = 129;
constexpr int kPitchBendTabSize = 16384;
constexpr int kPitchBendTabCentre = 8192;
constexpr int kSineTableSize = 2048;

// Interpolation scales the readers pass to interp1 with these tables.
constexpr int antilogtabsize = 1024;   // a cutoff value of 0..2 covers antilogtab
constexpr int tanhtabsize = 1024;
constexpr int logtablescale = 22050;

extern float noteFreqTab[kNoteFreqTabSize];      // Hz per MIDI note, entry 69 = 440
extern float vcofreqtable[kVcoFreqTableSize];    // slightly stretched note scale
extern float vcotunetab[kVcoTuneTabSize];        // 2^((i - 8192) / 1024)
extern float logtable[kLogTableSize];            // ln i / ln 22050, entry 0 = 0
extern float tanhtab[kTanhTabEntries];           // tanh(-4 + i / 128)
extern float antilogtab[kAntilogTabEntries];     // exp(5 + 5 i / 1024) / 22050 - 0.0027, clamped to 0..1
extern float MidiNoteTable[kMidiNoteTableSize];  // note number for each whole frequency in Hz
extern float tunefreqtable[kTuneFreqTableSize];  // 2^((i - 64) / 64)
extern float pitchbendtab[kPitchBendTabSize];    // 2^((i - 8192) / 8192), +-1 octave over 14 bits
extern float sinetable[kSineTableSize];          // sin(2 pi i / 2048)

// Fills all tables once per process; later calls return at once (after the
// first fill has finished, if it is still running on another thread).
void computeLookupTables();

// Index into vcotunetab for a control voltage in octaves (cv * 4095 / 4
// steps from the centre), truncated toward zero and kept inside the table
// whatever the value (NaN gives the centre). Inline: every voice calls it
// per sample for both oscillators.
inline int vcoTuneIndex(float cv) {
    if (std::isnan(cv)) return kVcoTuneTabCentre;
    return kVcoTuneTabCentre + dsp::safe_trunc(static_cast<double>(cv) * 4095.0 / 4.0,
                                               -kVcoTuneTabCentre, kVcoTuneTabSize - 1 - kVcoTuneTabCentre);
}
