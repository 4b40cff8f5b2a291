#pragma once
// Eight doubles as one AVX-512 register: the operations the wide ladder
// kernels (LadderCoefficientsWide.h, LadderEightLanes.h) are written in,
// with AVX-512F alone. Include only from files built for AVX-512 (names
// ending in Avx512.cpp); everything here has internal linkage.

#include <immintrin.h>

#include <cstdint>

namespace ladder {
namespace {

struct EightDoublesAvx512 {
    using D = __m512d;

    // The conversions with every slot selected: the same instruction as
    // the plain intrinsics, without their undefined source register, which
    // GCC 12 warns about at -O3.
    [[gnu::always_inline]] static D cvt(__m256 f) { return _mm512_maskz_cvtps_pd(0xFF, f); }
    [[gnu::always_inline]] static __m256 cvt(D d) { return _mm512_maskz_cvtpd_ps(0xFF, d); }

    [[gnu::always_inline]] static D set1(double x) { return _mm512_set1_pd(x); }
    [[gnu::always_inline]] static D add(D a, D b) { return _mm512_add_pd(a, b); }
    [[gnu::always_inline]] static D sub(D a, D b) { return _mm512_sub_pd(a, b); }
    [[gnu::always_inline]] static D mul(D a, D b) { return _mm512_mul_pd(a, b); }
    [[gnu::always_inline]] static D div(D a, D b) { return _mm512_div_pd(a, b); }
    // a x b + c, only where the product a x b is exact (CpuDispatch.h).
    [[gnu::always_inline]] static D mulAddExact(D a, D b, D c) { return _mm512_fmadd_pd(a, b, c); }
    [[gnu::always_inline]] static D negate(D a) {
        return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(a), _mm512_set1_epi64(INT64_MIN)));
    }

    [[gnu::always_inline]] static D widen(__m256 f) { return cvt(f); }
    [[gnu::always_inline]] static D widen(__m128 lo, __m128 hi) {
        return cvt(_mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1));
    }
    [[gnu::always_inline]] static __m256 narrow(D d) { return cvt(d); }
    // d rounded to float: as doubles, and as floats into *f.
    [[gnu::always_inline]] static D rounded(D d, __m256* f) {
        *f = cvt(d);
        return cvt(*f);
    }
    [[gnu::always_inline]] static D rounded(D d) { return cvt(cvt(d)); }
};

}  // namespace
}  // namespace ladder
