#pragma once
// Brings the oscillators' double-rate signal back to the base rate: every
// sample goes through the half-band filter and every second result is kept,
// doubled (the gain of 2 makes up for the oversampled mix's level).

#include "mycommon/dsp/FIRfilter.h"
#include "tarvon2/dsp/base/IOModule.h"

class Decimate : public IOModule {
public:
    enum Inputs { kInOversampled = 0 };    // 2n samples
    enum Outputs { kOutDecimated = 0 };    // n samples

    Decimate();
    ~Decimate() override;

    // n is the oversampled length; only whole pairs are used, so an odd n
    // leaves its last sample unread. Without an output nothing happens;
    // without an input the output is silent and the filter keeps its history.
    void blockProcess(long n) override;

private:
    FIRfilter filter;
};
