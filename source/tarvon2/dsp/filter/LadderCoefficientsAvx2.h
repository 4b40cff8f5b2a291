#pragma once
// The coefficient pass for eight samples or eight lanes at a time in AVX2
// registers, for the AVX2 copies of the lane kernel alone: include it only
// from files built for AVX2 (names ending in Avx2.cpp). Everything here has
// internal linkage, so no copy compiled for AVX2 reaches the plain code.
// The same clamps, reads and roundings as the plain pass
// (LadderLanesKernel.h), slot by slot.

#include <immintrin.h>

#include "tarvon2/dsp/filter/FilterCurves.h"
#include "tarvon2/dsp/tables/LookupTables.h"

namespace ladder {
namespace {

// Four doubles from each half of eight floats.
inline __m256d lowHalf(__m256 v) { return _mm256_cvtps_pd(_mm256_castps256_ps128(v)); }
inline __m256d highHalf(__m256 v) { return _mm256_cvtps_pd(_mm256_extractf128_ps(v, 1)); }
inline __m256 toFloats(__m256d lo, __m256d hi) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(lo)), _mm256_cvtpd_ps(hi), 1);
}

// interpolate() for eight positions, which the compiler would not take
// apart into lanes itself: the same clamps, reads and roundings, lane by
// lane. Where the eight read (the lower entries, the fractions) is worked
// out once for tables of one length and scale.
struct Positions8 {
    alignas(32) int at[8];
    __m256d frac[2];   // lanes 0..3, 4..7
    __m256d rest[2];   // 1 - frac
};

[[gnu::always_inline]] inline Positions8 positions8(__m256 x, int size, int entries) {
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 last = _mm256_set1_ps(static_cast<float>(entries - 1));
    const __m256 pos = _mm256_mul_ps(_mm256_set1_ps(static_cast<float>(size)), x);
    const __m256 low = _mm256_cmp_ps(pos, _mm256_set1_ps(-1.0f), _CMP_NGT_UQ);           // also NaN
    const __m256 high = _mm256_andnot_ps(low, _mm256_cmp_ps(pos, last, _CMP_NLT_UQ));
    __m256 at = _mm256_blendv_ps(pos, _mm256_setzero_ps(), low);
    at = _mm256_blendv_ps(at, _mm256_sub_ps(last, one), high);
    const __m256i i = _mm256_cvttps_epi32(at);                                            // toward zero
    __m256 frac = _mm256_sub_ps(at, _mm256_cvtepi32_ps(i));
    frac = _mm256_blendv_ps(frac, one, high);
    Positions8 p;
    _mm256_store_si256(reinterpret_cast<__m256i*>(p.at), i);
    const __m256d ones = _mm256_set1_pd(1.0);
    p.frac[0] = lowHalf(frac);
    p.frac[1] = highHalf(frac);
    p.rest[0] = _mm256_sub_pd(ones, p.frac[0]);
    p.rest[1] = _mm256_sub_pd(ones, p.frac[1]);
    return p;
}

// A double rounded to float and widened again, four at a time: what a
// float store and load give, without leaving the doubles.
[[gnu::always_inline]] inline __m256d asFloat(__m256d x) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(x)); }

// (1 - frac) t0 + frac t1 for lanes 0..3 and 4..7 from their neighbours,
// rounded to float (as doubles). frac x t1 is exact.
[[gnu::always_inline]] inline void blend8(const Positions8& p, const __m128 t0[2], const __m128 t1[2], __m256d out[2]) {
    for (int h = 0; h < 2; ++h)
        out[h] = asFloat(_mm256_fmadd_pd(p.frac[h], _mm256_cvtps_pd(t1[h]), _mm256_mul_pd(p.rest[h], _mm256_cvtps_pd(t0[h]))));
}

