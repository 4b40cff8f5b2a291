#include "tarvon2/dsp/modules/ParameterSmoother.h"

#include "tarvon2/dsp/base/ConstantSmoothers.h"

ParameterSmoother::ParameterSmoother() = default;

ParameterSmoother::~ParameterSmoother() = default;

void ParameterSmoother::setParameters(float* out0, float target0, float coeff0,
                                      float* out1, float target1, float coeff1,
                                      float* out2, float target2, float coeff2,
                                      float* out3, float target3, float coeff3) {
    channels[0].out = out0; channels[0].target = target0; channels[0].coeff = coeff0;
    channels[1].out = out1; channels[1].target = target1; channels[1].coeff = coeff1;
    channels[2].out = out2; channels[2].target = target2; channels[2].coeff = coeff2;
    channels[3].out = out3; channels[3].target = target3; channels[3].coeff = coeff3;
}

float ParameterSmoother::getValue(int channel) const {
    return (channel >= 0 && channel < kChannels) ? channels[channel].smoother.GetValue() : 0.0f;
}

void ParameterSmoother::jumpToTargets() {
    for (Channel& c : channels) c.smoother.Load(c.target);
}

void ParameterSmoother::blockProcess(long n) {
    // The channels in locals while the loop runs: the output stores could
    // otherwise alias them and force every step through memory.
    float* out[kChannels];
    float target[kChannels], coeff[kChannels];
    TIntegrator<float> smoother[kChannels];
    for (int c = 0; c < kChannels; ++c) {
        out[c] = channels[c].out;
        target[c] = channels[c].target;
        coeff[c] = channels[c].coeff;
        smoother[c] = channels[c].smoother;
    }
    for (long i = 0; i < n; ++i)
        for (int c = 0; c < kChannels; ++c)
            if (out[c]) out[c][i] = smoother[c].QIntegrate(target[c], coeff[c]);
    for (int c = 0; c < kChannels; ++c) channels[c].smoother = smoother[c];
}

void ParameterSmoother::blockProcessGroup(ParameterSmoother* const* smoothers, int count, long n) {
    // Four channels to a register.
    using Smoothers = dsp::ConstantSmoothers<float, 4, kMaxGroup>;
    static_assert(Smoothers::kMaxSmoothers == kMaxGroup * kChannels, "a lane for every channel");
    if (count > kMaxGroup) {
        blockProcessGroup(smoothers, kMaxGroup, n);
        blockProcessGroup(smoothers + kMaxGroup, count - kMaxGroup, n);
        return;
    }
    // Every channel with a buffer takes a lane, in order, so a buffer two
    // channels share ends with the later channel's value.
    Smoothers set;
    for (int s = 0; s < count; ++s)
        for (Channel& c : smoothers[s]->channels)
            if (c.out) set.add(c.smoother, c.target, c.coeff, c.out);
    set.run(n);
}
