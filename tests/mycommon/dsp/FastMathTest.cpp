#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "mycommon/dsp/FastMath.h"

TEST(FastMath, IdentityAndExactPowersOfTwo) {
    for (float x : {0.1f, 1.0f, 3.7f, 1000.0f}) {
        EXPECT_EQ(fastpower(x, 1), x);
        EXPECT_EQ(fastroot(x, 1), x);
    }
    EXPECT_EQ(fastpower(4.0f, 2), 16.0f);
    EXPECT_EQ(fastroot(16.0f, 2), 4.0f);
    EXPECT_EQ(fastpower(2.0f, 3), 16.0f);
    EXPECT_EQ(fastroot(256.0f, 3), 4.0f);
}

TEST(FastMath, ApproximatesPowAcrossDomain) {
    // The bit trick is piecewise linear in the mantissa: within ~12 % of
    // the true square and ~6 % of the true square root.
    for (float x = 0.01f; x < 1000.0f; x *= 1.37f) {
        EXPECT_NEAR(fastpower(x, 2) / std::pow(x, 2.0f), 1.0f, 0.13f) << x;
        EXPECT_NEAR(fastroot(x, 2) / std::sqrt(x), 1.0f, 0.07f) << x;
    }
}

TEST(FastMath, OutOfDomainArgumentsGiveDefinedValues) {
    EXPECT_EQ(fastpower(5.0f, 0), 5.0f);     // n below 1 counts as 1
    EXPECT_EQ(fastroot(5.0f, -7), 5.0f);
    // Huge shifts are capped at 31 bits (wrapping in 32 bits) instead of being undefined.
    const auto bits = [](float f) { unsigned u; std::memcpy(&u, &f, 4); return u; };
    EXPECT_EQ(bits(fastpower(3.0f, 1000)), bits(fastpower(3.0f, 32)));
    EXPECT_EQ(bits(fastroot(-3.0f, 1000)), bits(fastroot(-3.0f, 32)));
    EXPECT_EQ(bits(fastroot(1.0f, 1000)), bits(1.0f));
}

TEST(Chebyshev, SeriesIdentities) {
    const float one[] = {0.7f};
    const float second[] = {0.0f, 1.0f};
    const float third[] = {0.0f, 0.0f, 1.0f};
    for (float x : {-1.0f, -0.3f, 0.0f, 0.5f, 1.0f}) {
        EXPECT_FLOAT_EQ(shapeChebyshev(x, one, 1), 0.7f * x);
        EXPECT_FLOAT_EQ(shapeChebyshev(x, second, 2), 2 * x * x - 1);
        EXPECT_NEAR(shapeChebyshev(x, third, 3), 4 * x * x * x - 3 * x, 1e-6);
        // T_k(cos t) = cos(k t)
        const float t = std::acos(x);
        EXPECT_NEAR(shapeChebyshev(x, third, 3), std::cos(3 * t), 1e-5);
    }
    EXPECT_EQ(shapeChebyshev(0.5f, nullptr, 3), 0.0f);
    EXPECT_EQ(shapeChebyshev(0.5f, one, 0), 0.0f);
}
