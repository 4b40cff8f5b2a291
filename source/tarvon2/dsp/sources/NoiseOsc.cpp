/*
 * Produces colourable noise. Each sample draws a 31-bit uniform value and maps it to about -1..1.
 * It then passes through two cascaded one-pole filters whose coefficient is the colour, or the
 * colour shifted by the input. The seed comes from the constructor argument or from clockSeed.
 */
#include "tarvon2/dsp/sources/NoiseOsc.h"

#include <ctime>

#include "tarvon2/dsp/base/DspMath.h"

namespace {

// The clock and the source's address, spread over all 32 bits, so that
// sources made in the same second start far apart in the generator's cycle.
std::uint32_t clockSeed(const void* self) {
    // Each xor-shift and multiply mixes high bits into low ones before the low 32 bits are kept.
    std::uint64_t z = static_cast<std::uint64_t>(std::time(nullptr)) ^ reinterpret_cast<std::uintptr_t>(self);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

}  // namespace

NoiseOsc::NoiseOsc(std::uint32_t seed)
    : color(1.0f),
      step(static_cast<float>(32767 / 3 + 1)),
      inverseScale(1.0f / 32767.0f) {
    generator.state = seed;
}

// Delegation seeds with 0 first; the body then replaces that seed.
NoiseOsc::NoiseOsc() : NoiseOsc(0u) { generator.state = clockSeed(this); }

NoiseOsc::~NoiseOsc() = default;

void NoiseOsc::setColor(float c) { color = dsp::sanitize(c, 0.0f, 1.0f, color); }

void NoiseOsc::blockProcess(long n) {
    float* out = outputs[kNoiseOutput];
    if (!out) return;
    const float* cv = inputs[kColorInput];
    for (long i = 0; i < n; ++i) {
        // Colour 0.6 with cv -0.4 gives k 0.4; sums outside 0..1 are clamped.
        const float k = cv ? dsp::sanitize(cv[i] * 0.5f + color, 0.0f, 1.0f, color) : color;
        // Dividing by 2^31 puts u in 0..1, just below 1.
        const float u = static_cast<float>(nextRandom()) / 2147483648.0f;
        const float v = (6.0f * step * u - 3.0f * (step - 1.0f)) * inverseScale;
        const float l1 = static_cast<float>(lowpass1.QIntegrate(v, k));
        out[i] = static_cast<float>(lowpass2.QIntegrate(l1, k));
    }
}
