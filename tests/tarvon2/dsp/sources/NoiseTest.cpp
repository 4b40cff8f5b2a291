/*
 * Checks the two noise sources by their statistics. GNOISE is compared between two instances and
 * binned into ten slots. NoiseOsc is rendered by renderNoise, one block into a fresh vector, with
 * a colour set by setColor and an optional colour input. The stats helper gives the mean,
 * population variance, extremes and lag-one autocorrelation, from which the tests read uniformity,
 * how colour darkens and holds the output, seeding, the independence of default instances, and
 * that std::rand is left untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "support/SignalMeasure.h"
#include "tarvon2/dsp/sources/GNOISE.h"
#include "tarvon2/dsp/sources/NoiseOsc.h"

namespace {

// lo and hi start far outside any sample, so the first value replaces both.
struct Stats {
    double mean = 0.0, variance = 0.0, lo = 1e9, hi = -1e9, lag1 = 0.0;
};

// Two passes: the mean first, then deviations from it. lag1 divides the sum of products of
// neighbouring deviations by the sum of squares before that sum becomes the variance, so it stays
// within -1..1. A constant input gives 0 / 0 and an empty one divides by zero, so callers pass
// varied data.
Stats stats(const std::vector<float>& x) {
    Stats s;
    for (float v : x) {
        s.mean += v;
        s.lo = std::min(s.lo, static_cast<double>(v));
        s.hi = std::max(s.hi, static_cast<double>(v));
    }
    s.mean /= static_cast<double>(x.size());
    double cross = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double d = x[i] - s.mean;
        s.variance += d * d;
        if (i > 0) cross += d * (x[i - 1] - s.mean);
    }
    s.lag1 = cross / s.variance;
    s.variance /= static_cast<double>(x.size());
    return s;
}

// Attaches a fresh output vector each call and always resets the colour input, to nullptr when no
// cv is given, so a buffer from an earlier call is never read again; cv must hold n values.
// setInput takes a non-const pointer, hence the cast.
std::vector<float> renderNoise(NoiseOsc& noise, long n, const float* cv = nullptr) {
    std::vector<float> out(static_cast<std::size_t>(n));
    noise.setOutput(NoiseOsc::kNoiseOutput, out.data());
    noise.setInput(NoiseOsc::kColorInput, const_cast<float*>(cv));
    noise.blockProcess(n);
    return out;
}

// Two default-constructed generators must give the same sequence; a uniform variable on -1..1 has
// variance 1/3 and puts 10 % of the draws in each tenth of the range.
TEST(GNOISE, UniformOverItsRangeAndTheSameForEveryGenerator) {
    GNOISE a, b;
    std::vector<float> x(200000);
    int bins[10] = {};
    for (float& v : x) {
        v = a.process();
        EXPECT_EQ(v, b.process());
        // (v + 1) x 5 maps -1..1 onto 0..10: v = -0.95 lands in bin 0, and values at or just above
        // 1 give 10, which is clamped into bin 9.
        bins[std::min(9, static_cast<int>((v + 1.0f) * 5.0f))]++;
    }
    const Stats s = stats(x);
    EXPECT_GE(s.lo, -0.99997 - 1e-6);
    EXPECT_LE(s.hi, 32772.0 / 32767.0);   // just above 1.0001
    EXPECT_LT(s.lo, -0.999);
    EXPECT_GT(s.hi, 0.999);
    EXPECT_NEAR(s.mean, 0.0, 0.01);
    EXPECT_NEAR(s.variance, 1.0 / 3.0, 0.01);
    // A lag-one correlation near zero means successive draws are independent.
    EXPECT_NEAR(s.lag1, 0.0, 0.01);
    for (int count : bins) EXPECT_NEAR(count / 200000.0, 0.1, 0.005);
}

TEST(NoiseOsc, WhiteNoiseAtColourOneIsUniformAndUncorrelated) {
    NoiseOsc noise(12345u);
    noise.setColor(1.0f);
    const Stats s = stats(renderNoise(noise, 200000));
    EXPECT_NEAR(s.mean, 0.0, 0.01);
    // The standard deviation of uniform noise on -1..1 is 1/sqrt(3), about 0.577.
    EXPECT_NEAR(std::sqrt(s.variance), 1.0 / std::sqrt(3.0), 0.01);
    EXPECT_GE(s.lo, -1.0);
    EXPECT_LE(s.hi, 32772.0 / 32767.0 + 1e-4);
    EXPECT_NEAR(s.lag1, 0.0, 0.01);
}

TEST(NoiseOsc, ASeedMakesTheNoiseReproducible) {
    NoiseOsc a(7u), b(7u), c(8u);
    const auto x = renderNoise(a, 4096), y = renderNoise(b, 4096), z = renderNoise(c, 4096);
    // Equal seeds must give equal blocks, and seed 8 must differ from seed 7.
    EXPECT_EQ(x, y);
    EXPECT_NE(x, z);
}

TEST(NoiseOsc, SmallerColoursDarkenTheNoise) {
    // Start below any lag and above the rms that white noise gives here; each colour must then
    // exceed the lag and fall below the rms of the one before.
    double previousLag = -1.0, previousRms = 1.0;
    for (float colour : {1.0f, 0.5f, 0.2f, 0.05f}) {
        // The same seed for every colour, so only the colour differs.
        NoiseOsc noise(99u);
        noise.setColor(colour);
        const auto x = renderNoise(noise, 100000);
        const Stats s = stats(x);
        EXPECT_GT(s.lag1, previousLag) << colour;   // more low-frequency weight
        EXPECT_LT(std::sqrt(s.variance), previousRms) << colour;
        EXPECT_NEAR(s.mean, 0.0, 0.02) << colour;
        previousLag = s.lag1;
        previousRms = std::sqrt(s.variance);
    }
}

TEST(NoiseOsc, ColourZeroHoldsTheOutput) {
    NoiseOsc noise(5u);
    noise.setColor(1.0f);
    // 100 samples of white noise first, so the held value is not the starting state.
    renderNoise(noise, 100);
    noise.setColor(0.0f);
    const auto x = renderNoise(noise, 1000);
    // Every sample equals the first: colour zero freezes the output at whatever it had reached.
    for (float v : x) EXPECT_EQ(v, x[0]);
}

TEST(NoiseOsc, TheColourInputAddsHalfItsValueClamped) {
    const std::vector<float> up(50000, 2.0f), down(50000, -0.4f);
    NoiseOsc white(3u), bright(3u), darker(3u), reference(3u);
    white.setColor(1.0f);
    bright.setColor(0.0f);   // 0 + 2 x 0.5, clamped: white
    // Bright, with colour 0 and an input of 2, must equal white bit for bit, because the clamp
    // lands exactly on 1.
    EXPECT_EQ(renderNoise(bright, 50000, up.data()), renderNoise(white, 50000));
    darker.setColor(0.5f);   // 0.5 - 0.2 = 0.3
    reference.setColor(0.3f);
    const auto a = renderNoise(darker, 50000, down.data()), b = renderNoise(reference, 50000);
    // Compared within 1e-5 rather than exactly, since 0.5 + 0.5 x -0.4 need not round to the same
    // float as 0.3.
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-5);
}

TEST(NoiseOsc, RealInstancesDrawWhiteNoiseOfTheirOwn) {
    // Clock-seeded, made in the same second: every voice's noise is its own.
    NoiseOsc a, b;
    a.setColor(1.0f);
    b.setColor(1.0f);
    const auto x = renderNoise(a, 50000), y = renderNoise(b, 50000);
    const Stats s = stats(x);
    EXPECT_NEAR(std::sqrt(s.variance), 1.0 / std::sqrt(3.0), 0.02);
    EXPECT_NEAR(s.lag1, 0.0, 0.02);
    double cross = 0.0, energy = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        cross += static_cast<double>(x[i]) * y[i];
        energy += static_cast<double>(x[i]) * x[i];
    }
    // Normalised cross-correlation of the two instances: a value under 0.03 means they do not
    // share a sequence.
    EXPECT_LT(std::fabs(cross / energy), 0.03);
}

TEST(NoiseOsc, TheLibraryGeneratorIsLeftAlone) {
    // The pattern randomisers on the editor's thread own rand(); a noise
    // source neither draws from it nor reseeds it.
    std::srand(1234u);
    const int expected = std::rand();
    std::srand(1234u);
    NoiseOsc noise;
    renderNoise(noise, 1000);
    // The next rand() after reseeding must be the expected value, so NoiseOsc neither called
    // rand() nor reseeded it.
    EXPECT_EQ(std::rand(), expected);
}

}  // namespace
