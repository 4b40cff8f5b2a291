/*
 * Tests EnvelopeFollower at each rate in kRates. A step should rise to about 90 % within the
 * attack time and fall to about 10 % within the release time. The tests also cover rectification
 * of a square wave, a near-zero output for silence, and running with no buffers or with the input
 * unpatched. The feed helper splits any length into blocks no longer than the buffer.
 */
#include "tarvon2/dsp/modules/EnvelopeFollower.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ModuleTestSupport.h"

namespace {

using moduletest::GuardedBuffer;
using moduletest::RateScope;

// Feeds `samples` samples of a constant (or a square wave of that amplitude
// when `alternate`) and returns the last output.
float feed(EnvelopeFollower& f, GuardedBuffer& in, GuardedBuffer& out, float value, long samples,
           bool alternate = false) {
    float last = 0.0f;
    long k = 0;
    while (samples > 0) {
        // The last chunk may be partial. For example, 441 samples with a 64-sample buffer run as
        // six blocks of 64 and then one of 57.
        const long n = samples < in.size() ? samples : in.size();
        // k counts across chunks, so the square wave keeps alternating over block boundaries, with
        // odd samples negative.
        for (long i = 0; i < n; ++i, ++k) in[i] = (alternate && (k & 1)) ? -value : value;
        f.blockProcess(n);
        last = out[n - 1];
        samples -= n;
    }
    EXPECT_TRUE(out.guardsIntact());
    return last;
}

TEST(EnvelopeFollower, DefaultAttackAndReleaseTimes) {
    for (double rate : moduletest::kRates) {
        RateScope scope(rate);
        EnvelopeFollower f;
        GuardedBuffer in(64), out(64);
        f.setInput(EnvelopeFollower::kInAudio, in.get());
        f.setOutput(EnvelopeFollower::kOutLevel, out.get());
        // Rises to about 90 % of a step in 0.01 s ...
        EXPECT_NEAR(feed(f, in, out, 1.0f, std::lround(0.01 * rate)), 0.9, 0.004) << rate;
        // Holding the step for 0.2 s lets the level settle before the release is measured.
        feed(f, in, out, 1.0f, std::lround(0.2 * rate));
        // ... and falls to about 10 % in 0.02 s.
        EXPECT_NEAR(feed(f, in, out, 0.0f, std::lround(0.02 * rate)), 0.1, 0.004) << rate;
    }
}

TEST(EnvelopeFollower, SetTimesAcrossRates) {
    struct Case { double attack, release; };
    const Case cases[] = {{0.001, 0.5}, {0.1, 0.05}};
    for (double rate : moduletest::kRates) {
        for (const Case& c : cases) {
            RateScope scope(rate);
            EnvelopeFollower f;
            f.setAttack(static_cast<float>(c.attack));
            f.setRelease(static_cast<float>(c.release));
            GuardedBuffer in(100), out(100);
            f.setInput(EnvelopeFollower::kInAudio, in.get());
            f.setOutput(EnvelopeFollower::kOutLevel, out.get());
            // With a target of 0.5, 90 % is 0.45, and the release check below expects 10 %, which
            // is 0.05.
            EXPECT_NEAR(feed(f, in, out, 0.5f, std::lround(c.attack * rate)), 0.45, 0.003) << rate;
            // Twenty attack times at the same level let the follower settle before the release
            // starts.
            feed(f, in, out, 0.5f, std::lround(20 * c.attack * rate));
            EXPECT_NEAR(feed(f, in, out, 0.0f, std::lround(c.release * rate)), 0.05, 0.003) << rate;
        }
    }
}

TEST(EnvelopeFollower, RectifiesTheInput) {
    EnvelopeFollower f;
    GuardedBuffer in(64), out(64);
    f.setInput(EnvelopeFollower::kInAudio, in.get());
    f.setOutput(EnvelopeFollower::kOutLevel, out.get());
    // One second of ±0.5 at the default 44100 rate must settle near 0.5. Without rectification the
    // negative half would pull the level toward zero.
    const float level = feed(f, in, out, 0.5f, 44100, true);
    EXPECT_NEAR(level, 0.5f, 1e-3f);
}

TEST(EnvelopeFollower, SilenceStaysWithinTheOffsetOfZero) {
    EnvelopeFollower f;
    GuardedBuffer in(64), out(64);
    f.setInput(EnvelopeFollower::kInAudio, in.get());
    f.setOutput(EnvelopeFollower::kOutLevel, out.get());
    for (int b = 0; b < 100; ++b) {
        feed(f, in, out, 0.0f, 64);
        for (long i = 0; i < 64; ++i) ASSERT_LE(std::fabs(out[i]), 1e-6f);
    }
}

TEST(EnvelopeFollower, MissingBuffers) {
    EnvelopeFollower f;
    f.blockProcess(64);   // nothing attached: nothing happens
    // With nothing attached, blockProcess must leave the level at zero.
    EXPECT_EQ(f.getLevel(), 0.0f);
    GuardedBuffer in(64, 1.0f), out(64);
    f.setInput(EnvelopeFollower::kInAudio, in.get());
    f.setOutput(EnvelopeFollower::kOutLevel, out.get());
    // After 4410 samples of 1.0, the level is well above zero.
    feed(f, in, out, 1.0f, 4410);
    f.setInput(EnvelopeFollower::kInAudio, nullptr);   // unpatched input: followed as silence
    f.blockProcess(64);
    // Inside the single block after the input is unpatched, the output must fall.
    EXPECT_LT(out[63], out[0]);
}

}  // namespace
