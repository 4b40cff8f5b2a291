/*
 * Tests the 33-tap half-band table fir1_33 and FIRfilter's step forms. Process33 is probed with an
 * impulse, with constant input, and with sines whose RMS gives the gain in dB. Process is tried
 * with a caller table and with taps given to the constructor. The block Decimate33 is compared
 * with pairs of single steps.
 */
#include "mycommon/dsp/FIRfilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "support/SignalMeasure.h"

namespace {

// Feeds a unit impulse at step 0 and zeros after it, collecting one Process33 result per step.
std::vector<double> impulseResponse(FIRfilter& f, int length) {
    std::vector<double> out;
    for (int k = 0; k < length; ++k) out.push_back(f.Process33(k == 0 ? 1.0 : 0.0));
    return out;
}

// Half-band shape: the taps are symmetric, every even tap except the centre is zero, and they sum
// to 1, which gives unity DC gain.
TEST(FIRfilter, HalfBandTableShape) {
    double sum = 0.0;
    for (int j = 0; j < 33; ++j) {
        sum += fir1_33[j];
        EXPECT_EQ(fir1_33[j], fir1_33[32 - j]) << j;
        if (j % 2 == 0 && j != 16) {
            EXPECT_EQ(fir1_33[j], 0.0) << j;
        }
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_EQ(fir1_33[16], 0.500705786852609);
}

// Outputs lag one step, so h[k] = fir1_33[k−1]. The peak is therefore at 17: centre tap 16 plus
// the delay.
TEST(FIRfilter, ImpulseResponseIsTheTapsOneStepLate) {
    FIRfilter f;
    const std::vector<double> h = impulseResponse(f, 60);
    EXPECT_EQ(h[0], 0.0);
    EXPECT_EQ(h[1], 0.0);
    for (int k = 2; k <= 33; ++k) EXPECT_EQ(h[k], fir1_33[k - 1]) << "step " << k;
    for (int k = 33; k < 60; ++k) EXPECT_EQ(h[k], 0.0) << "step " << k;
    int peak = 0;
    for (int k = 1; k < 60; ++k)
        if (h[k] > h[peak]) peak = k;
    EXPECT_EQ(peak, 17);
}

TEST(FIRfilter, DcGainIsOne) {
    FIRfilter f;
    double y = 0.0;
    // After 33 steps the history holds only ones, so the output is the tap sum, 1. 200 steps is
    // well past that.
    for (int k = 0; k < 200; ++k) y = f.Process33(1.0);
    EXPECT_NEAR(y, 1.0, 1e-12);
}

// Frequencies as fractions of the rate the filter runs at.
double gainDb(double freq) {
    FIRfilter f;
    std::vector<float> out;
    // 64 settling samples exceed the 33 taps, so the whole history is filled before measuring. A
    // unit sine has RMS √0.5, so a sine at half amplitude gives 20·log10(0.5) ≈ −6.02 dB.
    const int settle = 64, length = 4096;
    for (int k = 0; k < settle + length; ++k) {
        const double y = f.Process33(std::sin(2.0 * M_PI * freq * k));
        if (k >= settle) out.push_back(static_cast<float>(y));
    }
    return 20.0 * std::log10(testsupport::rms(out) / std::sqrt(0.5));
}

TEST(FIRfilter, PassBandIsFlat) {
    for (double f : {0.01, 0.05, 0.1, 0.15, 0.2}) EXPECT_NEAR(gainDb(f), 0.0, 0.05) << f;
}

TEST(FIRfilter, HalfBandPointIsMinusSixDb) { EXPECT_NEAR(gainDb(0.25), -6.02, 0.1); }

TEST(FIRfilter, StopBandAttenuation) {
    struct Case { double freq, maxDb; };
    // 0.3 sits in the transition band above the half-band point, so its limit is looser than the
    // −55 dB needed from 0.32 up.
    const Case cases[] = {{0.3, -45.0}, {0.32, -55.0}, {0.35, -55.0}, {0.4, -55.0}, {0.45, -55.0}, {0.49, -55.0}};
    for (const Case& c : cases) EXPECT_LT(gainDb(c.freq), c.maxDb) << c.freq;
}

// Process with a table reads only the centre and the odd taps. A table holding just the centre tap
// gives a single 1 at step 17, and the 5.0 at tap 2 has no effect.
TEST(FIRfilter, CallerTableStepUsesOddTapsAndCentre) {
    double centreOnly[33] = {};
    centreOnly[16] = 1.0;
    centreOnly[2] = 5.0;   // even taps other than the centre are not read
    FIRfilter f;
    for (int k = 0; k < 40; ++k) {
        const double y = f.Process(k == 0 ? 1.0 : 0.0, centreOnly, 33);
        EXPECT_EQ(y, k == 17 ? 1.0 : 0.0) << k;
    }
}

// A filter built with taps applies them with no delay, so the impulse gives 0.5 at step 0.
TEST(FIRfilter, GeneralFormIncludesTheCurrentInput) {
    const double taps[3] = {0.5, 0.25, 0.125};
    FIRfilter f(taps, 3);
    const double expected[] = {0.5, 0.25, 0.125, 0.0, 0.0};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(f.Process(k == 0 ? 1.0 : 0.0), expected[k]) << k;
}

TEST(FIRfilter, HalfBandFormHasNoGeneralTaps) {
    FIRfilter f;
    // A default filter has no general taps, so Process returns 0. After this call plus 16
    // Process33 steps, the next step is step 17, where the centre tap shows the impulse.
    EXPECT_EQ(f.Process(1.0), 0.0);
    // The input was still recorded in the history.
    for (int k = 0; k < 16; ++k) f.Process33(0.0);
    EXPECT_EQ(f.Process33(0.0), fir1_33[16]);
}

// The block decimator against single steps that drop every second result:
// the same numbers, whatever the block lengths (inside and across its
// internal chunks) and when single steps follow on its history.
TEST(FIRfilter, BlockDecimationEqualsSingleStepsThatDropEverySecondResult) {
    std::mt19937 rng(6);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    // Three rounds per block length check that Decimate33 carries its history across calls.
    for (long pairs : {1L, 7L, 64L, 65L, 300L}) {
        FIRfilter block, steps;
        for (int round = 0; round < 3; ++round) {
            std::vector<float> in(static_cast<std::size_t>(2 * pairs));
            for (float& x : in) x = noise(rng);
            std::vector<float> out(static_cast<std::size_t>(pairs));
            block.Decimate33(in.data(), pairs, out.data(), 2.0f);
            for (long k = 0; k < pairs; ++k) {
                steps.Process33(in[static_cast<std::size_t>(2 * k)]);
                // Each block output must equal 2.0 times the single-step result after the odd
                // input of its pair; the result after the even input is dropped. Equality is
                // exact.
                const float expected = 2.0f * static_cast<float>(steps.Process33(in[static_cast<std::size_t>(2 * k + 1)]));
                ASSERT_EQ(out[static_cast<std::size_t>(k)], expected) << pairs << " pairs, round " << round << ", result " << k;
            }
        }
        // Afterwards, single steps on both filters must agree, which shows that Decimate33 left
        // the same history as Process33.
        for (int k = 0; k < 40; ++k) {
            const double x = noise(rng);
            ASSERT_EQ(block.Process33(x), steps.Process33(x)) << pairs << " pairs, step " << k;
        }
    }
}

}  // namespace
