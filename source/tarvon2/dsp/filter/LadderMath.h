#pragma once
// The ladder's per-sample formulas that both the filter and its lane
// kernels use. In an unnamed namespace and always inlined: the AVX2 copy of
// the kernels (CpuDispatch.h) compiles them for itself, and no copy of
// them compiled for AVX2 may reach the plain code through the linker.

#include "tarvon2/dsp/filter/Filter.h"

namespace ladder {
namespace {

// The saturated modes' feedback: rtanh of (2 - g) y4 (1 - g) + 1.032 g y4,
// the argument in double.
[[gnu::always_inline]] inline float saturatedFeedback(float g, float y4) {
    const double gd = g, y = y4;
    return rtanh(static_cast<float>((2.0 - gd) * y * (1.0 - gd) + 1.032 * gd * y));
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
