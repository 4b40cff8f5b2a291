#include "tarvon2/dsp/filter/LadderLanes.h"

#include "tarvon2/dsp/base/CpuDispatch.h"
#include "tarvon2/dsp/filter/LadderLanesKernel.h"

namespace ladder {

void runLanesPlain(int mode, LadderLanes& lanes, long n) {
    if (lanes.coefficientsInLoop)
        for (int l = 0; l < lanes.count; ++l) coefficientPass(lanes.pass[l], 0, n);
    if (lanes.literalStages)
        stepAnyMode<true>(mode, lanes, n);
    else
        stepAnyMode<false>(mode, lanes, n);
}

void runLanes(int mode, LadderLanes& lanes, long n) {
    if (dsp::useAvx2Kernels() && !lanes.literalStages)
        runLanesAvx2(mode, lanes, n);
    else
        runLanesPlain(mode, lanes, n);
}

void coefficientsPlain(const LadderCoefficients& c, long n) { coefficientPass(c, 0, n); }

void coefficients(const LadderCoefficients& c, long n) {
    if (dsp::useAvx2Kernels())
        coefficientsAvx2(c, n);
    else
        coefficientsPlain(c, n);
}

}  // namespace ladder
