/*
 * Tests drive DelayLine one sample at a time, sending an impulse through it and measuring the
 * delay from the echo's position. setFracDelay sets the delay as a fraction of the 65536-sample
 * ring. The read offset glides toward its target, so most tests call settle first. Further checks
 * cover feedback, interpolation, clamping of the fraction, clear, and processPair matching two
 * lines run alone.
 */
#include "tarvon2/dsp/modules/DelayLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Lets the read position glide onto its target (2000-sample time constant).
void settle(DelayLine& d) {
    // 80000 samples is 40 time constants, leaving about e^-40 of any glide.
    for (int i = 0; i < 80000; ++i) d.Process(0.0f);
}

// The impulse is at sample 0, so an echo's index equals the delay in samples.
std::vector<float> impulseThrough(DelayLine& d, long length) {
    std::vector<float> y;
    y.reserve(static_cast<size_t>(length));
    for (long i = 0; i < length; ++i) y.push_back(d.Process(i == 0 ? 1.0f : 0.0f));
    return y;
}

// Returns the first index of the largest magnitude in [from, to); on a tie the earlier index wins.
long peakIndex(const std::vector<float>& y, long from, long to) {
    long best = from;
    for (long i = from; i < to; ++i)
        if (std::fabs(y[i]) > std::fabs(y[best])) best = i;
    return best;
}

TEST(DelayLine, HalfRingDelayWithFeedback) {
    auto d = std::make_unique<DelayLine>();
    d->setFeedback(0.5f);
    d->setFracDelay(0.5);
    settle(*d);
    // Covers three echoes plus a small margin.
    const std::vector<float> y = impulseThrough(*d, 3 * 32768 + 10);
    // A fraction of 0.5 is 32768 samples, and a feedback of 0.5 halves each pass: 1, 0.5, then
    // 0.25.
    EXPECT_EQ(peakIndex(y, 1, 40000), 32768);
    EXPECT_NEAR(y[32768], 1.0f, 1e-3f);
    EXPECT_EQ(peakIndex(y, 40000, 70000), 65536);
    EXPECT_NEAR(y[65536], 0.5f, 1e-3f);
    EXPECT_NEAR(y[3 * 32768], 0.25f, 1e-3f);
    // Everything before the first echo must be exactly zero.
    for (long i = 1; i < 32767; ++i) ASSERT_EQ(y[i], 0.0f) << i;
}

TEST(DelayLine, DelayTimesInSamples) {
    for (long samples : {1000L, 4410L, 20000L, 60000L}) {
        auto d = std::make_unique<DelayLine>();
        d->setFeedback(0.0f);
        // For example, 4410 / 65536 is about 0.0673.
        d->setFracDelay(static_cast<double>(samples) / DelayLine::kRingLength);
        settle(*d);
        const std::vector<float> y = impulseThrough(*d, samples + 10);
        EXPECT_EQ(peakIndex(y, 1, samples + 10), samples);
        EXPECT_NEAR(y[samples], 1.0f, 1e-3f);
    }
}

TEST(DelayLine, FractionalDelayInterpolatesNeighbours) {
    struct Case { double delay; long first; float a, b; };
    // A delay of 200.25 splits the impulse into 0.75 at sample 200 and 0.25 at sample 201,
    // weighted by nearness.
    const Case cases[] = {{100.5, 100, 0.5f, 0.5f}, {200.25, 200, 0.75f, 0.25f}, {300.75, 300, 0.25f, 0.75f}};
    for (const Case& c : cases) {
        auto d = std::make_unique<DelayLine>();
        d->setFeedback(0.0f);
        d->setFracDelay(c.delay / DelayLine::kRingLength);
        settle(*d);
        const std::vector<float> y = impulseThrough(*d, c.first + 4);
        EXPECT_NEAR(y[c.first], c.a, 1e-3f) << c.delay;
        EXPECT_NEAR(y[c.first + 1], c.b, 1e-3f) << c.delay;
        EXPECT_NEAR(y[c.first + 2], 0.0f, 1e-6f) << c.delay;
    }
}

