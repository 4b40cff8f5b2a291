// The AVX2 copy of the lane kernel (built with -mavx2 -mfma
// -ffp-contract=off); LadderLanes.cpp runs it only where the processor has
// AVX2.
#include "tarvon2/dsp/filter/LadderLanes.h"

#include <immintrin.h>

#include "tarvon2/dsp/filter/EightDoublesAvx2.h"
#include "tarvon2/dsp/filter/LadderCoefficientsWide.h"
#include "tarvon2/dsp/filter/LadderLanesKernel.h"

namespace ladder {

// The reference form of the stages is for tests; only the plain copy has it.
void runLanesAvx2(int mode, LadderLanes& lanes, long n) {
    if (stepEightLanesAvx2(mode, lanes, n)) return;
    if (lanes.coefficientsInLoop)
        for (int l = 0; l < lanes.count; ++l) coefficientsAvx2(lanes.pass[l], n);
    stepAnyMode<false>(mode, lanes, n);
}

void coefficientsAvx2(const LadderCoefficients& c, long n) {
    long i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 k = _mm256_loadu_ps(c.resonance + i);
        const Coefficients8<EightDoublesAvx2> e = coefficients8<EightDoublesAvx2>(_mm256_loadu_ps(c.cutoff + i), k);
        _mm256_storeu_ps(c.g + i, e.g);
        _mm256_storeu_ps(c.feedbackGain + i, e.feedbackGain);
        _mm256_storeu_ps(c.outputGain + i, e.outputGain);
        _mm256_storeu_ps(c.k + i, k);
    }
    coefficientPass(c, i, n);
}

}  // namespace ladder
