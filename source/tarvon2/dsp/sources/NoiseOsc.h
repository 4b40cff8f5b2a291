#pragma once
// The voice's noise source: white noise through two one-pole low-passes
// whose coefficient is the colour (1 lets white noise through, smaller
// values darken it).
//
// Each source draws from a generator of its own, uniform over 0 .. 2^31 - 1
// as the C library's rand() is, but without its process-wide lock: the
// audio thread never waits on the editor's pattern randomiser. A real
// instance seeds it from the clock, mixed with where the source lives so
// that the voices of one instance get different noise; tests give a seed.

#include <cstdint>

#include "mycommon/dsp/Lcg32.h"
#include "tarvon2/dsp/base/IOModule.h"
#include "tarvon2/dsp/base/TIntegrator.h"

class NoiseOsc : public IOModule {
public:
    enum InputId { kColorInput = 0 };     // optional: k = cv x 0.5 + colour, clamped to 0..1
    enum OutputId { kNoiseOutput = 0 };

    NoiseOsc();
    explicit NoiseOsc(std::uint32_t seed);
    ~NoiseOsc() override;

    void blockProcess(long n) override;

    void setColor(float c);
    float getColor() const { return color; }

private:
    int nextRandom() { return static_cast<int>(generator.next() >> 1); }   // 0 .. 2^31 - 1

    float color;
    TIntegrator<double> lowpass1;
    TIntegrator<double> lowpass2;
    float step;
    float inverseScale;
    Lcg32 generator;
};
