#pragma once
// Small numerical helpers shared by every module. Control values reach the
// modules from cords, parameters and MIDI, so any float can arrive here:
// NaN and infinities must never become an out-of-range index or an
// undefined float-to-int conversion. All table indexing goes through
// safe_index / safe_trunc.

#include <cmath>
#include <cstdint>

namespace dsp {

constexpr double kLn10 = 2.30258509299405;

// Truncate toward zero, saturating to [lo, hi]; NaN maps to lo.
inline int safe_trunc(double x, int lo, int hi) {
    if (!(x >= static_cast<double>(lo))) return lo;   // also catches NaN
    if (x >= static_cast<double>(hi)) return hi;
    return static_cast<int>(x);
}

// Index into a table of `size` entries: truncated and clamped to 0..size-1.
inline int safe_index(double x, int size) { return safe_trunc(x, 0, size - 1); }

// Replace NaN/inf by a fallback and clamp to [lo, hi].
inline float sanitize(float x, float lo, float hi, float fallback = 0.0f) {
    if (!std::isfinite(x)) return fallback;
    return x < lo ? lo : (x > hi ? hi : x);
}

// One-pole coefficient for QIntegrate: after t seconds the distance to the
// target has shrunk to a tenth.
inline float time_to_coef(double seconds, double sampleRate) {
    return static_cast<float>(kLn10 / (seconds * sampleRate));
}

}  // namespace dsp

// Linear lookup at position x * size. The caller keeps x * size below the
// last entry's index (larger positions stay on the segment [size-1, size]);
// positions below zero read entry 0 (a position between
// -1 and 0 extrapolates below entry 0, as the ladder's curves expect).
inline float interp1(float x, const float* table, int size) {
    const float pos = static_cast<float>(size) * x;
    int i;
    float frac;
    if (!(pos > -1.0f)) {            // also NaN
        i = 0;
        frac = 0.0f;
    } else if (pos >= static_cast<float>(size)) {   // also +inf: stay on the last segment
        i = size - 1;
        frac = 1.0f;
    } else {
        i = static_cast<int>(pos);
        frac = pos - static_cast<float>(i);
        if (i < 0) { i = 0; frac = 0.0f; }
    }
    return static_cast<float>((1.0 - frac) * table[i] + static_cast<double>(frac) * table[i + 1]);
}
