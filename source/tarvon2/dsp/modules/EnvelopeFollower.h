#pragma once
// Turns an audio signal into a level signal with separate attack and
// release speeds.

#include "tarvon2/dsp/base/IOModule.h"

class EnvelopeFollower : public IOModule {
public:
    enum Inputs { kInAudio = 0 };
    enum Outputs { kOutLevel = 0 };

    EnvelopeFollower();   // attack 0.01 s, release 0.02 s at the current rate
    ~EnvelopeFollower() override;

    void setAttack(float seconds);
    void setRelease(float seconds);
    float getLevel() const { return level; }

    // Without an output nothing happens; a missing input is followed as silence.
    void blockProcess(long n) override;

private:
    float level;
    float attackCoeff;
    float releaseCoeff;
    float offset;   // anti-denormal, sign flips every sample
};
