#include "tarvon2/dsp/sources/NoiseOsc.h"

#include <cstdlib>
#include <ctime>

#include "tarvon2/dsp/base/DspMath.h"

NoiseOsc::NoiseOsc()
    : color(1.0f),
      step(static_cast<float>(32767 / 3 + 1)),
      inverseScale(1.0f / 32767.0f),
      ownGenerator(false),
      generatorState(0) {
    // Every noise source reseeds the process-wide generator that the
    // pattern randomisers share.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

NoiseOsc::NoiseOsc(std::uint32_t seed)
    : color(1.0f),
      step(static_cast<float>(32767 / 3 + 1)),
      inverseScale(1.0f / 32767.0f),
      ownGenerator(true),
      generatorState(seed) {}

NoiseOsc::~NoiseOsc() = default;

void NoiseOsc::setColor(float c) { color = dsp::sanitize(c, 0.0f, 1.0f, color); }

int NoiseOsc::nextRandom() {
    if (!ownGenerator) return std::rand();
    generatorState = generatorState * 1103515245u + 12345u;
    return static_cast<int>(generatorState >> 1);   // the C library's range, 0 .. 2^31 - 1
}

void NoiseOsc::blockProcess(long n) {
    float* out = outputs[kNoiseOutput];
    if (!out) return;
    const float* cv = inputs[kColorInput];
    for (long i = 0; i < n; ++i) {
        const float k = cv ? dsp::sanitize(cv[i] * 0.5f + color, 0.0f, 1.0f, color) : color;
        const float u = static_cast<float>(nextRandom()) / 2147483648.0f;
        const float v = (6.0f * step * u - 3.0f * (step - 1.0f)) * inverseScale;
        const float l1 = static_cast<float>(lowpass1.QIntegrate(v, k));
        out[i] = static_cast<float>(lowpass2.QIntegrate(l1, k));
    }
}
