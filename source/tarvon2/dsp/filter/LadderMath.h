#pragma once
// The ladder's per-sample formulas that both the filter and its lane
// kernels use. In an unnamed namespace and always inlined: the AVX2 copy of
// the kernels (CpuDispatch.h) compiles them for itself, and no copy of
// them compiled for AVX2 may reach the plain code through the linker.

#include "tarvon2/dsp/filter/Filter.h"

namespace ladder {
namespace {

// rtanh of four values side by side, for lanes the compiler would otherwise
// take one at a time through rtanh's branches. A value clamped to +-3 gives
// exactly +-1 (3 x 36 / 108), rtanh's rails, so the clamp replaces the
// branches; a NaN passes the clamp and stays NaN, as in rtanh. The same
// roundings as rtanh, lane by lane.
using Floats4 = float __attribute__((vector_size(16)));
using Doubles4 = double __attribute__((vector_size(32)));

[[gnu::always_inline]] inline Floats4 rtanh4(Floats4 x) {
    const Floats4 lo = {-3.0f, -3.0f, -3.0f, -3.0f}, hi = {3.0f, 3.0f, 3.0f, 3.0f};
    x = x < lo ? lo : x;
    x = x > hi ? hi : x;
    const Floats4 x2 = x * x;
    const Floats4 numerator = x * (x2 + 27.0f);
    const Doubles4 denominator = 9.0 * __builtin_convertvector(x2, Doubles4) + 27.0;
    return __builtin_convertvector(__builtin_convertvector(numerator, Doubles4) / denominator, Floats4);
}

// The saturated modes' feedback: rtanh of (2 - g) y4 (1 - g) + 1.032 g y4,
// the argument in double.
[[gnu::always_inline]] inline float saturatedFeedback(float g, float y4) {
    const double gd = g, y = y4;
    return rtanh(static_cast<float>((2.0 - gd) * y * (1.0 - gd) + 1.032 * gd * y));
}

// The same argument as y4 times a factor of g alone, known before y4 is.
[[gnu::always_inline]] inline double saturationFactor(float g) {
    const double gd = g;
    return (2.0 - gd) * (1.0 - gd) + 1.032 * gd;
}

// The four stages of one ladder step, each by the Runge-Kutta step
// collapsed into one evaluation (TIntegrator::RungeKuttaFactor gives c):
// stage s moves to v (1 - c) + c o + c x from its state v and offset o
// towards its input x, the stage before's result. Unrolled, the fourth
// stage is b4 + c^4 x, where b4 gathers what the four stages take from
// their own states; all of that is known before the ladder's input x
// arrives, so x reaches every stage through one multiply and one add. The
// four-evaluation step (TIntegrator::Integrate, stage after stage) is the
// same mathematics; only the rounding differs (in double here), and the
// plug-in's output stays within -100 dB full scale of it.
//
// v and o: the four states and offsets, Stride floats apart. The states
// take the rounded results and the offsets flip; the fourth stage is
// returned unrounded.
template <int Stride>
[[gnu::always_inline]] inline double collapsedLadder(float* v, float* o, double c, double x) {
    const double keep = 1.0 - c;
    double a[4];
    for (int s = 0; s < 4; ++s) {
        a[s] = static_cast<double>(v[s * Stride]) * keep + c * static_cast<double>(o[s * Stride]);
        o[s * Stride] = -o[s * Stride];
    }
    const double b2 = a[1] + c * a[0];
    const double b3 = a[2] + c * b2;
    const double b4 = a[3] + c * b3;
    const double c2 = c * c, c3 = c2 * c, c4 = c3 * c;
    const double y4 = b4 + c4 * x;
    v[0] = static_cast<float>(a[0] + c * x);
    v[Stride] = static_cast<float>(b2 + c2 * x);
    v[2 * Stride] = static_cast<float>(b3 + c3 * x);
    v[3 * Stride] = static_cast<float>(y4);
    return y4;
}

// The plain modes have no saturation of their own. Their feedback stops at
// these rails, far above what any note reaches (a full-scale sine on the
// resonant peak at full resonance drives the fourth stage to about 10), so
// a ladder pushed past stability, as audio-rate cutoff modulation at full
// resonance can do, rails instead of overflowing to infinity.
constexpr float kPlainFeedbackRail = 16.0f;

[[gnu::always_inline]] inline float plainFeedback(float y4) {
    return y4 > kPlainFeedbackRail ? kPlainFeedbackRail : (y4 < -kPlainFeedbackRail ? -kPlainFeedbackRail : y4);
}

[[gnu::always_inline]] inline float lowpassBlend(float g, float y3, float y4) { return g * y3 + (1.0f - g) * y4; }

}  // namespace
}  // namespace ladder
