#pragma once
// Negates a control signal, or turns it upside down within 0..1.

#include "tarvon2/dsp/base/IOModule.h"

class Inverter : public IOModule {
public:
    enum Inputs { kInSignal = 0 };
    enum Outputs { kOutInverted = 0 };
    enum Mode { kModeNegate = 0, kModeUnipolar = 1 };   // any non-zero mode is unipolar

    Inverter();
    ~Inverter() override;

    void setMode(int m) { mode = m; }

    // A missing input writes zeros; a missing output writes nothing.
    void blockProcess(long n) override;

private:
    int mode;
};
