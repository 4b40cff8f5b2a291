/*
 * Writes the input negated, or in unipolar mode 1 minus it clamped to 0..1, so 0.3 gives 0.7 and
 * 1.5 gives 0.
 */
#include "tarvon2/dsp/modules/Inverter.h"

Inverter::Inverter() : mode(kModeNegate) {}

Inverter::~Inverter() = default;

void Inverter::blockProcess(long n) {
    float* out = outputs[kOutInverted];
    if (!out) return;
    const float* in = inputs[kInSignal];
    if (!in) {
        for (long i = 0; i < n; ++i) out[i] = 0.0f;
        return;
    }
    if (mode == kModeNegate) {
        for (long i = 0; i < n; ++i) out[i] = -in[i];
        return;
    }
    for (long i = 0; i < n; ++i) {
        float y = 1.0f - in[i];
        if (y > 1.0f) y = 1.0f;
        if (y < 0.0f) y = 0.0f;
        out[i] = y;
    }
}
