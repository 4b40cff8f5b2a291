// The collapsed ladder step against four stages stepped one after the
// other by the four-evaluation Runge-Kutta step: the same mathematics, so
// over the ladder's range of g and its states they land within a few float
// steps of each other, and both flip every offset.
#include "tarvon2/dsp/filter/LadderMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "tarvon2/dsp/base/TIntegrator.h"

// Eight g values times six inputs each start four integrators with the states 0.3, 0.1, -0.1 and
// -0.3 and offsets that alternate between +1e-5 and -1e-5. The test then runs 40 steps and checks
// the arrays v and o against the integrators after every step.
TEST(LadderMath, CollapsedLadderLandsWhereFourRungeKuttaStagesDo) {
    for (float g : {0.0f, 0.001f, 0.05f, 0.3f, 0.7f, 1.0f, 1.2f, 1.35f}) {
        for (float x : {-3.0f, -0.2f, 0.0f, 1e-4f, 0.75f, 2.5f}) {
            TIntegrator<float> stages[4];
            float v[4], o[4];
            for (int s = 0; s < 4; ++s) {
                v[s] = 0.3f - 0.2f * static_cast<float>(s);
                o[s] = s % 2 ? -1e-5f : 1e-5f;
                stages[s].SetState(v[s], o[s]);
            }
            for (int step = 0; step < 40; ++step) {
                float y = x;
                // Each stage's output feeds the next stage, so y ends as the fourth stage's
                // output.
                for (TIntegrator<float>& s : stages) y = s.Integrate(y, g);
                // collapsedLadder updates v and o in place and returns the fourth stage in double
                // precision.
                const double y4 = ladder::collapsedLadder<1>(v, o, TIntegrator<float>::RungeKuttaFactor(g), x);
                for (int s = 0; s < 4; ++s) {
                    const float a = stages[s].GetValue();
                    // The tolerance is 8 float epsilons scaled by the magnitude, with a floor of
                    // 1; for a = 0.3 this is about 9.5e-7.
                    ASSERT_NEAR(v[s], a, 8.0f * std::numeric_limits<float>::epsilon() * std::max(1.0f, std::fabs(a)))
                        << "g " << g << " x " << x << " step " << step << " stage " << s;
                    // Offsets are compared exactly, so both sides must flip them the same way on
                    // every step.
                    ASSERT_EQ(o[s], stages[s].GetOffset());
                }
                EXPECT_EQ(static_cast<float>(y4), v[3]) << "the fourth stage is returned before rounding";
            }
        }
    }
}

TEST(LadderMath, SaturationFactorGivesTheSaturatedArgument) {
    for (float g : {0.0f, 0.4f, 1.0f, 1.3f})
        for (float y : {-2.0f, 0.1f, 3.0f}) {
            const double gd = g;
            // For g = 0 the factor is 2, and for g = 1 it is 1.032.
            EXPECT_NEAR(y * ladder::saturationFactor(g), (2.0 - gd) * y * (1.0 - gd) + 1.032 * gd * y, 1e-12);
        }
}

TEST(LadderMath, FourSideBySideSaturationsAreRtanhBitForBit) {
    // The edge cases are both signed zeros, the values just past ±3, huge values, both infinities
    // and the smallest denormal.
    std::vector<float> xs = {0.0f, -0.0f, 3.0f, -3.0f, std::nextafter(3.0f, 4.0f), std::nextafter(-3.0f, -4.0f),
                             1e19f, -1e19f, 1e30f, std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min()};
    // Adds 80001 samples from -4 to 4 in steps of 1e-4.
    for (int i = -40000; i <= 40000; ++i) xs.push_back(static_cast<float>(i) * 1e-4f);
    while (xs.size() % 4) xs.push_back(0.5f);
    for (std::size_t i = 0; i < xs.size(); i += 4) {
        const ladder::Floats4 y = ladder::rtanh4(ladder::Floats4{xs[i], xs[i + 1], xs[i + 2], xs[i + 3]});
        for (int j = 0; j < 4; ++j) {
            const float a = rtanh(xs[i + j]), b = y[j];
            // memcmp compares the bit patterns, so even the sign of a zero must match.
            ASSERT_EQ(0, std::memcmp(&a, &b, sizeof a)) << xs[i + j];
        }
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN is only checked for being NaN, because its bits need not match.
    EXPECT_TRUE(std::isnan(ladder::rtanh4(ladder::Floats4{nan, 0.0f, 0.0f, 0.0f})[0]));
}
