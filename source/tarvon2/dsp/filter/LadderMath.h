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
// towards its input x, the stage before's result. Unrolled, stage s is
// b_s + c^(s+1) x, where b_s gathers what the stages up to s take from
// their own states; all of that is known before the ladder's input x
// arrives, so x reaches every stage through one multiply and one add. The
// four-evaluation step (TIntegrator::Integrate, stage after stage) is the
// same mathematics; only the rounding differs (in double here), and the
// plug-in's output stays within -100 dB full scale of it.
struct LadderStep {
    double b[4];
    double power[4];   // c, c^2, c^3, c^4
};

// The first half, before x: the states' share. The offsets flip.
// v and o: the four states and offsets, Stride floats apart.
template <int Stride>
[[gnu::always_inline]] inline LadderStep prepareLadder(const float* v, float* o, double c) {
    const double keep = 1.0 - c;
    double a[4];
    for (int s = 0; s < 4; ++s) {
        a[s] = static_cast<double>(v[s * Stride]) * keep + c * static_cast<double>(o[s * Stride]);
        o[s * Stride] = -o[s * Stride];
    }
    LadderStep p;
    p.power[0] = c;
    p.power[1] = c * c;
    p.power[2] = p.power[1] * c;
    p.power[3] = p.power[1] * p.power[1];
    // Sums of products rather than one stage after the other: fewer steps
    // from one sample's states to the next sample's feedback.
    p.b[0] = a[0];
    p.b[1] = a[1] + c * a[0];
    p.b[2] = (a[2] + c * a[1]) + p.power[1] * a[0];
    p.b[3] = (a[3] + c * a[2]) + (p.power[1] * a[1] + p.power[2] * a[0]);
    return p;
}

// The second half: the stages for input x. The states take the rounded
// results; the fourth stage is returned unrounded.
template <int Stride>
[[gnu::always_inline]] inline double finishLadder(const LadderStep& p, float* v, double x) {
    for (int s = 0; s < 3; ++s) v[s * Stride] = static_cast<float>(p.b[s] + p.power[s] * x);
    const double y4 = p.b[3] + p.power[3] * x;
    v[3 * Stride] = static_cast<float>(y4);
    return y4;
}

template <int Stride>
[[gnu::always_inline]] inline double collapsedLadder(float* v, float* o, double c, double x) {
    return finishLadder<Stride>(prepareLadder<Stride>(v, o, c), v, x);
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
