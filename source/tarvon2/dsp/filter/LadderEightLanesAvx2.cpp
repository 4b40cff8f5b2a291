// The eight-lane ladder kernel (LadderEightLanes.h) in AVX2 registers,
// four doubles to a register (built with -mavx2 -mfma -ffp-contract=off);
// the AVX2 copy runs it only where the processor has AVX2.
#include "tarvon2/dsp/filter/EightDoublesAvx2.h"
#include "tarvon2/dsp/filter/LadderEightLanes.h"

namespace ladder {

bool stepEightLanesAvx2(int mode, LadderLanes& lanes, long n) { return stepEightLanes<EightDoublesAvx2>(mode, lanes, n); }

}  // namespace ladder
