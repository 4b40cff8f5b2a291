#pragma once
// Small uniform random source of the modulation generator's sample and
// hold: a 32-bit linear congruential generator with a fixed start, so
// every generator produces the same sequence.

#include <cstdint>

#include "mycommon/dsp/Lcg32.h"

class GNOISE {
public:
    static constexpr std::uint32_t kInitialState = Lcg32::kSeed;

    GNOISE();

    // Next value, about -1..1 (from -0.99997 up to just above 1.0001).
    float process();

    void seed(std::uint32_t s) { generator.state = s; }

private:
    float step;
    float inverseScale;
    Lcg32 generator;   // shared with the sample-pack scrambler
};
