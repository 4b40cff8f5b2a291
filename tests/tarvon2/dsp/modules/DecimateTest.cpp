#include "tarvon2/dsp/modules/Decimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ModuleTestSupport.h"
#include "support/SignalMeasure.h"

namespace {

using moduletest::GuardedBuffer;

// Runs a tone generated at twice the base rate through a decimator, block
// by block, and returns the base-rate output after the filter has settled.
std::vector<float> decimateTone(double toneHz, double baseRate, int blocks, long baseBlock = 64) {
    Decimate d;
    GuardedBuffer in(2 * baseBlock), out(baseBlock);
    d.setInput(Decimate::kInOversampled, in.get());
    d.setOutput(Decimate::kOutDecimated, out.get());
    std::vector<float> result;
    long k = 0;
    for (int b = 0; b < blocks; ++b) {
        for (long i = 0; i < 2 * baseBlock; ++i, ++k)
            in[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * toneHz * k / (2.0 * baseRate)));
        d.blockProcess(2 * baseBlock);
        EXPECT_TRUE(out.guardsIntact());
        if (b >= 2)
            for (long i = 0; i < baseBlock; ++i) result.push_back(out[i]);
    }
    return result;
}

TEST(Decimate, TwoInputSamplesMakeOneOutput) {
    Decimate d;
    GuardedBuffer in(2, 1.0f), out(1);
    d.setInput(Decimate::kInOversampled, in.get());
    d.setOutput(Decimate::kOutDecimated, out.get());
    d.blockProcess(2);
    EXPECT_EQ(out[0], 0.0f);   // the filter's first output comes from its empty history
    EXPECT_TRUE(out.guardsIntact());
}

TEST(Decimate, ConstantInputSettlesToTwice) {
    Decimate d;
    GuardedBuffer in(128, 1.0f), out(64);
    d.setInput(Decimate::kInOversampled, in.get());
    d.setOutput(Decimate::kOutDecimated, out.get());
    d.blockProcess(128);
    EXPECT_NEAR(out[63], 2.0f, 1e-6);
}

TEST(Decimate, PassesTheAudioBandWithGainTwoAndRejectsWhatWouldAlias) {
    for (double rate : moduletest::kRates) {
        for (double hz : {1000.0, 5000.0, 0.35 * rate}) {
            const std::vector<float> out = decimateTone(hz, rate, 200);
            EXPECT_NEAR(testsupport::rms(out) / std::sqrt(0.5), 1.0, 0.01) << hz << " Hz at " << rate;
        }
        // Tones above the base Nyquist frequency would fold back; the filter removes them.
        for (double hz : {0.64 * rate, 0.7 * rate, 0.9 * rate}) {
            const std::vector<float> out = decimateTone(hz, rate, 200);
            EXPECT_LT(testsupport::rms(out), 0.5 * std::sqrt(0.5) * 2.0 * std::pow(10.0, -54.0 / 20.0))
                << hz << " Hz at " << rate;
        }
    }
}

TEST(Decimate, OddLengthUsesWholePairsOnly) {
    Decimate d;
    GuardedBuffer in(5, 1.0f), out(2);
    d.setInput(Decimate::kInOversampled, in.get());
    d.setOutput(Decimate::kOutDecimated, out.get());
    d.blockProcess(5);
    EXPECT_TRUE(in.guardsIntact());
    EXPECT_TRUE(out.guardsIntact());
}

TEST(Decimate, MissingBuffers) {
    Decimate d;
    d.blockProcess(64);   // nothing attached: nothing happens
    GuardedBuffer out(32, 7.0f);
    d.setOutput(Decimate::kOutDecimated, out.get());
    d.blockProcess(64);
    for (long i = 0; i < 32; ++i) EXPECT_EQ(out[i], 0.0f);
    EXPECT_TRUE(out.guardsIntact());
}

}  // namespace
