#pragma once
// The voice's noise source: white noise through two one-pole low-passes
// whose coefficient is the colour (1 lets white noise through, smaller
// values darken it).
//
// A real instance draws from the C library's process-wide generator and
// reseeds it from the clock when constructed. Tests construct it with a
// seed instead, which gives it a private generator of the same range.

#include <cstdint>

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
    int nextRandom();   // 0 .. 2^31 - 1

    float color;
    TIntegrator<double> lowpass1;
    TIntegrator<double> lowpass2;
    float step;
    float inverseScale;
    bool ownGenerator;
    std::uint32_t generatorState;
};
