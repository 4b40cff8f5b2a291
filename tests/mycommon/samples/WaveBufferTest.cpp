/*
 * Exercises WaveBuffer, a buffer of float frames at a sample rate, and WavePack, a set of float
 * arrays saved to and loaded from one file. Frames are written through the pointer that operator[]
 * returns and read back with Fetch, while the range statistics take a start and a count that are
 * clipped to the buffer. audioAnalyze splits the buffer into segments and reports a note and
 * voiced, loud and sustained flags for each one. For WavePack, encode undoes itself when applied
 * twice, Save and Load round-trip the arrays, and any byte layout that LoadBytes rejects leaves
 * the pack with zero arrays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "TempDir.h"
#include "mycommon/samples/WaveBuffer.h"
#include "mycommon/samples/WavePack.h"

TEST(WaveBuffer, FetchOutsideIsZeroAndRangesClip) {
    WaveBuffer buf(4, 44100.0f);
    ASSERT_EQ(buf.getFrames(), 4);
    const float v[4] = {0.5f, -2.0f, 1.0f, 0.25f};
    // operator[] returns a pointer to frame i, so the sample values are stored directly into the
    // buffer.
    for (int i = 0; i < 4; ++i) *buf[i] = v[i];
    // Reads just before and just after the four frames both give 0 rather than touching memory
    // outside the buffer.
    EXPECT_EQ(buf.Fetch(-1), 0.0f);
    EXPECT_EQ(buf.Fetch(4), 0.0f);
    EXPECT_EQ(buf.Fetch(1), -2.0f);
    // A start and count of -1 cover the whole buffer, and the largest magnitude among 0.5, -2, 1
    // and 0.25 is |-2| = 2.
    EXPECT_FLOAT_EQ(buf.maxabs(-1, -1), 2.0f);
    // The sum is 0.25 + 4 + 1 + 0.0625 = 5.3125.
    EXPECT_FLOAT_EQ(buf.sumsquared(-1, -1), 0.25f + 4.0f + 1.0f + 0.0625f);
    // The second argument is a count, so (0, 3) covers 0.5, -2 and 1, and the largest of these is
    // 1.
    EXPECT_FLOAT_EQ(buf.find_max(0, 3), 1.0f);
    // A count of 2 from frame 2 covers 1 and 0.25, so the minimum is 0.25. If the second argument
    // were an inclusive end index, the result would be 1 instead.
    EXPECT_FLOAT_EQ(buf.find_min(2, 2), 0.25f);
    EXPECT_FLOAT_EQ(buf.maxabs(2, 100), 1.0f);      // clipped to the buffer
    // With start 9 past the last frame, nothing is scanned and the initial -1e8 is returned.
    EXPECT_FLOAT_EQ(buf.maxabs(9, 2), -1e8f);       // empty range keeps the start value
    // The peak magnitude 2 is scaled to 1, so every frame is halved and -2 becomes -1.
    buf.normalize();
    EXPECT_FLOAT_EQ(buf.Fetch(1), -1.0f);
    WaveBuffer empty;
    EXPECT_EQ(empty.Fetch(0), 0.0f);
    // Asking for one frame more than kMaxFrames makes allocate return false.
    EXPECT_FALSE(empty.allocate(static_cast<unsigned long>(WaveBuffer::kMaxFrames) + 1));
}

// One second of a sine at amplitude 0.8, analysed in two half-second segments, should give the
// same note and flags in each segment.
TEST(WaveBuffer, AnalyzesPitchOfGeneratedTone) {
    const int rate = 44100, segments = 2;
    WaveBuffer buf(rate, static_cast<float>(rate));
    const double freq = 220.0;   // note 57
    for (int i = 0; i < rate; ++i) *buf[i] = 0.8f * static_cast<float>(std::sin(2.0 * M_PI * freq * i / rate));
    int notes[segments], voiced[segments], loud[segments], sustained[segments];
    ASSERT_TRUE(buf.audioAnalyze(notes, voiced, loud, sustained, segments));
    for (int s = 0; s < segments; ++s) {
        EXPECT_EQ(voiced[s], 1);
        EXPECT_EQ(loud[s], 1);
        EXPECT_EQ(sustained[s], 1);
        EXPECT_NEAR(notes[s], 57, 1);
    }
    // A segment count of 0 is refused.
    EXPECT_FALSE(buf.audioAnalyze(notes, voiced, loud, sustained, 0));
}

// The 8000 frames are never written, so this test relies on the constructor leaving them at zero.
// The expected result for silence is note 1 with all three flags 0.
TEST(WaveBuffer, SilenceIsUnvoiced) {
    WaveBuffer buf(8000, 44100.0f);
    int note, voiced, loud, sustained;
    ASSERT_TRUE(buf.audioAnalyze(&note, &voiced, &loud, &sustained, 1));
    EXPECT_EQ(note, 1);
    EXPECT_EQ(voiced + loud + sustained, 0);
}

// memcmp compares bit patterns rather than float values, so the test proves an exact restore of
// each value, including 1e-30 and -1.5. The byte count assumes 4-byte floats.
TEST(WavePack, EncodeTwiceRestoresBits) {
    std::vector<float> x{0.0f, -1.5f, 3.25f, 1e-30f, 12345.0f};
    const std::vector<float> original = x;
    WavePack::encode(x.data(), static_cast<int>(x.size()));
    // A single pass must change at least one byte.
    EXPECT_NE(0, std::memcmp(x.data(), original.data(), x.size() * 4));
    WavePack::encode(x.data(), static_cast<int>(x.size()));
    EXPECT_EQ(0, std::memcmp(x.data(), original.data(), x.size() * 4));
}

TEST(WavePack, SaveLoadRoundTripAndMalformedPacks) {
    testsupport::TempDir dir;
    WavePack pack;
    const float a[3] = {0.1f, 0.2f, -0.3f};
    const float b[1] = {7.0f};
    ASSERT_TRUE(pack.add(a, 3));
    ASSERT_TRUE(pack.add(b, 1));
    ASSERT_TRUE(pack.Save(dir.file("p.pack").c_str()));
    EXPECT_EQ(pack.getSamples(0)[2], -0.3f);   // saving leaves the samples alone
    WavePack loaded;
    ASSERT_TRUE(loaded.Load(dir.file("p.pack").c_str()));
    ASSERT_EQ(loaded.getCount(), 2);
    EXPECT_EQ(loaded.getLength(0), 3);
    EXPECT_EQ(0, std::memcmp(loaded.getSamples(0), a, sizeof a));
    EXPECT_EQ(loaded.getSamples(1)[0], 7.0f);
    // An index one past the two stored arrays gives a null pointer.
    EXPECT_EQ(loaded.getSamples(2), nullptr);

    // Packs the int32 values as raw host-order bytes, forming the count-then-length-then-data
    // layout that the cases below use.
    const auto ints = [](std::vector<std::int32_t> v) {
        std::vector<unsigned char> out(v.size() * 4);
        std::memcpy(out.data(), v.data(), out.size());
        return out;
    };
    // For example, {1, 5, 0, 0} claims one array of 5 floats but supplies only two data words. In
    // {2, 1, 0}, the first record of length 1 takes the 0, and nothing is left for the second
    // record.
    const std::vector<std::vector<unsigned char>> bad = {
        {1, 2},                                // shorter than the count
        ints({-1}),                            // negative count
        ints({WavePack::kMaxArrays + 1}),      // above capacity
        ints({1, 5, 0, 0}),                    // length beyond the data
        ints({2, 1, 0}),                       // second record missing
        ints({1, -3}),                         // negative length
    };
    for (const auto& bytes : bad) {
        WavePack p;
        EXPECT_FALSE(p.LoadBytes(bytes.data(), bytes.size()));
        // A rejected load must not leave any partly read arrays behind.
        EXPECT_EQ(p.getCount(), 0);
    }
    WavePack none;
    EXPECT_FALSE(none.Load(dir.file("missing.pack").c_str()));
}
