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
        const __m256 a = _mm256_i32gather_ps(band, ia, 4);
        const __m256 b = _mm256_i32gather_ps(band, ib, 4);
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
