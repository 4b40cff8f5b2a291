#pragma once
// The instrument's echo: a ring of 65536 samples read at a fractional
// position with linear interpolation, a feedback path, and a delay time
// that glides toward each new setting so that turning it bends the echoes
// instead of clicking.

#include <memory>

#include "tarvon2/dsp/base/IOModule.h"

class DelayLine : public IOModule {
public:
    static constexpr int kRingLength = 65536;
    static constexpr int kRingMask = kRingLength - 1;
    static constexpr double kGlide = static_cast<double>(0.0005f);   // per sample: ~2000-sample time constant

    DelayLine();
    ~DelayLine() override;

    float Process(float x);          // one sample in, the echo out
    // A block of both channels' lines side by side, sample by sample the
    // left line and then the right, each as Process: every channel's
    // samples get amount x its echo added in place. Alone, each line's
    // steps wait on one another; side by side the two fill that waiting.
    static void processPair(DelayLine& left, DelayLine& right, float* leftIo, float* rightIo, float amount, long n);
    void setFeedback(float f) { feedback = f; }
    // Delay as a fraction of the ring, limited to 0..1; NaN keeps the present setting.
    void setFracDelay(double d);
    void clear();                    // silences the memory; position and glide stay
    float getMaxDelaySamples() const { return static_cast<float>(kRingLength); }

    double getReadOffset() const { return readOffset; }
    double getTargetOffset() const { return targetOffset; }

private:
    struct Run;

    std::unique_ptr<float[]> ring;
    float feedback;
    int writeIndex;
    double readOffset;
    double targetOffset;
};
