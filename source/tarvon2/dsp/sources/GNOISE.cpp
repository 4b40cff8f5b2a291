/*
 * Scales the generator's 32-bit output to u in 0..1, then linearly to about -1..1; step is 10923,
 * so u = 0 gives -32766/32767.
 */
#include "tarvon2/dsp/sources/GNOISE.h"

GNOISE::GNOISE()
    : step(static_cast<float>(32767 / 3 + 1)),
      inverseScale(1.0f / 32767.0f) {}

float GNOISE::process() {
    const float u = static_cast<float>(generator.next()) / 4294967296.0f;
    const float c = step * u;
    return (6.0f * c - 3.0f * (step - 1.0f)) * inverseScale;
}
