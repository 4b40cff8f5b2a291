/*
 * Runs a feedback echo over a 65536-sample ring. Each step interpolates between two neighbouring
 * samples at a fractional offset from the write index, writes the input plus feedback times that
 * echo, and glides the read offset toward its target. Run holds the state in locals for a block,
 * and end stores back the write index and read offset, the fields a step changes.
 */
#include "tarvon2/dsp/modules/DelayLine.h"

#include <cmath>

#include "tarvon2/dsp/base/DspMath.h"

namespace {
// At the start the line reads 0.01 of the ring ahead, about 655 samples.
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
    // The offset counts forward from the write index. For example, d = 0.25 gives 0.75, which is
    // 49152 samples ahead; around the ring, that is the sample written 16384 steps ago.
    targetOffset = 1.0 - d;
}

void DelayLine::clear() {
    for (int i = 0; i < kRingLength; ++i) ring[i] = 0.0f;
}

// One line's state in locals while a block runs: the ring stores could
// otherwise alias it and force every step through memory.
struct DelayLine::Run {
    float* ring;
    float feedback;
    int writeIndex;
    double readOffset;
    double targetOffset;

    explicit Run(DelayLine& d)
        : ring(d.ring.get()), feedback(d.feedback), writeIndex(d.writeIndex), readOffset(d.readOffset),
          targetOffset(d.targetOffset) {}

    [[gnu::always_inline]] float step(float x) {
        const double pos = readOffset * kRingLength;
        const int ip = dsp::safe_trunc(pos, 0, kRingLength);
        const float frac = static_cast<float>(pos - ip);
        // The read comes before the write, so an offset of 0 gets the oldest sample, the one about
        // to be overwritten.
        const int r = (writeIndex + ip) & kRingMask;
        const float y = static_cast<float>(ring[r] * (1.0 - static_cast<double>(frac)) +
                                           static_cast<double>(ring[(r + 1) & kRingMask] * frac));
        ring[writeIndex] = feedback * y + x;
        writeIndex = (writeIndex + 1) & kRingMask;
        // Each sample closes 0.05% of the gap to the target.
        readOffset += (targetOffset - readOffset) * kGlide;
        return y;
    }

    void end(DelayLine& d) const {
        d.writeIndex = writeIndex;
        d.readOffset = readOffset;
    }
};

float DelayLine::Process(float x) {
    Run run(*this);
    const float y = run.step(x);
    run.end(*this);
    return y;
}

void DelayLine::processPair(DelayLine& left, DelayLine& right, float* leftIo, float* rightIo, float amount, long n) {
    Run a(left), b(right);
    for (long i = 0; i < n; ++i) {
        const float x0 = leftIo[i];
        const float y0 = a.step(x0);
        leftIo[i] = x0 + y0 * amount;
        const float x1 = rightIo[i];
        const float y1 = b.step(x1);
        rightIo[i] = x1 + y1 * amount;
    }
    a.end(left);
    b.end(right);
}
