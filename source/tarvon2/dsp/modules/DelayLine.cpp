#include "tarvon2/dsp/modules/DelayLine.h"

#include <cmath>

#include "tarvon2/dsp/base/DspMath.h"

namespace {
const double kStartOffset = static_cast<double>(0.01f);
}

DelayLine::DelayLine()
    : ring(new float[kRingLength]()), feedback(0.0f), writeIndex(0),
      readOffset(kStartOffset), targetOffset(kStartOffset) {}

DelayLine::~DelayLine() = default;

void DelayLine::setFracDelay(double d) {
    if (std::isnan(d)) return;
    if (d < 0.0) d = 0.0;
    if (d > 1.0) d = 1.0;
    targetOffset = 1.0 - d;
}

void DelayLine::clear() {
    for (int i = 0; i < kRingLength; ++i) ring[i] = 0.0f;
}

float DelayLine::Process(float x) {
    const double pos = readOffset * kRingLength;
    const int ip = dsp::safe_trunc(pos, 0, kRingLength);
    const float frac = static_cast<float>(pos - ip);
    const int r = (writeIndex + ip) & kRingMask;
    const float y = static_cast<float>(ring[r] * (1.0 - static_cast<double>(frac)) +
                                       static_cast<double>(ring[(r + 1) & kRingMask] * frac));
    ring[writeIndex] = feedback * y + x;
    writeIndex = (writeIndex + 1) & kRingMask;
    readOffset += (targetOffset - readOffset) * kGlide;
    return y;
}
