/*
 * Tests drive an Attenuator through a Rig that owns one input and four guarded outputs. Outputs 0
 * to 2 give fixed fractions and a set gain. Output 3 carries either a bias mapping or a one-pole
 * lag, chosen by the mode. The checks cover the bias jump at 0.5, lag times of exp(-8 + 12·lag)
 * seconds to reach 90%, and what happens when the input is missing.
 */
#include "tarvon2/dsp/modules/Attenuator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ModuleTestSupport.h"

namespace {

using moduletest::GuardedBuffer;
using moduletest::RateScope;

struct Rig {
    static constexpr long kBlock = 64;
    Attenuator att;
    GuardedBuffer in{kBlock};
    // Outputs are prefilled with 9, so any sample left unwritten shows up.
    GuardedBuffer out[4] = {GuardedBuffer{kBlock, 9.0f}, GuardedBuffer{kBlock, 9.0f},
                            GuardedBuffer{kBlock, 9.0f}, GuardedBuffer{kBlock, 9.0f}};
    Rig() {
        att.setInput(Attenuator::kInSignal, in.get());
        for (int k = 0; k < 4; ++k) att.setOutput(k, out[k].get());
    }
    // Runs blocks of a constant input; returns output 3's last sample.
    float run(float x, long samples) {
        float last = 0.0f;
        while (samples > 0) {
            // The last block may be shorter; for run(x, 100) the blocks are 64 and 36 samples, and
            // the result is out[3][35].
            const long n = samples < kBlock ? samples : kBlock;
            in.fill(x);
            att.blockProcess(n);
            last = out[Attenuator::kOutBiasOrLag][n - 1];
            samples -= n;
        }
        return last;
    }
};

TEST(Attenuator, FixedFractionsAndGain) {
    const float inputs[] = {1.0f, -0.6f, 0.3f, 0.0f, 7.5f};
    // In both modes, outputs 0 to 2 must not depend on the bias or lag settings.
    for (int mode : {0, 1}) {
        Rig rig;
        rig.att.setMode(mode);
        rig.att.setGain(0.3f);
        rig.att.setBias(0.1f);
        rig.att.setLag(0.9f);
        for (float x : inputs) {
            rig.run(x, 1);
            EXPECT_EQ(rig.out[Attenuator::kOutEighth][0], x / 8.0f) << x;
            EXPECT_EQ(rig.out[Attenuator::kOutHalf][0], x / 2.0f) << x;
            EXPECT_EQ(rig.out[Attenuator::kOutGain][0], 0.3f * x) << x;
        }
        for (auto& o : rig.out) EXPECT_TRUE(o.guardsIntact());
    }
}

TEST(Attenuator, DefaultGainIsThreeQuarters) {
    Rig rig;
    rig.run(1.0f, 1);
    EXPECT_EQ(rig.out[Attenuator::kOutGain][0], 0.75f);
    EXPECT_EQ(rig.out[Attenuator::kOutBiasOrLag][0], 1.0f);   // default bias 0.5: 0.5 + x / 2
}

TEST(Attenuator, BiasOutputCases) {
    struct Case { float bias, x, expected; };
    // At zero input, a bias of 0 gives -1, 0.25 gives -0.5, 0.5 gives 0.5 and 1 gives 1.
    const Case cases[] = {
        {0.5f, 0.0f, 0.5f},   {0.25f, 0.0f, -0.5f},  {0.0f, 1.0f, 1.0f},
        {0.0f, 0.0f, -1.0f},  {1.0f, 0.0f, 1.0f},    {0.75f, -1.0f, 0.25f},
        {0.4999f, 0.2f, 0.3998f},   // just below 0.5: about 2x
        {0.5f, 0.2f, 0.6f},         // at 0.5: 0.5 + x/2
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.att.setMode(Attenuator::kModeBias);
        rig.att.setBias(c.bias);
        EXPECT_NEAR(rig.run(c.x, 1), c.expected, 1e-6) << "bias " << c.bias << ", x " << c.x;
    }
}

TEST(Attenuator, BiasOutputJumpsWhereBiasCrossesHalf) {
    Rig below, at;
    below.att.setBias(0.49999f);
    at.att.setBias(0.5f);
    const float x = 0.8f;
    EXPECT_NEAR(below.run(x, 1), 2.0f * x, 1e-4f);
    EXPECT_NEAR(at.run(x, 1), 0.5f + x / 2.0f, 1e-6f);
}

TEST(Attenuator, LagReachesNinetyPercentInItsTime) {
    for (double rate : moduletest::kRates) {
        for (float lag : {0.0f, 0.25f, 0.5f, 0.75f}) {
            RateScope scope(rate);
            Rig rig;
            rig.att.setMode(Attenuator::kModeLag);
            rig.att.setLag(lag);
            // A lag of 0 gives e^-8, about 0.000335 s, and a lag of 0.75 gives e^1, about 2.72 s.
            // After that time a unit step should have reached 0.9.
            const double seconds = std::exp(-8.0 + 12.0 * lag);
            // At 44100 Hz the shortest lag is lround(14.8) = 15 samples.
            const float y = rig.run(1.0f, std::lround(seconds * rate));
            // The shortest lag lasts only 15 to 32 samples, where the step-wise
            // one-pole runs a little ahead of the continuous curve.
            EXPECT_NEAR(y, 0.9, lag == 0.0f ? 0.025 : 0.005) << "lag " << lag << " at " << rate;
        }
    }
}

TEST(Attenuator, LagTimesOfTheTable) {
    struct Case { float lag; double seconds; };
    // These are the same times as exp(-8 + 12·lag) at the four lags, counted at 44100 Hz and all
    // given the looser tolerance.
    const Case cases[] = {{0.0f, 0.000335}, {0.25f, 0.00674}, {0.5f, 0.135}, {0.75f, 2.72}};
    for (const Case& c : cases) {
        Rig rig;
        rig.att.setMode(Attenuator::kModeLag);
        rig.att.setLag(c.lag);
        const float y = rig.run(1.0f, std::lround(c.seconds * 44100.0));
        EXPECT_NEAR(y, 0.9, 0.025) << c.lag;
    }
}

TEST(Attenuator, MissingInputWritesZerosAndKeepsTheLagState) {
    for (int mode : {0, 1}) {
        Rig rig;
        rig.att.setMode(mode);
        rig.att.setLag(0.25f);
        // One hundred samples of 1 leave the lag part of the way up.
        const float held = rig.run(1.0f, 100);
        rig.att.setInput(Attenuator::kInSignal, nullptr);
        // With no input, every output is written as zero, overwriting earlier values.
        rig.att.blockProcess(Rig::kBlock);
        for (auto& o : rig.out)
            for (long i = 0; i < Rig::kBlock; ++i) ASSERT_EQ(o[i], 0.0f);
        if (mode == 1) {
            // Re-attached, the lag output continues from where it stopped.
            rig.att.setInput(Attenuator::kInSignal, rig.in.get());
            const float next = rig.run(1.0f, 1);
            // If the state had been reset, one sample would land far below held; landing between
            // held and 1 shows the state was kept.
            EXPECT_GT(next, held);
            EXPECT_LT(next, 1.0f);
        }
    }
}

}  // namespace
