/*
 * Tests the process-wide lookup tables that computeLookupTables fills. kAllTables lists each table
 * with its size, and snapshot joins them into one vector so a whole state compares in a single
 * memcmp. Two tests check that concurrent and repeated fills give identical bits. A fixture fills
 * the tables once per suite, and its tests check spot values, step ratios and the clamping of
 * vcoTuneIndex with worked numbers.
 */
#include "tarvon2/dsp/tables/LookupTables.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace {

struct TableRef {
    const float* data;
    int size;
};

// Lists the ten tables with their entry counts; snapshot reads them in this order.
const TableRef kAllTables[] = {
    {noteFreqTab, kNoteFreqTabSize},     {vcofreqtable, kVcoFreqTableSize},
    {vcotunetab, kVcoTuneTabSize},       {logtable, kLogTableSize},
    {tanhtab, kTanhTabEntries},          {antilogtab, kAntilogTabEntries},
    {MidiNoteTable, kMidiNoteTableSize}, {tunefreqtable, kTuneFreqTableSize},
    {pitchbendtab, kPitchBendTabSize},   {sinetable, kSineTableSize},
};

std::vector<float> snapshot() {
    std::vector<float> all;
    for (const TableRef& t : kAllTables) all.insert(all.end(), t.data, t.data + t.size);
    return all;
}

// Engines may start at the same moment on different threads: every caller
// must come back with complete tables. Each test runs in its own process, so
// here the threads race for the very first fill.
TEST(LookupTables, SimultaneousStartUpsAllSeeCompleteTables) {
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::vector<float> seen[kThreads];
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            // Busy-waits until all eight threads have arrived, so their computeLookupTables calls
            // start as close together as possible.
            while (ready.load() < kThreads) {}
            computeLookupTables();
            seen[t] = snapshot();
        });
    }
    for (auto& th : threads) th.join();
    // The reference is taken after every thread has joined, so it is the final state that each
    // thread's copy must match.
    const std::vector<float> reference = snapshot();
    // The fixed values also rule out tables that every thread left identical but unfilled.
    EXPECT_EQ(noteFreqTab[69], 440.0f);
    EXPECT_EQ(antilogtab[2047], 1.0f);
    for (int t = 0; t < kThreads; ++t)
        ASSERT_EQ(std::memcmp(seen[t].data(), reference.data(), reference.size() * sizeof(float)), 0) << t;
}

