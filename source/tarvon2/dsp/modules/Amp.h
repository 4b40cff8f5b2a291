#pragma once
// The voice's simple amplifier: the product of two signals.

#include "tarvon2/dsp/base/IOModule.h"

class Amp : public IOModule {
public:
    enum Inputs { kInSignal = 0, kInGain = 1 };
    enum Outputs { kOutProduct = 0 };

    Amp();
    ~Amp() override;

    // out = in 0 * in 1. Without an output nothing is written; a missing
    // factor counts as 0, so the output is silent.
    void blockProcess(long n) override;
};
