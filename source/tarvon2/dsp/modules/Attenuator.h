#pragma once
// Scales one control signal into four outputs: fixed fractions 1/8 and 1/2,
// a variable gain, and either a bias-shifted copy or a lagged copy.

#include "tarvon2/dsp/base/IOModule.h"
#include "tarvon2/dsp/base/TIntegrator.h"

class Attenuator : public IOModule {
public:
    enum Inputs { kInSignal = 0 };
    enum Outputs {
        kOutEighth = 0,
        kOutHalf = 1,
        kOutGain = 2,
        kOutBiasOrLag = 3   // mode 0: bias output; any other mode: lag output
    };
    enum Mode { kModeBias = 0, kModeLag = 1 };

    Attenuator();
    ~Attenuator() override;

    void setGain(float g) { gain = g; }
    void setBias(float b) { bias = b; }
    void setLag(float l) { lag = l; }   // 0..1: exp(-8 + 12 lag) seconds
    void setMode(int m) { mode = m; }

    // A missing input writes zeros to every output and leaves the lag state
    // alone; missing outputs are skipped.
    void blockProcess(long n) override;

private:
    float gain;
    float bias;
    float lag;
    int mode;
    TIntegrator<float> lagSmoother;
};