TEST(LookupTables, SecondStartUpLeavesEveryEntryBitIdentical) {
    computeLookupTables();
    const std::vector<float> first = snapshot();
    computeLookupTables();
    const std::vector<float> second = snapshot();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

class LookupTableValues : public ::testing::Test {
protected:
    // Runs once before the suite's tests, so each test reads tables that are already filled.
    static void SetUpTestSuite() { computeLookupTables(); }
};

TEST_F(LookupTableValues, NoteFrequencies) {
    // Entry 0 is 440 * 2^(-69/12) ≈ 8.1758, which puts 440 at index 69 and 220 an octave lower at
    // 57.
    EXPECT_NEAR(noteFreqTab[0], 8.17580, 1e-5);
    EXPECT_FLOAT_EQ(noteFreqTab[57], 220.0f);
    EXPECT_FLOAT_EQ(noteFreqTab[69], 440.0f);
    EXPECT_FLOAT_EQ(noteFreqTab[127], static_cast<float>(440.0 * std::pow(2.0, 58.0 / 12.0)));
    // Index 128 repeats the value of index 127.
    EXPECT_EQ(noteFreqTab[128], noteFreqTab[127]);
    for (int i = 1; i < 128; ++i)
        EXPECT_NEAR(noteFreqTab[i] / noteFreqTab[i - 1], std::pow(2.0, 1.0 / 12.0), 1e-6) << i;
}

TEST_F(LookupTableValues, StretchedNoteScale) {
    // The step ratio 1.061463 is wider than the semitone's 1.059463, so by index 69 the scale
    // reaches 8.22219 * 1.061463^69 ≈ 504 instead of 440.
    EXPECT_NEAR(vcofreqtable[0], 8.22219, 1e-4);
    EXPECT_NEAR(vcofreqtable[69], 503.99, 0.01);
    EXPECT_NEAR(vcofreqtable[1] / vcofreqtable[0], 1.061463094359, 1e-6);
}

TEST_F(LookupTableValues, PitchRatioTables) {
    struct Case { const float* table; int index; double expected; double tol; };
    // vcotunetab has 1024 entries per octave around 8192. So 7168 is 0.5, 9216 is 2.0, index 0 is
    // eight octaves down at 1/256, and 16383 is 8191/1024 octaves up, about 255.83. tunefreqtable
    // has 64 entries per octave around index 64. pitchbendtab has 8192 per octave around 8192, so
    // 12288 is half an octave (√2). Its index 16383 stops one step short of 2, at about 1.99983,
    // hence the 2e-4 tolerance.
    const Case cases[] = {
        {vcotunetab, 8192, 1.0, 0.0},          {vcotunetab, 7168, 0.5, 0.0},
        {vcotunetab, 0, 1.0 / 256.0, 0.0},     {vcotunetab, 16383, 255.83, 0.01},
        {vcotunetab, 9216, 2.0, 0.0},
        {tunefreqtable, 0, 0.5, 0.0},          {tunefreqtable, 64, 1.0, 0.0},
        {tunefreqtable, 128, 2.0, 0.0},
        {pitchbendtab, 0, 0.5, 0.0},           {pitchbendtab, 8192, 1.0, 0.0},
        {pitchbendtab, 16383, 2.0, 2e-4},      {pitchbendtab, 12288, std::sqrt(2.0), 1e-6},
    };
    for (const Case& c : cases) {
        // A zero tolerance demands the exact float value.
        if (c.tol == 0.0)
            EXPECT_EQ(c.table[c.index], static_cast<float>(c.expected)) << c.index;
        else
            EXPECT_NEAR(c.table[c.index], c.expected, c.tol) << c.index;
    }
}

TEST_F(LookupTableValues, LogAndNoteNumberTables) {
    EXPECT_EQ(logtable[0], 0.0f);
    EXPECT_EQ(logtable[1], 0.0f);
    // Entries follow log(i) / log(22050), so index 22049 is just under 1, while indices 0 and 1
    // are both 0.
    EXPECT_NEAR(logtable[22049], 0.9999955, 1e-6);
    EXPECT_NEAR(logtable[148], std::log(148.0) / std::log(22050.0), 1e-6);
    EXPECT_EQ(MidiNoteTable[0], 0.0f);
    // Index 440 reads 70 and index 880 reads 82, so doubling the index adds 12.
    EXPECT_FLOAT_EQ(MidiNoteTable[440], 70.0f);
    EXPECT_FLOAT_EQ(MidiNoteTable[880], 82.0f);
}

TEST_F(LookupTableValues, CutoffCurve) {
    EXPECT_NEAR(antilogtab[0], 0.0040308, 1e-6);
    EXPECT_NEAR(antilogtab[1024], 0.99623, 1e-5);
    // Every entry above index 1024 is flat at 1. Entries up to 1024 rise strictly from about 0.004
    // to about 0.996, and antilogtabsize is half the entry count.
    for (int i = 1025; i < kAntilogTabEntries; ++i) ASSERT_EQ(antilogtab[i], 1.0f) << i;
    for (int i = 0; i < kAntilogTabEntries; ++i) ASSERT_GE(antilogtab[i], 0.0f) << i;
    for (int i = 1; i <= 1024; ++i) ASSERT_GT(antilogtab[i], antilogtab[i - 1]) << i;
    EXPECT_EQ(antilogtabsize * 2, kAntilogTabEntries);
}

TEST_F(LookupTableValues, TanhAndSine) {
    // There are 128 entries per unit around index 512: index 0 is tanh(-4) ≈ -0.99933 and index
    // 640 is tanh(1).
    EXPECT_NEAR(tanhtab[0], -0.99933, 1e-5);
    EXPECT_EQ(tanhtab[512], 0.0f);
    EXPECT_NEAR(tanhtab[640], std::tanh(1.0), 1e-6);
    EXPECT_EQ(tanhtabsize, kTanhTabEntries);
    // sinetable holds 2048 entries per cycle: 512 is a quarter cycle (1), 1024 half (about 0) and
    // 1536 three quarters (-1).
    EXPECT_EQ(sinetable[0], 0.0f);
    EXPECT_FLOAT_EQ(sinetable[512], 1.0f);
    EXPECT_FLOAT_EQ(sinetable[1536], -1.0f);
    EXPECT_NEAR(sinetable[1024], 0.0f, 1e-6);
}

TEST_F(LookupTableValues, VcoTuneIndexStaysInTheTable) {
    struct Case { float cv; int expected; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The cases fit an offset of cv * 4095 / 4 from 8192, truncated toward zero. For example,
    // 4/4095*1024 gives +1024, one octave, and -1 gives -1023.75, kept as -1023. Results clamp to
    // 0..16383, infinities go to the ends and NaN goes to the centre.
    const Case cases[] = {
        {0.0f, 8192},        {4.0f / 4095.0f * 1024.0f, 9216},   // one octave up: ratio 2
        {-1.0f, 8192 - 1023},                                  // toward zero: -1023.75 -> -1023
        {100.0f, 16383},     {-100.0f, 0},
        {inf, 16383},        {-inf, 0},           {nan, 8192},
    };
    for (const Case& c : cases) EXPECT_EQ(vcoTuneIndex(c.cv), c.expected) << c.cv;
    // The index for one octave up must read a ratio of 2 from vcotunetab.
    EXPECT_NEAR(vcotunetab[vcoTuneIndex(4.0f / 4095.0f * 1024.0f)], 2.0f, 1e-6);
}

}  // namespace
