/*
 * Fills the process-wide tables declared in the header from double-precision math, narrowing each
 * value to float as it is stored. fillAll writes every table in one pass, and computeLookupTables
 * hands it to std::call_once, so the pass runs once however many callers race.
 */
#include "tarvon2/dsp/tables/LookupTables.h"

#include <cmath>
#include <mutex>

#include "tarvon2/dsp/base/DspMath.h"

float noteFreqTab[kNoteFreqTabSize];
float vcofreqtable[kVcoFreqTableSize];
float vcotunetab[kVcoTuneTabSize];
float logtable[kLogTableSize];
float tanhtab[kTanhTabEntries];
float antilogtab[kAntilogTabEntries];
float MidiNoteTable[kMidiNoteTableSize];
float tunefreqtable[kTuneFreqTableSize];
float pitchbendtab[kPitchBendTabSize];
float sinetable[kSineTableSize];

namespace {

// Running product from 6.875 Hz (three semitones below note 0's A); the
// values come from repeated multiplication, not a power per entry.
void fillNoteScale(float* table, int count, double ratio) {
    // The ratio is applied three times before the first store. With the 1.059463094359 ratio,
    // entry 0 is 6.875 × 1.18921 ≈ 8.176 Hz, and entry 69 is 6.875 × ratio^72 ≈ 440 Hz.
    double x = 6.875;
    x *= ratio;
    x *= ratio;
    x *= ratio;
    for (int i = 0; i < count; ++i) {
        table[i] = static_cast<float>(x);
        x *= ratio;
    }
}

void fillAll() {
    fillNoteScale(noteFreqTab, 128, 1.059463094359);
    // This is a guard entry: a read of the entry after note 127 gets 127's value instead of going
    // past the table.
    noteFreqTab[128] = noteFreqTab[127];

    const double l2 = std::log(2.0);
    const double l0 = std::log(6.875);
    // ln 0 has no value, so entry 0 is set directly rather than by the formula (the same holds for
    // logtable below).
    MidiNoteTable[0] = 0.0f;
    for (int i = 1; i < kMidiNoteTableSize; ++i)
        MidiNoteTable[i] = static_cast<float>((std::log(static_cast<double>(i)) - l0) * 12.0 / l2 - 2.0);

    fillNoteScale(vcofreqtable, kVcoFreqTableSize, 1.061463094359);

    for (int i = 0; i < kTuneFreqTableSize; ++i)
        tunefreqtable[i] = static_cast<float>(std::pow(2.0, (i - 64) * 2.0 / 128.0));

    for (int i = 0; i < kPitchBendTabSize; ++i)
        pitchbendtab[i] = static_cast<float>(std::pow(2.0, (i - 8192) * 2.0 / 16384.0));

    for (int i = 0; i < kVcoTuneTabSize; ++i)
        vcotunetab[i] = static_cast<float>(std::pow(2.0, (i - 8192) * 16.0 / 16384.0));

    const double lnMax = std::log(22050.0);
    logtable[0] = 0.0f;
    for (int i = 1; i < kLogTableSize; ++i)
        logtable[i] = static_cast<float>(std::log(static_cast<double>(i)) / lnMax);

    double x = -4.0;
    for (int i = 0; i < kTanhTabEntries; ++i) {
        tanhtab[i] = static_cast<float>(std::tanh(x));
        // 1/128 is exact in binary, so the running sum does not drift. The last entry is tanh(−4 +
        // 1023/128).
        x += 0.0078125;
    }

    x = 0.0;
    for (int i = 0; i < kAntilogTabEntries; ++i) {
        // Here x = i/1024. Entry 0 is exp(5)/22050 − 0.0027 ≈ 0.0040, so the lower clamp is never
        // reached. The value passes 1 near x ≈ 1.0008, so entries from about 1025 on are clamped
        // to 1.
        double v = std::exp(5.0 * x + 5.0) / 22050.0 - 0.0027;
        if (v < 0.0) v = 0.0;
        if (v > 1.0) v = 1.0;
        antilogtab[i] = static_cast<float>(v);
        x += 0.0009765625;
    }

    for (int i = 0; i < kSineTableSize; ++i)
        sinetable[i] = static_cast<float>(std::sin(i * 6.283185307179586 / 2048.0));
}

std::once_flag g_tablesOnce;

}  // namespace

void computeLookupTables() { std::call_once(g_tablesOnce, fillAll); }

