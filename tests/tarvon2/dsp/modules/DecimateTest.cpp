#include "tarvon2/dsp/modules/Decimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "ModuleTestSupport.h"
#include "support/SignalMeasure.h"
#include "tarvon2/dsp/base/CpuDispatch.h"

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

// The decimator's sums run on the AVX2 copy where the processor has it;
// the plain copy must give the same output bit for bit, over blocks of
// every length and a history carried between them.
TEST(Decimate, TheAvx2AndThePlainSumsAgreeBitForBit) {
    if (!dsp::cpuHasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
    std::mt19937 rng(31);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    Decimate plain, avx2;
    std::vector<float> in(2 * 200), outPlain(200), outAvx2(200);
    for (Decimate* d : {&plain, &avx2}) d->setInput(Decimate::kInOversampled, in.data());
    plain.setOutput(Decimate::kOutDecimated, outPlain.data());
    avx2.setOutput(Decimate::kOutDecimated, outAvx2.data());
    for (long pairs : {1L, 63L, 64L, 65L, 200L, 3L, 128L}) {
        for (float& x : in) x = sample(rng);
        dsp::forcePlainKernels(true);
        plain.blockProcess(2 * pairs);
        dsp::forcePlainKernels(false);
        avx2.blockProcess(2 * pairs);
        ASSERT_EQ(0, std::memcmp(outPlain.data(), outAvx2.data(), static_cast<std::size_t>(pairs) * sizeof(float)))
            << pairs << " pairs";
    }
}

}  // namespace
