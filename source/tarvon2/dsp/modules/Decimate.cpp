#include "tarvon2/dsp/modules/Decimate.h"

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
    for (long k = 0; k < pairs; ++k) {
        filter.Process33(in[2 * k]);   // the in-between result is dropped
        out[k] = 2.0f * static_cast<float>(filter.Process33(in[2 * k + 1]));
    }
}
