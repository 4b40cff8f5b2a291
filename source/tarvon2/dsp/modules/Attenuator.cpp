#include "tarvon2/dsp/modules/Attenuator.h"

#include <cmath>

#include "tarvon2/dsp/base/DspMath.h"

Attenuator::Attenuator() : gain(0.75f), bias(0.5f), lag(0.0f), mode(kModeBias) {}

Attenuator::~Attenuator() = default;

void Attenuator::blockProcess(long n) {
    // Lag time exp(-8 + 12 lag) seconds: 0.335 ms at 0, 54.6 s at 1.
    const double lagSeconds = std::exp(-8.0 * (1.0 - static_cast<double>(lag)) + 4.0 * static_cast<double>(lag));
    const float c = dsp::time_to_coef(lagSeconds, sampleRate());

    float* const outs[4] = {outputs[kOutEighth], outputs[kOutHalf], outputs[kOutGain], outputs[kOutBiasOrLag]};
    const float* in = inputs[kInSignal];
    if (!in) {
        for (float* o : outs)
            if (o)
                for (long i = 0; i < n; ++i) o[i] = 0.0f;
        return;
    }
    for (long i = 0; i < n; ++i) {
        const float x = in[i];
        if (outs[kOutEighth]) outs[kOutEighth][i] = x * 0.125f;
        if (outs[kOutHalf]) outs[kOutHalf][i] = x * 0.5f;
        if (outs[kOutGain]) outs[kOutGain][i] = gain * x;
        float y;
        if (mode == kModeBias) {
            // Below a bias of 0.5 the input is shifted down and doubled,
            // from 0.5 on it is halved and lifted: output 3 jumps at 0.5.
            y = bias < 0.5f ? (x - (0.5f - bias)) * 2.0f : bias + x * 0.5f;
        } else {
            y = lagSmoother.QIntegrate(x, c);
        }
        if (outs[kOutBiasOrLag]) outs[kOutBiasOrLag][i] = y;
    }
}
