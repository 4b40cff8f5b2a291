// The AVX2 copy of the half-band decimator's sums (built with -mavx2 -mfma
// -ffp-contract=off): four results at a time where the plain copy takes
// two, every sum in the same order.
#include "mycommon/dsp/FIRfilter.h"
#include "mycommon/dsp/HalfBandSums.h"

[[gnu::flatten]] void halfBandSumsAvx2(const double* __restrict odd, const double* __restrict even,
                                      double* __restrict acc) {
    halfband::sums(odd, even, acc);
}