TEST(DelayLine, FracDelayIsLimited) {
    auto d = std::make_unique<DelayLine>();
    d->setFracDelay(-3.0);
    // The target offset acts as 1 minus the fraction clamped to [0, 1]; a NaN leaves the previous
    // 0.75 in place.
    EXPECT_EQ(d->getTargetOffset(), 1.0);
    d->setFracDelay(7.0);
    EXPECT_EQ(d->getTargetOffset(), 0.0);
    d->setFracDelay(0.25);
    d->setFracDelay(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(d->getTargetOffset(), 0.75);
    d->setFracDelay(std::numeric_limits<double>::infinity());
    EXPECT_EQ(d->getTargetOffset(), 0.0);
}

TEST(DelayLine, BothEndsGiveTheLongestDelay) {
    // Both a fraction of 0 and a fraction of 1 give a whole ring of 65536 samples.
    for (double frac : {0.0, 1.0}) {
        auto d = std::make_unique<DelayLine>();
        d->setFeedback(0.0f);
        d->setFracDelay(frac);
        settle(*d);
        const std::vector<float> y = impulseThrough(*d, 65536 + 4);
        EXPECT_EQ(peakIndex(y, 1, 65536 + 4), 65536) << frac;
        EXPECT_NEAR(y[65536], 1.0f, 1e-3f) << frac;
    }
}

TEST(DelayLine, FreshLineReadsAtOnePercent) {
    auto d = std::make_unique<DelayLine>();
    d->setFeedback(0.0f);
    EXPECT_DOUBLE_EQ(d->getReadOffset(), static_cast<double>(0.01f));
    // 0.01f as a double is just under 0.01, so this is lround(64880.64) = 64881. The one-sample
    // tolerance allows for interpolation.
    const long expected = std::lround((1.0 - static_cast<double>(0.01f)) * 65536.0);
    const std::vector<float> y = impulseThrough(*d, expected + 4);
    EXPECT_NEAR(peakIndex(y, 1, expected + 4), expected, 1);
}

TEST(DelayLine, DelayChangeGlides) {
    auto d = std::make_unique<DelayLine>();
    d->setFeedback(0.0f);
    // A fraction of 0.2 gives an offset near 0.8, and 0.6 aims the offset at 0.4.
    d->setFracDelay(0.2);
    settle(*d);
    const double start = d->getReadOffset();
    d->setFracDelay(0.6);
    double previous = start;
    for (int i = 0; i < 2000; ++i) {
        d->Process(0.0f);
        ASSERT_LT(d->getReadOffset(), previous);   // moves every sample, never jumps
        ASSERT_GT(previous - d->getReadOffset(), 0.0);
        previous = d->getReadOffset();
    }
    // After 2000 samples, one time constant, the glide should have covered 1 - e^-1, about 63%.
    const double done = (start - d->getReadOffset()) / (start - 0.4);
    EXPECT_NEAR(done, 1.0 - std::exp(-1.0), 0.01);
}

TEST(DelayLine, ClearSilencesTheMemoryButKeepsThePosition) {
    auto d = std::make_unique<DelayLine>();
    d->setFeedback(0.9f);
    // About 655 samples of delay with feedback 0.9 fills the memory.
    d->setFracDelay(0.01);
    for (int i = 0; i < 5000; ++i) d->Process(std::sin(0.01f * i));
    const double offset = d->getReadOffset();
    d->clear();
    EXPECT_EQ(d->getReadOffset(), offset);
    // 70000 samples is more than the 65536-sample ring, so every slot gets read.
    for (int i = 0; i < 70000; ++i) ASSERT_EQ(d->Process(0.0f), 0.0f) << i;
}

TEST(DelayLine, MaxDelay) {
    auto d = std::make_unique<DelayLine>();
    EXPECT_EQ(d->getMaxDelaySamples(), 65536.0f);
    d->blockProcess(64);   // the block operation is the base's: nothing happens
}

// Both channels' lines run side by side give each channel what its line
// gives sample by sample, bit for bit: with feedback, gliding to new times
// set between blocks, and a block length no multiple of anything.
TEST(DelayLine, APairOfLinesSoundsAsEachLineSampleBySample) {
    // The lone lines and the paired lines share the same feedback and times.
    auto aloneL = std::make_unique<DelayLine>(), aloneR = std::make_unique<DelayLine>();
    auto pairL = std::make_unique<DelayLine>(), pairR = std::make_unique<DelayLine>();
    for (DelayLine* d : {aloneL.get(), pairL.get()}) d->setFeedback(0.6f);
    for (DelayLine* d : {aloneR.get(), pairR.get()}) d->setFeedback(0.35f);
    constexpr long kBlock = 331;
    constexpr float kAmount = 0.7f;
    std::vector<float> expectL(kBlock), expectR(kBlock), l(kBlock), r(kBlock);
    long t = 0;
    for (int block = 0; block < 200; ++block) {
        // timeL steps every 40 blocks and timeR cycles through three values block by block, so
        // glides cross block boundaries.
        const double timeL = 0.002 + 0.003 * (block / 40), timeR = 0.004 + 0.002 * (block % 3);
        for (DelayLine* d : {aloneL.get(), pairL.get()}) d->setFracDelay(timeL);
        for (DelayLine* d : {aloneR.get(), pairR.get()}) d->setFracDelay(timeR);
        for (long i = 0; i < kBlock; ++i, ++t) {
            // Bursts of 300 samples in every 5000 on the left and 500 in every 7000 on the right
            // let the echoes decay in between.
            l[i] = expectL[i] = static_cast<float>(std::sin(0.013 * t)) * (t % 5000 < 300 ? 1.0f : 0.0f);
            r[i] = expectR[i] = static_cast<float>(std::sin(0.021 * t)) * (t % 7000 < 500 ? 1.0f : 0.0f);
            // The dry sample plus the delayed sample times kAmount is what processPair must write
            // in place.
            expectL[i] = expectL[i] + aloneL->Process(expectL[i]) * kAmount;
            expectR[i] = expectR[i] + aloneR->Process(expectR[i]) * kAmount;
        }
        DelayLine::processPair(*pairL, *pairR, l.data(), r.data(), kAmount, kBlock);
        ASSERT_EQ(expectL, l) << "block " << block;
        ASSERT_EQ(expectR, r) << "block " << block;
    }
    // Exactly equal read offsets show the glides advanced identically.
    EXPECT_EQ(aloneL->getReadOffset(), pairL->getReadOffset());
    EXPECT_EQ(aloneR->getReadOffset(), pairR->getReadOffset());
    // Ensures the comparison did not pass merely on silence.
    EXPECT_GT(std::fabs(l[kBlock - 1]) + std::fabs(r[kBlock - 1]), 0.0f);
}

}  // namespace
