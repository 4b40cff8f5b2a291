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
// target has shrunk to a tenth. A time shorter than a few samples gives at
// most 1 (the target at once): above 1 the step would overshoot, above 2
// it would grow without bound.
inline float time_to_coef(double seconds, double sampleRate) {
    const double c = kLn10 / (seconds * sampleRate);
    if (!(c < 1.0)) return 1.0f;   // zero time and NaN too
    return c > 0.0 ? static_cast<float>(c) : 0.0f;
}

}  // namespace dsp

// Linear lookup at position x * size in a table of `entries` floats (the
// scale and the table length differ: antilogtab holds twice its scale).
// Positions between -1 and 0 extrapolate below entry 0, as the ladder's
// curves expect; positions of -1 or less (and NaN) read entry 0; positions
// at or past the last entry (and +inf) read the last entry, so no value of
// x can index outside the table.
// The lookup in two halves: where it reads (the lower entry and the
// fraction towards the next), and the read itself, so tables of one length
// and scale can share the first half.
struct InterpPoint {
    int i;
    float frac;
};

inline InterpPoint interpPoint(float x, int size, int entries) {
    const float pos = static_cast<float>(size) * x;
    const int last = entries - 1;
    if (!(pos > -1.0f)) return {0, 0.0f};
    if (!(pos < static_cast<float>(last))) return {last - 1, 1.0f};
    const int i = static_cast<int>(pos);   // toward zero: -1 < pos < 0 gives 0
    return {i, pos - static_cast<float>(i)};
}

inline float interpAt(const InterpPoint& p, const float* table) {
    return static_cast<float>((1.0 - p.frac) * table[p.i] + static_cast<double>(p.frac) * table[p.i + 1]);
}

inline float interp1(float x, const float* table, int size, int entries) {
    return interpAt(interpPoint(x, size, entries), table);
}

// The usual call on a fixed table: its length comes from the array type.
template <int N>
inline float interp1(float x, const float (&table)[N], int size) {
    static_assert(N >= 2, "interpolation needs two entries");
    return interp1(x, table, size, N);
}
