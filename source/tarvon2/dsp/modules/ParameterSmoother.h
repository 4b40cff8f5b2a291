#pragma once
// Writes four smoothed parameter values into four control buffers, one
// value per sample, so that parameter changes reach the modules without steps.

#include "tarvon2/dsp/base/IOModule.h"
#include "tarvon2/dsp/base/TIntegrator.h"

class ParameterSmoother : public IOModule {
public:
    static constexpr int kChannels = 4;

    ParameterSmoother();
    ~ParameterSmoother() override;

    // Buffer, target and coefficient of channels 0..3 in turn. Two channels
    // may share a buffer; the later channel's value remains.
    void setParameters(float* out0, float target0, float coeff0,
                       float* out1, float target1, float coeff1,
                       float* out2, float target2, float coeff2,
                       float* out3, float target3, float coeff3);

    float getValue(int channel) const;

    // Every channel's value := its target, without a glide: for a start,
    // where there is no earlier value to glide from.
    void jumpToTargets();

    // A channel that has not been given a buffer is not advanced and writes nothing.
    void blockProcess(long n) override;

    // blockProcess for several smoothers at once. Alone, a smoother waits
    // on every step of each channel in turn; in a group the channels of all
    // of them step side by side, each with exactly the values it would get
    // alone. Groups of more than kMaxGroup run in parts.
    static constexpr int kMaxGroup = 4;
    static void blockProcessGroup(ParameterSmoother* const* smoothers, int count, long n);

private:
    struct Channel {
        float* out = nullptr;
        float target = 0.0f;
        float coeff = 0.0f;
        TIntegrator<float> smoother;
    };
    Channel channels[kChannels];
};
