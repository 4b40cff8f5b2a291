/*
 * Computes the points of a quadratic cord curve and the padded rectangle around them; the count
 * sampleCordCurve returns is the n to pass to cordSampleBounds.
 */
#include "mycommon/patchbay/CordCurve.h"

#include <algorithm>

int sampleCordCurve(float x0, float y0, float cx, float cy, float x2, float y2, int n, float* xs, float* ys) {
    // Holding n to at least 2 keeps last nonzero, so t never divides by zero; a request for 50
    // points writes only 20, and one for 1 writes the start and the end.
    n = std::min(std::max(n, 2), kMaxCordPoints);
    const float last = static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / last;
        const float u = 1.0f - t;
        xs[i] = u * u * x0 + 2.0f * u * t * cx + t * t * x2;
        ys[i] = u * u * y0 + 2.0f * u * t * cy + t * t * y2;
    }
    return n;
}

VSTGUI::CRect cordSampleBounds(const float* xs, const float* ys, int n, float margin) {
    if (n <= 0) return VSTGUI::CRect();
    float left = xs[0], top = ys[0], right = xs[0], bottom = ys[0];
    for (int i = 1; i < n; ++i) {
        left = std::min(left, xs[i]);
        top = std::min(top, ys[i]);
        right = std::max(right, xs[i]);
        bottom = std::max(bottom, ys[i]);
    }
    return VSTGUI::CRect(left - margin, top - margin, right + margin, bottom + margin);
}
