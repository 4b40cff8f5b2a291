#include "tarvon2/dsp/base/DspMath.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

TEST(SafeTrunc, TruncatesTowardZeroAndSaturates) {
    struct Case { double x; int lo, hi, expected; };
    const Case cases[] = {
        {2.7, 0, 10, 2},    {-2.7, -10, 10, -2}, {9.999, 0, 10, 9},  {10.0, 0, 10, 10},
        {1e30, 0, 10, 10},  {-1e30, -5, 5, -5},  {-0.5, 0, 10, 0},   {kInf, 0, 7, 7},
        {-kInf, 3, 7, 3},   {kNaN, 3, 7, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(dsp::safe_trunc(c.x, c.lo, c.hi), c.expected) << c.x;
}

TEST(SafeIndex, StaysInsideTheTable) {
    EXPECT_EQ(dsp::safe_index(5.9, 8), 5);
    EXPECT_EQ(dsp::safe_index(8.0, 8), 7);
    EXPECT_EQ(dsp::safe_index(-1.0, 8), 0);
    EXPECT_EQ(dsp::safe_index(kNaN, 8), 0);
    EXPECT_EQ(dsp::safe_index(kInf, 8), 7);
}

TEST(Sanitize, ReplacesNonFiniteAndClamps) {
    EXPECT_EQ(dsp::sanitize(0.3f, 0.0f, 1.0f), 0.3f);
    EXPECT_EQ(dsp::sanitize(2.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(dsp::sanitize(-2.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(dsp::sanitize(kNaN, 0.0f, 1.0f, 0.5f), 0.5f);
    EXPECT_EQ(dsp::sanitize(kInf, 0.0f, 1.0f, 0.25f), 0.25f);
}

TEST(TimeToCoef, IsLn10OverSamples) {
    for (double rate : {44100.0, 48000.0, 96000.0})
        for (double t : {0.001, 0.1, 2.0})
            EXPECT_FLOAT_EQ(dsp::time_to_coef(t, rate), static_cast<float>(2.30258509299405 / (t * rate)));
}

// A time of a few samples or less would need a step past the target (above
// 2 the one-pole grows without bound): the coefficient stops at 1.
TEST(TimeToCoef, NeverLeavesTheStableRange) {
    struct Case { double seconds, rate; float expect; };
    const Case cases[] = {
        {1.0 / 8000.0, 8000.0, 1.0f},              // ln 10 over one sample
        {std::exp(-9.0), 8000.0, 1.0f},            // the follower's fastest attack
        {0.0, 44100.0, 1.0f},
        {kNaN, 44100.0, 1.0f},
        {-0.01, 44100.0, 0.0f},
        {kInf, 44100.0, 0.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(dsp::time_to_coef(c.seconds, c.rate), c.expect) << c.seconds << " s at " << c.rate;
}

class Interp1 : public ::testing::Test {
protected:
    float t[5] = {1.0f, 3.0f, 10.0f, 20.0f, 40.0f};
};

TEST_F(Interp1, CasesAroundTheTableStart) {
    struct Case { float x; int size; float expected; };
    const Case cases[] = {
        {0.5f, 4, 10.0f},                    // position 2, fraction 0: exactly t[2]
        {0.25f, 2, 2.0f},                    // mean of t[0] and t[1]
        {-0.5f, 1, 1.5f * 1.0f - 0.5f * 3.0f},   // extrapolates below entry 0
        {-2.0f, 1, 1.0f},                    // -1 or less reads entry 0
        {-1.0f, 1, 1.0f},
        {0.0f, 3, 1.0f},
        {0.5f, 3, 6.5f},                     // position 1.5
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(interp1(c.x, t, c.size), c.expected) << c.x << " x " << c.size;
}

TEST_F(Interp1, ReadsBeyondTheScaleWhenTheTableIsLonger) {
    // Tables may hold more entries than their scale (the cutoff curve holds twice).
    float twice[9];
    for (int i = 0; i < 9; ++i) twice[i] = static_cast<float>(i);
    EXPECT_FLOAT_EQ(interp1(1.5f, twice, 4), 6.0f);
    EXPECT_FLOAT_EQ(interp1(1.875f, twice, 4), 7.5f);
}

TEST_F(Interp1, NeverLeavesTheTable) {
    // The neighbours of the table must never be read, whatever x is.
    float guarded[7] = {-999.0f, 1.0f, 3.0f, 10.0f, 20.0f, 40.0f, -999.0f};
    const float* inner = guarded + 1;
    for (float x : {kNaN, kInf, -kInf, 1e30f, -1e30f, 1.0f, 1.25f, 0.9999f}) {
        const float y = interp1(x, inner, 4, 5);
        EXPECT_GE(y, 0.0f) << x;
        EXPECT_LE(y, 40.0f) << x;
    }
    EXPECT_FLOAT_EQ(interp1(kInf, t, 4), 40.0f);     // holds the last entry
    EXPECT_FLOAT_EQ(interp1(100.0f, t, 4), 40.0f);
    EXPECT_FLOAT_EQ(interp1(kNaN, t, 4), 1.0f);      // NaN reads entry 0
}

}  // namespace
