// The eight-lane ladder kernel (LadderEightLanes.h) with its doubles in
// one AVX-512 register (built with -mavx512f -mavx2 -mfma
// -ffp-contract=off); the AVX-512 copy runs it only where the processor
// and the system have AVX-512.
#include "tarvon2/dsp/filter/EightDoublesAvx512.h"
#include "tarvon2/dsp/filter/LadderEightLanes.h"

namespace ladder {

bool stepEightLanesAvx512(int mode, LadderLanes& lanes, long n) {
    return stepEightLanes<EightDoublesAvx512>(mode, lanes, n);
}

}  // namespace ladder
