/*
 * Multiplies a signal by a gain signal, sample by sample. A missing input gives silence, and a
 * missing output means nothing is written.
 */
#include "tarvon2/dsp/modules/Amp.h"

Amp::Amp() = default;
Amp::~Amp() = default;

void Amp::blockProcess(long n) {
    float* out = outputs[kOutProduct];
    if (!out) return;
    const float* a = inputs[kInSignal];
    const float* b = inputs[kInGain];
    if (!a || !b) {
        for (long i = 0; i < n; ++i) out[i] = 0.0f;
        return;
    }
    for (long i = 0; i < n; ++i) out[i] = a[i] * b[i];
}
