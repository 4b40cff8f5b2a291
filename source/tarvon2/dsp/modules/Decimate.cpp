/*
 * Filters the oversampled block through the half-band filter and keeps every second result, scaled
 * by 2.
 */
#include "tarvon2/dsp/modules/Decimate.h"

#include "tarvon2/dsp/base/CpuDispatch.h"

Decimate::Decimate() = default;
Decimate::~Decimate() = default;

void Decimate::blockProcess(long n) {
    const float* in = inputs[kInOversampled];
    float* out = outputs[kOutDecimated];
    if (!out || n < 2) return;
    const long pairs = n / 2;
    if (!in) {
        for (long k = 0; k < pairs; ++k) out[k] = 0.0f;
        return;
    }
    // The AVX2 half-band sums are passed only where the processor has AVX2.
    filter.Decimate33(in, pairs, out, 2.0f, dsp::useAvx2Kernels() ? halfBandSumsAvx2 : halfBandSumsPlain);
}
