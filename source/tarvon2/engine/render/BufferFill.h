#pragma once
// Whole-buffer fills the render loop uses between its stages.
#include <cstring>

namespace render {

inline void fill(float* p, long n, float v) {
    for (long i = 0; i < n; ++i) p[i] = v;
}
inline void zero(float* p, long n) { std::memset(p, 0, static_cast<size_t>(n) * sizeof(float)); }

// Every sample 0 (or -0); counted, so the loop takes several at a time.
inline bool allZero(const float* p, long n) {
    int nonZero = 0;
    for (long i = 0; i < n; ++i) nonZero += p[i] != 0.0f;
    return nonZero == 0;
}

}  // namespace render
