/*
 * Checks the text formatParameterDisplay writes for a parameter index and a value, given a
 * DisplayContext that carries the sample rate, the tempo and the sync switches. Each call goes
 * through one helper that pre-fills the output buffer, so every expected string is exactly what
 * the formatter wrote. The tests cover exact listed texts, indexes that show "N/A", glide and free
 * delay times that depend on the sample rate, and MG and delay texts synced to the tempo. They
 * also check the cutoff's range, that any input keeps the text inside kDisplayTextSize, and
 * getFilterModeText's six names.
 */
#include "tarvon2/registry/ParameterDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "tarvon2/registry/TarvonRegistry.h"

namespace {

using namespace tarvon;

// Fills the buffer with 'x' first, so characters the formatter left unwritten show up in the
// result instead of matching by chance; the string is read up to the formatter's terminator.
std::string display(int index, float value, const DisplayContext& context = DisplayContext()) {
    char text[kDisplayTextSize];
    std::memset(text, 'x', sizeof text);
    formatParameterDisplay(index, value, context, text);
    return text;
}

// Turns on delaySync at the given tempo, which makes both the MG frequency and the delay times
// display relative to the beat.
DisplayContext synced(double tempo) {
    DisplayContext c;
    c.tempo = tempo;
    c.delaySync = 1;
    return c;
}

// Covers indexes without a display inside the range as well as -1 and 1000 past both ends, each at
// three values.
TEST(ParameterDisplay, NotAvailableIndexes) {
    for (int index : {9, 11, 56, 57, 73, -1, 1000})
        for (float v : {0.0f, 0.4222222f, 1.0f}) EXPECT_EQ(display(index, v), "N/A") << index;
}

// The texts pin exact padding and edge cases: volume 0 shows " 0%" with a leading space, and glide
// and delay times are right-aligned in a five-character field. Waveform values outside 0 to 1 give
// empty text. A noise colour of 2.0 draws the bar with no marker.
TEST(ParameterDisplay, ListedTexts) {
    struct Case {
        int index;
        float value;
        const char* text;
    } cases[] = {
        {kMasterVolume, 1.0f, "100% (+6.00dB)"},
        {kMasterVolume, 0.0f, " 0% (-inf dB)"},
        {kMasterVolume, 0.5f, "50% (-0.02dB)"},
        {kMasterTuning, 0.0f, "-12.00 Semitones"},
        {kMasterTuning, 1.0f, "+12.00 Semitones"},
        {kVco1FineTune, 0.0f, "-48.00 Semitones"},
        {kVco2FineTune, 0.5f, "+0.00 Semitones"},
        {kFilterResonance, 0.25f, "25%"},
        {kVcfTracking, 0.5f, "100%"},
        {kDelayAmount, 0.0f, " 0% (Off)"},
        {kDelayAmount, 0.5f, "50%"},
        {kVco1Waveform, 1.0f, "Sine"},
        {kVco1Waveform, 0.0f, "Saw"},
        {kVco2Waveform, 0.5f, "Pulse"},
        {kVco1Waveform, 1.5f, ""},
        {kVco1Waveform, -2.0f, ""},
        {kVco1Range, 1.0f, "4'"},
        {kVco1Range, 0.0f, "16'"},
        {kVco2Range, 0.5f, "8'"},
        {kMgWave, 0.75f, "Sample&Hold"},
        {kMgWave, 1.0f, "Decay"},
        {kVco2Mod, 0.0f, "VCO-2 -> VCF"},
        {kVco2Mod, 0.1f, "VCO-1 -> VCO-2"},
        {kNgColor, 0.5f, "R -[    |    ]- W"},
        {kNgColor, 0.0f, "R -[|        ]- W"},
        {kNgColor, 1.0f, "R -[        |]- W"},
        {kNgColor, 2.0f, "R -[         ]- W"},
        {kGlideTime, 0.0f, "   10 ms"},
        {kGlideTime, 1.0f, " 1000 ms"},
        {kRing1x2, 0.5f, "Off"},
        {kRing1x2, 0.51f, "On"},
        {kTriggerMode, 0.49f, "Single"},
        {kTriggerMode, 0.5f, "Multi"},
        {kVegTriggerSource, 0.5f, "Midi"},
        {kMegTriggerSource, 0.51f, "Sequencer"},
        {kInverter1Mode, 1.0f, "Voltage Converter"},
        {kInverter2Mode, 0.0f, "Inverter"},
        {kVcaAttack, 0.0f, "  0.1 ms"},
        {kVcaAttack, 1.0f, " 54.6 s"},
        {kVcaRelease, 1.0f, " 54.6 s"},
        {kGateTime, 1.0f, "100%,   125 ms"},
        {kMgFrequency, 1.0f, "1638.40 Hz"},
        {kMgFrequency, 0.0f, "0.10 Hz"},
        {kDelayLeft, 0.0f, "   15 ms"},
    };
    // The index and value are streamed into the failure message, so a failing row names itself.
    for (const Case& c : cases) EXPECT_EQ(display(c.index, c.value), c.text) << c.index << " at " << c.value;
}

TEST(ParameterDisplay, GlideEndsHoldAtEveryRate) {
    for (float rate : {22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f}) {
        DisplayContext c;
        c.sampleRate = rate;
        EXPECT_EQ(display(kGlideTime, 0.0f, c), "   10 ms") << rate;
        EXPECT_EQ(display(kGlideTime, 1.0f, c), " 1000 ms") << rate;
        EXPECT_EQ(display(kGlideTime, 0.5f, c), "   20 ms") << rate;  // 1000 / 50.5
    }
}

// At 120 bpm one beat is 2 Hz, so the top shows *8.0 (16 Hz) and the bottom /8.0 (0.25 Hz). At 90
// bpm the midpoint is one beat, 1.5 Hz.
TEST(ParameterDisplay, MgFrequencySynchronisedToTheTempo) {
    EXPECT_EQ(display(kMgFrequency, 1.0f, synced(120)), "Bpm*8.0 (16.00 Hz)");
    EXPECT_EQ(display(kMgFrequency, 0.0f, synced(120)), "Bpm/8.0 (0.25 Hz)");
    EXPECT_EQ(display(kMgFrequency, 0.5f, synced(90)), "Bpm*1.0 (1.50 Hz)");
    // the MG's own sync switch does the same without DelaySync
    DisplayContext own;
    own.tempo = 120;
    own.mgBpmSync = 1.0f;
    EXPECT_EQ(display(kMgFrequency, 1.0f, own), "Bpm*8.0 (16.00 Hz)");
}

// Synced delay times show a beat factor: exactly "Bpm" at the midpoint and a factor of 8.00 with *
// or / at the ends. The delay's own sync switch gives the same text with no tempo set.
TEST(ParameterDisplay, DelayTimeSynchronisedToTheTempo) {
    EXPECT_EQ(display(kDelayLeft, 0.5f, synced(120)), "Bpm");
    EXPECT_EQ(display(kDelayRight, 1.0f, synced(120)), "Bpm * 8.00");
    EXPECT_EQ(display(kDelayRight, 0.0f, synced(120)), "Bpm / 8.00");
    DisplayContext own;
    own.delayBpmSync = 1.0f;
    EXPECT_EQ(display(kDelayLeft, 0.5f, own), "Bpm");
}

// atof reads the leading number of the text. The full knob gives 65536 / 44100 × 1000 ≈ 1486 ms,
// or ≈ 683 ms at 96000 Hz; the 0.5 tolerance allows rounding to whole milliseconds.
TEST(ParameterDisplay, FreeDelayTimeFollowsTheSampleRate) {
    // the longest delay is the delay line's 65536 samples
    for (float rate : {44100.0f, 96000.0f}) {
        DisplayContext c;
        c.sampleRate = rate;
        double shown = std::atof(display(kDelayLeft, 1.0f, c).c_str());
        EXPECT_NEAR(shown, 65536.0 / rate * 1000.0, 0.5) << rate;
    }
}

// The 21 knob positions must give strictly rising frequencies, from about 38 Hz at the bottom to
// between 19 and 22 kHz at the top.
TEST(ParameterDisplay, CutoffSpansTheAudibleRangeAndRises) {
    double last = 0.0;
    for (int i = 0; i <= 20; ++i) {
        double hz = std::atof(display(kFilterCutoff, i / 20.0f).c_str());
        EXPECT_GT(hz, last) << i;
        last = hz;
    }
    EXPECT_NEAR(std::atof(display(kFilterCutoff, 0.0f).c_str()), 38.0, 1.0);
    EXPECT_GT(last, 19000.0);
    EXPECT_LT(last, 22000.0);
}

// Sweeps indexes -2 to 74, huge values, both infinities and NaN, with and without tempo sync. The
// only demand is that the text stays shorter than kDisplayTextSize, leaving room for the
// terminator.
TEST(ParameterDisplay, AnyValueGivesABoundedText) {
    const float values[] = {-1e30f, -1.0f, 0.0f, 0.5f, 1.0f, 7.0f, 1e30f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (int index = -2; index <= 74; ++index)
        for (float v : values)
            for (const DisplayContext& c : {DisplayContext(), synced(250)}) {
                std::string text = display(index, v, c);
                EXPECT_LT(text.size(), size_t(kDisplayTextSize)) << index << " " << v;
            }
}

// Modes map onto six names modulo six, and -1 gives the last name, so negative modes also land
// inside the list; modes 1 and 2 share "18dB".
TEST(FilterModeText, SixNamesByModeModuloSix) {
    struct Case {
        int mode;
        const char* text;
    } cases[] = {{0, "24dB"}, {1, "18dB"}, {2, "18dB"}, {3, "24dBSO"}, {4, "Euler"},
                 {5, "24dBSO 2x"}, {6, "24dB"}, {7, "18dB"}, {-1, "24dBSO 2x"}};
    for (const Case& c : cases) EXPECT_STREQ(getFilterModeText(c.mode), c.text) << c.mode;
}

}  // namespace
