#include "tarvon2/dsp/sources/GNOISE.h"

namespace {
constexpr std::uint32_t kMultiplier = 1664525u;
constexpr std::uint32_t kIncrement = 1013904223u;
}  // namespace

GNOISE::GNOISE()
    : step(static_cast<float>(32767 / 3 + 1)),
      inverseScale(1.0f / 32767.0f),
      state(kInitialState) {}

float GNOISE::process() {
    state = state * kMultiplier + kIncrement;   // wraps modulo 2^32
    const float u = static_cast<float>(state) / 4294967296.0f;
    const float c = step * u;
    return (6.0f * c - 3.0f * (step - 1.0f)) * inverseScale;
}
