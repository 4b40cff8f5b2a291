#include "tarvon2/dsp/filter/LadderLanes.h"

#include "tarvon2/dsp/base/CpuDispatch.h"
#include "tarvon2/dsp/filter/LadderLanesKernel.h"

namespace ladder {

void runLanesPlain(int mode, LadderLanes& lanes, long n) { stepAnyMode(mode, lanes, n); }

void runLanes(int mode, LadderLanes& lanes, long n) {
    if (dsp::useAvx2Kernels())
        runLanesAvx2(mode, lanes, n);
    else
        runLanesPlain(mode, lanes, n);
}

}  // namespace ladder
