/*
 * Tests the scalar integrator: its value starts at 0 and moves toward the input by the given
 * coefficient each step. A small offset alternating between +1e-5 and -1e-5 is added to every
 * step. QIntegrate takes a single step, Integrate takes a fourth-order Runge-Kutta step, and Load
 * sets the value. The tests run for float and double where both types apply.
 */
#include "tarvon2/dsp/base/TIntegrator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "tarvon2/dsp/base/DspMath.h"

namespace {

template <typename T>
class TIntegratorTyped : public ::testing::Test {};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(TIntegratorTyped, SampleTypes);

TYPED_TEST(TIntegratorTyped, FullStepLandsOnInputPlusAlternatingOffset) {
    TIntegrator<TypeParam> it;
    EXPECT_EQ(it.GetValue(), TypeParam(0));
    // With coefficient 1 the value lands on the input plus the offset, whose sign flips on each
    // call.
    EXPECT_NEAR(it.QIntegrate(TypeParam(1), TypeParam(1)), 1.00001, 1e-7);
    EXPECT_NEAR(it.QIntegrate(TypeParam(1), TypeParam(1)), 0.99999, 1e-7);
    EXPECT_NEAR(it.QIntegrate(TypeParam(1), TypeParam(1)), 1.00001, 1e-7);
}

TYPED_TEST(TIntegratorTyped, ZeroCoefficientHolds) {
    TIntegrator<TypeParam> it;
    it.QIntegrate(TypeParam(0.25), TypeParam(1));
    const TypeParam held = it.GetValue();
    // A coefficient of 0 ignores the input however large it is, so the value stays where the first
    // step left it.
    for (TypeParam x : {TypeParam(-3), TypeParam(0), TypeParam(1e6)})
        EXPECT_EQ(it.QIntegrate(x, TypeParam(0)), held);
}

TYPED_TEST(TIntegratorTyped, StepShrinksToATenthInTheGivenTime) {
    struct Case { double seconds, rate; };
    const Case cases[] = {{0.01, 44100}, {0.01, 48000}, {0.01, 96000},
                          {0.2, 44100},  {0.2, 48000},  {0.2, 96000}};
    for (const Case& c : cases) {
        TIntegrator<TypeParam> it;
        const TypeParam coef = static_cast<TypeParam>(dsp::time_to_coef(c.seconds, c.rate));
        // For example, 0.01 s at 44100 Hz gives 441 steps, after which a tenth of the unit
        // distance should remain.
        const long steps = std::lround(c.seconds * c.rate);
        for (long i = 0; i < steps; ++i) it.QIntegrate(TypeParam(1), coef);
        const double remaining = 1.0 - static_cast<double>(it.GetValue());
        EXPECT_NEAR(remaining, 0.1, 0.002) << c.seconds << " s at " << c.rate;
    }
}

TEST(TIntegratorDouble, LoadSetsValueWithoutTouchingTheOffset) {
    TIntegrator<double> it;
    it.Load(0.6);
    EXPECT_DOUBLE_EQ(it.GetValue(), 0.6);
    // The offset is still +1e-5 (the first step after construction).
    EXPECT_NEAR(it.QIntegrate(0.0, 1.0), 1e-5, 1e-12);
}

TEST(TIntegratorFloat, RungeKuttaStep) {
    TIntegrator<float> it;
    // For g = 1, the remaining distance is r = 1 - 1 + 1/2 - 1/6 + 1/24 = 0.375, so a step from 0
    // lands near 0.625.
    EXPECT_NEAR(it.Integrate(1.0f, 1.0f), 0.62500626f, 1e-7f);

    TIntegrator<float> still;
    still.Integrate(1.0f, 1.0f);
    const float v = still.GetValue();
    EXPECT_EQ(still.Integrate(5.0f, 0.0f), v);
}

TEST(TIntegratorFloat, RungeKuttaFollowsTheExponential) {
    // dy/dt = g (1 - y): a fourth-order step shrinks the distance by the
    // exponential's Taylor series up to g^4, so y(k) = 1 - r^k.
    for (double g : {0.01, 0.1, 0.5, 1.2}) {
        TIntegrator<float> it;
        // For example, g = 0.5 gives 4 steps.
        const int steps = static_cast<int>(2.0 / g);
        for (int k = 0; k < steps; ++k) it.Integrate(1.0f, static_cast<float>(g));
        const double r = 1.0 - g + g * g / 2.0 - g * g * g / 6.0 + g * g * g * g / 24.0;
        EXPECT_NEAR(it.GetValue(), 1.0 - std::pow(r, steps), 2e-5) << "g " << g;
        // The series for r is truncated, so it only stays close to e^-g for small g; at g = 1.2, r
        // is 0.318 against 0.301.
        if (g <= 0.5) {
            EXPECT_NEAR(it.GetValue(), 1.0 - std::exp(-g * steps), 2e-3) << "g " << g;
        }
    }
}

}  // namespace
