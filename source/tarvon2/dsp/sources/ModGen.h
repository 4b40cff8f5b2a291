#pragma once
// The voice's modulation generator ("MG"): a low-frequency source with
// five waveforms. Output 0 is the smoothed control voltage scaled by the
// amount; output 1 a band-limited audio version of the same waveform.

#include "tarvon2/dsp/base/IOModule.h"
#include "tarvon2/dsp/base/TIntegrator.h"
#include "tarvon2/dsp/sources/GNOISE.h"

class Wavetable;

class ModGen : public IOModule {
public:
    enum Waveform { kSaw = 0, kSquare = 1, kTriangle = 2, kSampleHold = 3, kDecay = 4, kWaveformCount = 5 };
    enum InputId {
        kRateInput = 0,         // Hz per sample; else the rate last set
        kAmountInput = 1,       // per sample; each sample also becomes the stored amount
        kRetriggerInput = 2,    // any non-zero sample restarts the phase
    };
    enum OutputId {
        kControlOutput = 0,     // amount x smoothed value
        kAudioOutput = 1,       // amount x band-limited value
    };
    enum TableSlot { kSawTable = 0, kTriangleTable = 1, kSquareTable = 2, kTableSlots = 3 };

    ModGen();
    ~ModGen() override;

    void blockProcess(long n) override;

    void setFrequency(float hz);
    void setAmount(float a) { amount = a; }
    void setWaveform(int w) { waveform = w; }
    void setSmoothing(float c);
    void setAudioOutput(bool on) { audioOutput = on; }
    void setRetrigger(bool on) { retrigger = on; }
    void setWavetable(long slot, Wavetable* table);
    void setAliasingFree(bool on) { bandLimited = on; }
    void setFreqCV(float* p) { inputs[kRateInput] = p; }

    // Restarts the phase when retrigger is set (note-on and slide).
    void Retrig();
    void Reset() { phase = 0.0; }

    float getOutput() const { return static_cast<float>(value); }
    float getAntialiasedOutput() const { return static_cast<float>(audioValue); }
    double getPhase() const { return phase; }

private:
    void updateDecayCoefficient();

    bool bandLimited;
    TIntegrator<double> smoother;
    GNOISE noise;
    int waveform;
    double rate;
    double phase;
    double increment;
    double heldValue;
    double audioValue;
    double amount;
    double value;
    double smoothing;
    double decayCoefficient;
    bool audioOutput;
    bool retrigger;
    Wavetable* tables[kTableSlots];
};
