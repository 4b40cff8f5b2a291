// The collapsed ladder step against four stages stepped one after the
// other by the four-evaluation Runge-Kutta step: the same mathematics, so
// over the ladder's range of g and its states they land within a few float
// steps of each other, and both flip every offset.
#include "tarvon2/dsp/filter/LadderMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "tarvon2/dsp/base/TIntegrator.h"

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
                for (TIntegrator<float>& s : stages) y = s.Integrate(y, g);
                const double y4 = ladder::collapsedLadder<1>(v, o, TIntegrator<float>::RungeKuttaFactor(g), x);
                for (int s = 0; s < 4; ++s) {
                    const float a = stages[s].GetValue();
                    ASSERT_NEAR(v[s], a, 8.0f * std::numeric_limits<float>::epsilon() * std::max(1.0f, std::fabs(a)))
                        << "g " << g << " x " << x << " step " << step << " stage " << s;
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
            EXPECT_NEAR(y * ladder::saturationFactor(g), (2.0 - gd) * y * (1.0 - gd) + 1.032 * gd * y, 1e-12);
        }
}
