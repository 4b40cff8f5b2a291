/*
 * Chooses which copy of the lane kernel and of the coefficient pass runs. Literal stages always
 * take the plain copy; otherwise AVX-512 is tried before AVX2, and AVX2 before plain.
 */
#include "tarvon2/dsp/filter/LadderLanes.h"

#include "tarvon2/dsp/base/CpuDispatch.h"
#include "tarvon2/dsp/filter/LadderLanesKernel.h"

namespace ladder {

void runLanesPlain(int mode, LadderLanes& lanes, long n) {
    // Each lane's coefficient pass fills its buffers for the whole block before any step reads
    // them.
    if (lanes.coefficientsInLoop)
        for (int l = 0; l < lanes.count; ++l) coefficientPass(lanes.pass[l], 0, n);
    if (lanes.literalStages)
        stepAnyMode<true>(mode, lanes, n);
    else
        stepAnyMode<false>(mode, lanes, n);
}

void runLanesAvx512(int mode, LadderLanes& lanes, long n) {
    // False means nothing ran (a lane count outside five to eight), so the AVX2 copy takes the
    // whole block.
    if (!stepEightLanesAvx512(mode, lanes, n)) runLanesAvx2(mode, lanes, n);
}

void runLanes(int mode, LadderLanes& lanes, long n) {
    if (lanes.literalStages || !dsp::useAvx2Kernels())
        runLanesPlain(mode, lanes, n);
    else if (dsp::useAvx512Kernels())
        runLanesAvx512(mode, lanes, n);
    else
        runLanesAvx2(mode, lanes, n);
}

void coefficientsPlain(const LadderCoefficients& c, long n) { coefficientPass(c, 0, n); }

void coefficients(const LadderCoefficients& c, long n) {
    if (dsp::useAvx2Kernels())
        coefficientsAvx2(c, n);
    else
        coefficientsPlain(c, n);
}

}  // namespace ladder
