/*
 * Follows the rectified input with a one-pole filter: the attack coefficient applies while the
 * input is above the level and the release one otherwise. The level carries over between blocks.
 */
#include "tarvon2/dsp/modules/EnvelopeFollower.h"

#include <cmath>

#include "tarvon2/dsp/base/DspMath.h"

EnvelopeFollower::EnvelopeFollower()
    : level(0.0f),
      attackCoeff(dsp::time_to_coef(0.01, sampleRate())),
      releaseCoeff(dsp::time_to_coef(0.02, sampleRate())),
      offset(1e-6f) {}

EnvelopeFollower::~EnvelopeFollower() = default;

void EnvelopeFollower::setAttack(float seconds) { attackCoeff = dsp::time_to_coef(seconds, sampleRate()); }
void EnvelopeFollower::setRelease(float seconds) { releaseCoeff = dsp::time_to_coef(seconds, sampleRate()); }

void EnvelopeFollower::blockProcess(long n) {
    float* out = outputs[kOutLevel];
    if (!out) return;
    const float* in = inputs[kInAudio];
    for (long i = 0; i < n; ++i) {
        // The offset adds ±1e-6 with alternating sign (see below), so it averages out while the
        // level never settles on an exact zero.
        const float x = (in ? std::fabs(in[i]) : 0.0f) + offset;
        const float c = x > level ? attackCoeff : releaseCoeff;
        level += (x - level) * c;
        out[i] = level;
        offset = -offset;
    }
}
