#pragma once
// Eight doubles as two AVX2 registers, lanes 0..3 and 4..7: the operations
// the wide ladder kernels (LadderCoefficientsWide.h, LadderEightLanes.h)
// are written in. Include only from files built for AVX2 (names ending in
// Avx2.cpp); everything here has internal linkage.

#include <immintrin.h>

namespace ladder {
namespace {

struct EightDoublesAvx2 {
    struct D {
        __m256d lo, hi;
    };

    [[gnu::always_inline]] static D set1(double x) { return {_mm256_set1_pd(x), _mm256_set1_pd(x)}; }
    [[gnu::always_inline]] static D add(D a, D b) { return {_mm256_add_pd(a.lo, b.lo), _mm256_add_pd(a.hi, b.hi)}; }
    [[gnu::always_inline]] static D sub(D a, D b) { return {_mm256_sub_pd(a.lo, b.lo), _mm256_sub_pd(a.hi, b.hi)}; }
    [[gnu::always_inline]] static D mul(D a, D b) { return {_mm256_mul_pd(a.lo, b.lo), _mm256_mul_pd(a.hi, b.hi)}; }
    [[gnu::always_inline]] static D div(D a, D b) { return {_mm256_div_pd(a.lo, b.lo), _mm256_div_pd(a.hi, b.hi)}; }
    // a x b + c, only where the product a x b is exact (CpuDispatch.h).
    [[gnu::always_inline]] static D mulAddExact(D a, D b, D c) {
        return {_mm256_fmadd_pd(a.lo, b.lo, c.lo), _mm256_fmadd_pd(a.hi, b.hi, c.hi)};
    }
    [[gnu::always_inline]] static D negate(D a) {
        const __m256d sign = _mm256_set1_pd(-0.0);
        return {_mm256_xor_pd(a.lo, sign), _mm256_xor_pd(a.hi, sign)};
    }

    [[gnu::always_inline]] static D widen(__m256 f) {
        return {_mm256_cvtps_pd(_mm256_castps256_ps128(f)), _mm256_cvtps_pd(_mm256_extractf128_ps(f, 1))};
    }
    [[gnu::always_inline]] static D widen(__m128 lo, __m128 hi) { return {_mm256_cvtps_pd(lo), _mm256_cvtps_pd(hi)}; }
    [[gnu::always_inline]] static __m256 narrow(D d) {
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(d.lo)), _mm256_cvtpd_ps(d.hi), 1);
    }
    // d rounded to float: as doubles, and as floats into *f.
    [[gnu::always_inline]] static D rounded(D d, __m256* f) {
        const __m128 lo = _mm256_cvtpd_ps(d.lo), hi = _mm256_cvtpd_ps(d.hi);
        *f = _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1);
        return widen(lo, hi);
    }
    [[gnu::always_inline]] static D rounded(D d) { return widen(_mm256_cvtpd_ps(d.lo), _mm256_cvtpd_ps(d.hi)); }
};

}  // namespace
}  // namespace ladder
