// The AVX2 copy of the lane kernel (built with -mavx2 -mfma
// -ffp-contract=off); LadderLanes.cpp runs it only where the processor has
// AVX2.
#include "tarvon2/dsp/filter/LadderLanes.h"

#include "tarvon2/dsp/filter/LadderLanesKernel.h"

namespace ladder {

// The reference form of the stages is for tests; only the plain copy has it.
void runLanesAvx2(int mode, LadderLanes& lanes, long n) { stepAnyMode<false>(mode, lanes, n); }

}  // namespace ladder
