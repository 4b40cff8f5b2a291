#include "tarvon2/dsp/modules/ParameterSmoother.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "ModuleTestSupport.h"
#include "tarvon2/dsp/base/DspMath.h"

namespace {

using moduletest::GuardedBuffer;

TEST(ParameterSmoother, CoefficientOneJumpsAndZeroHolds) {
    ParameterSmoother s;
    GuardedBuffer a(4), b(4), c(4), d(4);
    s.setParameters(a.get(), 0.8f, 1.0f, b.get(), 0.8f, 0.0f, c.get(), -2.0f, 1.0f, d.get(), 3.0f, 0.0f);
    s.blockProcess(4);
    for (long i = 0; i < 4; ++i) {
        EXPECT_NEAR(a[i], 0.8f, 1.1e-5f);
        EXPECT_NEAR(c[i], -2.0f, 1.1e-5f);
        EXPECT_EQ(b[i], 0.0f);
        EXPECT_EQ(d[i], 0.0f);
    }
    for (auto* g : {&a, &b, &c, &d}) EXPECT_TRUE(g->guardsIntact());
}

TEST(ParameterSmoother, LagFollowsTheTimeConstantAcrossRates) {
    for (double rate : moduletest::kRates) {
        for (double t : {0.005, 0.05}) {
            ParameterSmoother s;
            const float coef = dsp::time_to_coef(t, rate);
            GuardedBuffer buf[4] = {GuardedBuffer{100}, GuardedBuffer{100}, GuardedBuffer{100}, GuardedBuffer{100}};
            s.setParameters(buf[0].get(), 1.0f, coef, buf[1].get(), -1.0f, coef,
                            buf[2].get(), 0.5f, coef, buf[3].get(), 0.0f, coef);
            long samples = std::lround(t * rate);
            float last[4] = {};
            while (samples > 0) {
                const long n = samples < 100 ? samples : 100;
                s.blockProcess(n);
                for (int k = 0; k < 4; ++k) last[k] = buf[k][n - 1];
                samples -= n;
            }
            EXPECT_NEAR(last[0], 0.9, 0.004) << t << " s at " << rate;
            EXPECT_NEAR(last[1], -0.9, 0.004);
            EXPECT_NEAR(last[2], 0.45, 0.002);
            EXPECT_NEAR(last[3], 0.0, 2e-5);
            EXPECT_FLOAT_EQ(s.getValue(0), last[0]);
        }
    }
}

TEST(ParameterSmoother, SharedBufferKeepsTheLaterChannel) {
    ParameterSmoother s;
    GuardedBuffer shared(8), other(8);
    s.setParameters(shared.get(), 1.0f, 1.0f, other.get(), 0.0f, 0.0f,
                    shared.get(), -1.0f, 1.0f, other.get(), 0.0f, 0.0f);
    s.blockProcess(8);
    for (long i = 0; i < 8; ++i) EXPECT_NEAR(shared[i], -1.0f, 1.1e-5f);
    // The earlier channel still advanced.
    EXPECT_NEAR(s.getValue(0), 1.0f, 1.1e-5f);
}

TEST(ParameterSmoother, ChannelsWithoutBufferWriteNothing) {
    ParameterSmoother s;
    s.blockProcess(16);   // never set up: nothing written anywhere
    GuardedBuffer a(16);
    s.setParameters(a.get(), 1.0f, 1.0f, nullptr, 1.0f, 1.0f, nullptr, 1.0f, 1.0f, nullptr, 1.0f, 1.0f);
    s.blockProcess(16);
    EXPECT_NEAR(a[15], 1.0f, 1.1e-5f);
    EXPECT_TRUE(a.guardsIntact());
}

// Smoothers run as a group step side by side, and a channel settled into
// its ripple is filled from it; every channel must get the values, bit for
// bit, that it gets when its smoother runs alone: groups of one to five
// smoothers (five: more than one group), channels without a buffer, a
// buffer two channels share, blocks shorter and longer than the group's
// inner stretch, odd and even, and targets held until they settle.
TEST(ParameterSmoother, AGroupGivesEveryChannelItsValuesBitForBit) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f), coef(0.0f, 1.0f);
    for (int count = 1; count <= 5; ++count) {
        ParameterSmoother alone[5], grouped[5];
        std::vector<float> aloneOut(5 * 4 * 300), groupedOut(5 * 4 * 300);
        float targets[5][4], coeffs[5][4];
        auto wire = [&](ParameterSmoother& s, std::vector<float>& out, int index) {
            float* b[4];
            for (int c = 0; c < 4; ++c) b[c] = out.data() + (index * 4 + c) * 300;
            if (index == 1) b[3] = b[1];        // a shared buffer: the later channel's value remains
            if (index == 2) b[0] = nullptr;     // a channel without a buffer does not advance
            s.setParameters(b[0], targets[index][0], coeffs[index][0], b[1], targets[index][1], coeffs[index][1],
                            b[2], targets[index][2], coeffs[index][2], b[3], targets[index][3], coeffs[index][3]);
        };
        ParameterSmoother* group[5];
        for (int s = 0; s < count; ++s) group[s] = &grouped[s];
        // Blocks of every length with new targets, then the same targets
        // held until the channels settle into their ripple.
        std::vector<long> blocks = {1L, 63L, 64L, 65L, 300L, 7L};
        for (int held = 0; held < 120; ++held) blocks.push_back(held % 3 == 0 ? 65L : 2L + held % 2);
        for (std::size_t blockIndex = 0; blockIndex < blocks.size(); ++blockIndex) {
            const long n = blocks[blockIndex];
            const bool newTargets = blockIndex < 6;
            for (int s = 0; s < count; ++s) {
                for (int c = 0; c < 4 && newTargets; ++c) {
                    targets[s][c] = value(rng);
                    coeffs[s][c] = c == 3 ? 1.0f : (c == 2 ? 0.5f : coef(rng));
                }
                wire(alone[s], aloneOut, s);
                wire(grouped[s], groupedOut, s);
                alone[s].blockProcess(n);
            }
            ParameterSmoother::blockProcessGroup(group, count, n);
            ASSERT_EQ(0, std::memcmp(aloneOut.data(), groupedOut.data(), aloneOut.size() * sizeof(float)))
                << count << " smoothers, block of " << n;
            for (int s = 0; s < count; ++s)
                for (int c = 0; c < 4; ++c) {
                    const float a = alone[s].getValue(c), g = grouped[s].getValue(c);
                    ASSERT_EQ(0, std::memcmp(&a, &g, sizeof a)) << "smoother " << s << " channel " << c;
                }
        }
    }
}

}  // namespace
