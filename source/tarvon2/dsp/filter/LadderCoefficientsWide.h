#pragma once
// The coefficient pass for eight samples or eight lanes at a time, written
// once over an eight-double type V (EightDoublesAvx2.h, EightDoublesAvx512.h)
// for the copies of the lane kernel built for those instruction sets alone:
// include it only from such files (names ending in Avx2.cpp or Avx512.cpp).
// Everything here has internal linkage, so no copy compiled for them reaches
// the plain code. The same clamps, reads and roundings as the plain pass
// (LadderLanesKernel.h), slot by slot.

#include <immintrin.h>

#include "tarvon2/dsp/filter/FilterCurves.h"
#include "tarvon2/dsp/tables/LookupTables.h"

namespace ladder {
namespace {

// interpolate() at eight positions, which the compiler would not take apart
// into lanes itself. Where the eight read (the lower entries, the
// fractions) is worked out once for tables of one length and scale.
template <class V>
struct Positions8 {
    alignas(32) int at[8];
    typename V::D frac;
    typename V::D rest;   // 1 - frac
};

template <class V>
[[gnu::always_inline]] inline Positions8<V> positions8(__m256 x, int size, int entries) {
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
    Positions8<V> p;
    _mm256_store_si256(reinterpret_cast<__m256i*>(p.at), i);
    p.frac = V::widen(frac);
    p.rest = V::sub(V::set1(1.0), p.frac);
    return p;
}

// (1 - frac) t0 + frac t1 from the neighbours of the eight positions (lanes
// 0..3 and 4..7 in two halves each), rounded to float (as doubles). frac x
// t1 is exact.
template <class V>
[[gnu::always_inline]] inline typename V::D blend8(const Positions8<V>& p, const __m128 t0[2], const __m128 t1[2]) {
    return V::rounded(V::mulAddExact(p.frac, V::widen(t1[0], t1[1]), V::mul(p.rest, V::widen(t0[0], t0[1]))));
}

// interpolate() of one table at eight positions, as blend8 gives it.
template <class V>
[[gnu::always_inline]] inline typename V::D read8(const Positions8<V>& p, const float* table) {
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
    return blend8(p, t0, t1);
}

// Both ladder curves at eight positions from their entry-by-entry table
// (tarvon_curvepairs): one read of four per lane.
template <class V>
[[gnu::always_inline]] inline void readCurves8(const Positions8<V>& p, typename V::D* feedback, typename V::D* output) {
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
    *feedback = blend8(p, t0f, t1f);
    *output = blend8(p, t0o, t1o);
}

// The pass for eight cutoff voltages and resonances k: the stage
// coefficient g (as floats and as doubles), the feedback gain and the
// output gain.
template <class V>
struct Coefficients8 {
    __m256 g;
    typename V::D gd;
    __m256 feedbackGain;
    __m256 outputGain;
};

template <class V>
[[gnu::always_inline]] inline Coefficients8<V> coefficients8(__m256 cutoff, __m256 k) {
    const typename V::D a = read8(positions8<V>(cutoff, antilogtabsize, kAntilogTabEntries), antilogtab);
    Coefficients8<V> c;
    c.gd = V::rounded(V::mul(V::set1(1.4), a), &c.g);
    // Both curves share their length and scale: one set of positions.
    typename V::D fb, amp;
    readCurves8(positions8<V>(c.g, tarvon_septabsize, kFilterCurveEntries), &fb, &amp);
    const typename V::D kd = V::widen(k);
    const typename V::D rest = V::sub(V::set1(1.0), kd);
    c.feedbackGain = V::narrow(V::mulAddExact(V::mul(V::set1(4.0), fb), kd, rest));           // exact product
    c.outputGain = V::narrow(V::mulAddExact(amp, kd, V::mul(rest, V::set1(1.2))));           // exact product
    return c;
}

}  // namespace
}  // namespace ladder
