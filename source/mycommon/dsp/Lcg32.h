#pragma once
// The 32-bit linear congruential generator behind the sample-and-hold noise,
// the voices' noise source and the sample-pack scrambler. The scrambler
// needs these constants: packs written by one build are read by another.
#include <cstdint>

struct Lcg32 {
    static constexpr std::uint32_t kMultiplier = 1664525u;
    static constexpr std::uint32_t kIncrement = 1013904223u;
    static constexpr std::uint32_t kSeed = 0x2545F491u;

    std::uint32_t state = kSeed;

    std::uint32_t next() {
        state = state * kMultiplier + kIncrement;   // wraps modulo 2^32
        return state;
    }
};
