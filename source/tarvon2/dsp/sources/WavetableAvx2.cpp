// The AVX2 copy of the wavetable's block read (built with -mavx2 -mfma
// -ffp-contract=off); Wavetable.cpp runs it only where the processor has
// AVX2. Eight phases at a time: the same float and double operations as
// the plain read, in the same order, with the two table entries gathered.
#include <immintrin.h>

#include "tarvon2/dsp/sources/Wavetable.h"

// Only intrinsics here: a header's inline helper compiled for AVX2 could be
// the copy the linker hands to the plain code. The caller reads the tail.
long Wavetable::fetchBandAvx2(const float* band, int len, const float* phases, float* out, long n) {
    const __m256 lenF = _mm256_set1_ps(static_cast<float>(len));
    const __m256i lenI = _mm256_set1_epi32(len);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i lastI = _mm256_set1_epi32(len - 1);
    const __m256 zero = _mm256_setzero_ps();
    const __m256d oneD = _mm256_set1_pd(1.0);
    long i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256 pos = _mm256_mul_ps(lenF, _mm256_loadu_ps(phases + i));
        pos = _mm256_and_ps(pos, _mm256_cmp_ps(pos, zero, _CMP_GE_OQ));          // below 0 and NaN: 0
        pos = _mm256_blendv_ps(pos, lenF, _mm256_cmp_ps(pos, lenF, _CMP_GT_OQ));  // past the band: len
        const __m256i at = _mm256_cvttps_epi32(pos);
        const __m256 frac = _mm256_sub_ps(pos, _mm256_cvtepi32_ps(at));
        // Entries i % len and (i + 1) % len, i lying in 0..len.
        const __m256i ia = _mm256_blendv_epi8(_mm256_sub_epi32(at, lenI), at, _mm256_cmpgt_epi32(lenI, at));
        __m256i ib = _mm256_add_epi32(at, one);
        ib = _mm256_blendv_epi8(_mm256_sub_epi32(ib, lenI), ib, _mm256_cmpgt_epi32(lenI, ib));
        ib = _mm256_blendv_epi8(_mm256_sub_epi32(ib, lenI), ib, _mm256_cmpgt_epi32(lenI, ib));
        __m256 a, b;
        if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(ia, lastI))) == 0) {
            // No read wraps round the band's end: each pair of neighbours
            // in one load, and the eight pairs taken apart into a and b.
            alignas(32) int at[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(at), ia);
            __m128 pairs[4];
            for (int l = 0; l < 4; ++l) {
                const __m128d lo = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(band + at[l])));
                pairs[l] = _mm_castpd_ps(_mm_loadh_pd(lo, reinterpret_cast<const double*>(band + at[l + 4])));
            }
            // pairs[l]: a_l, b_l, a_(l+4), b_(l+4)
            const __m128 ab01 = _mm_shuffle_ps(pairs[0], pairs[1], _MM_SHUFFLE(1, 0, 1, 0));
            const __m128 ab23 = _mm_shuffle_ps(pairs[2], pairs[3], _MM_SHUFFLE(1, 0, 1, 0));
            const __m128 ab45 = _mm_shuffle_ps(pairs[0], pairs[1], _MM_SHUFFLE(3, 2, 3, 2));
            const __m128 ab67 = _mm_shuffle_ps(pairs[2], pairs[3], _MM_SHUFFLE(3, 2, 3, 2));
            a = _mm256_set_m128(_mm_shuffle_ps(ab45, ab67, _MM_SHUFFLE(2, 0, 2, 0)),
                                _mm_shuffle_ps(ab01, ab23, _MM_SHUFFLE(2, 0, 2, 0)));
            b = _mm256_set_m128(_mm_shuffle_ps(ab45, ab67, _MM_SHUFFLE(3, 1, 3, 1)),
                                _mm_shuffle_ps(ab01, ab23, _MM_SHUFFLE(3, 1, 3, 1)));
        } else {
            a = _mm256_i32gather_ps(band, ia, 4);
            b = _mm256_i32gather_ps(band, ib, 4);
        }
        // (1 - frac) a + frac b in double, without fusing.
        const __m256d fLo = _mm256_cvtps_pd(_mm256_castps256_ps128(frac));
        const __m256d fHi = _mm256_cvtps_pd(_mm256_extractf128_ps(frac, 1));
        const __m256d aLo = _mm256_cvtps_pd(_mm256_castps256_ps128(a));
        const __m256d aHi = _mm256_cvtps_pd(_mm256_extractf128_ps(a, 1));
        const __m256d bLo = _mm256_cvtps_pd(_mm256_castps256_ps128(b));
        const __m256d bHi = _mm256_cvtps_pd(_mm256_extractf128_ps(b, 1));
        const __m256d rLo = _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(oneD, fLo), aLo), _mm256_mul_pd(fLo, bLo));
        const __m256d rHi = _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(oneD, fHi), aHi), _mm256_mul_pd(fHi, bHi));
        const __m256 r = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(rLo)), _mm256_cvtpd_ps(rHi), 1);
        _mm256_storeu_ps(out + i, r);
    }
    return i;
}