// interpolate() of one table at eight positions, as blend8 gives it.
[[gnu::always_inline]] inline void read8(const Positions8& p, const float* table, __m256d out[2]) {
    // Eight pairs of neighbours read one by one: faster than two gathers
    // on processors whose gathers are slow, and no slower elsewhere.
    __m128 pairs[4];
    for (int l = 0; l < 4; ++l) {
        const __m128d lo = _mm_castps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(table + p.at[l]))));
        pairs[l] = _mm_castpd_ps(_mm_loadh_pd(lo, reinterpret_cast<const double*>(table + p.at[l + 4])));
    }
    // pairs[l]: t[i_l], t[i_l + 1], t[i_(l+4)], t[i_(l+4) + 1]
    const __m128 a01 = _mm_shuffle_ps(pairs[0], pairs[1], _MM_SHUFFLE(1, 0, 1, 0));
    const __m128 a23 = _mm_shuffle_ps(pairs[2], pairs[3], _MM_SHUFFLE(1, 0, 1, 0));
    const __m128 b01 = _mm_shuffle_ps(pairs[0], pairs[1], _MM_SHUFFLE(3, 2, 3, 2));
    const __m128 b23 = _mm_shuffle_ps(pairs[2], pairs[3], _MM_SHUFFLE(3, 2, 3, 2));
    const __m128 t0[2] = {_mm_shuffle_ps(a01, a23, _MM_SHUFFLE(2, 0, 2, 0)), _mm_shuffle_ps(b01, b23, _MM_SHUFFLE(2, 0, 2, 0))};
    const __m128 t1[2] = {_mm_shuffle_ps(a01, a23, _MM_SHUFFLE(3, 1, 3, 1)), _mm_shuffle_ps(b01, b23, _MM_SHUFFLE(3, 1, 3, 1))};
    blend8(p, t0, t1, out);
}

// Both ladder curves at eight positions from their entry-by-entry table
// (tarvon_curvepairs): one read of four per lane.
[[gnu::always_inline]] inline void readCurves8(const Positions8& p, __m256d feedback[2], __m256d output[2]) {
    __m128 t0f[2], t1f[2], t0o[2], t1o[2];
    for (int h = 0; h < 2; ++h) {
        __m128 q[4];   // lane 4h + l: feedback, output at i, then at i + 1
        for (int l = 0; l < 4; ++l) q[l] = _mm_loadu_ps(tarvon_curvepairs + 2 * p.at[4 * h + l]);
        const __m128 a = _mm_unpacklo_ps(q[0], q[1]), b = _mm_unpackhi_ps(q[0], q[1]);
        const __m128 c = _mm_unpacklo_ps(q[2], q[3]), d = _mm_unpackhi_ps(q[2], q[3]);
        t0f[h] = _mm_movelh_ps(a, c);
        t0o[h] = _mm_movehl_ps(c, a);
        t1f[h] = _mm_movelh_ps(b, d);
        t1o[h] = _mm_movehl_ps(d, b);
    }
    blend8(p, t0f, t1f, feedback);
    blend8(p, t0o, t1o, output);
}

// The pass for eight cutoff voltages and resonances k: the stage
// coefficient g (as floats and as doubles, lanes 0..3 and 4..7), the
// feedback gain and the output gain.
struct Coefficients8 {
    __m256 g;
    __m256d gd[2];
    __m256 feedbackGain;
    __m256 outputGain;
};

[[gnu::always_inline]] inline Coefficients8 coefficients8(__m256 cutoff, __m256 k) {
    const __m256d ones = _mm256_set1_pd(1.0), four = _mm256_set1_pd(4.0);
    const __m256d factor = _mm256_set1_pd(1.4), floor = _mm256_set1_pd(1.2);
    __m256d a[2];
    read8(positions8(cutoff, antilogtabsize, kAntilogTabEntries), antilogtab, a);
    Coefficients8 c;
    const __m128 g[2] = {_mm256_cvtpd_ps(_mm256_mul_pd(factor, a[0])), _mm256_cvtpd_ps(_mm256_mul_pd(factor, a[1]))};
    c.g = _mm256_insertf128_ps(_mm256_castps128_ps256(g[0]), g[1], 1);
    c.gd[0] = _mm256_cvtps_pd(g[0]);
    c.gd[1] = _mm256_cvtps_pd(g[1]);
    // Both curves share their length and scale: one set of positions.
    __m256d fbd[2], ampd[2];
    readCurves8(positions8(c.g, tarvon_septabsize, kFilterCurveEntries), fbd, ampd);
    const __m256d kd[2] = {lowHalf(k), highHalf(k)};
    __m256d fbOut[2], ampOut[2];
    for (int h = 0; h < 2; ++h) {
        const __m256d rest = _mm256_sub_pd(ones, kd[h]);
        fbOut[h] = _mm256_fmadd_pd(_mm256_mul_pd(four, fbd[h]), kd[h], rest);     // exact product
        ampOut[h] = _mm256_fmadd_pd(ampd[h], kd[h], _mm256_mul_pd(rest, floor));   // exact product
    }
    c.feedbackGain = toFloats(fbOut[0], fbOut[1]);
    c.outputGain = toFloats(ampOut[0], ampOut[1]);
    return c;
}

}  // namespace
}  // namespace ladder
