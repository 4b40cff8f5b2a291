#pragma once
// The voice's audio oscillator. It runs at twice the base rate: its block
// operation is given twice the slice length, and the decimator brings the
// output back. Waveforms come either from the shared band-limited
// wavetables or from differentiated parabolas (the difference of successive
// squared phases, scaled by the period).

#include "tarvon2/dsp/base/IOModule.h"
#include "tarvon2/dsp/base/TIntegrator.h"

class Wavetable;

class Oscillator : public IOModule {
public:
    enum Waveform { kSaw = 0, kSquare = 1, kPulse = 2, kTriangle = 3, kSine = 4, kWaveformCount = 5 };
    enum InputId {
        kFrequencyInput = 0,    // Hz, base rate (read at i / 2)
        kSyncInput = 1,         // oversampled; any non-zero sample resets the phase
        kPulseWidthInput = 2,   // 0..1 of the cycle, base rate
    };
    enum OutputId {
        kAudioOutput = 0,       // oversampled audio
        kSyncOutput = 1,        // 1.0 at each step where the cycle wrapped
        kPhaseOutput = 2,       // scratch: phase of each step
        kPeriodOutput = 3,      // scratch: period 1 / increment in samples at the base rate
        kSpareOutput = 4,       // scratch: the band-limited pulse's second phase
    };
    enum TableSlot { kSawTable = 0, kTriangleTable = 1, kSquareTable = 2, kTableSlots = 3 };

    Oscillator();
    ~Oscillator() override;

    // n is the number of oversampled steps (twice the slice length). The
    // audio, phase and period outputs and the frequency input must be
    // attached; otherwise the block writes silence (or nothing without an
    // audio output).
    void blockProcess(long n) override;
    // blockProcess of two oscillators, their phase chains stepped together:
    // alone, every step waits on the one before. Each gets exactly what it
    // gets alone, provided neither reads what the other writes (no sync
    // between them, no output buffer shared).
    static void blockProcessPair(Oscillator& a, Oscillator& b, long n);

    void setWaveform(int w);
    int getWaveform() const { return waveform; }
    void setWavetable(long slot, Wavetable* table);
    void setAliasingFree(bool on) { bandLimited = on; }
    bool getAliasingFree() const { return bandLimited; }
    void setBassBoost(float amount) { bassBoost = amount; }
    void setPulsewidthCV(float* p) { inputs[kPulseWidthInput] = p; }
    // Whether a block whose frequency only repeats a pair of values works
    // out the periods and increments of the first two and fills the rest:
    // the same values, bit for bit.
    void setRepeatingFrequencyShortcut(bool on) { repeatingShortcut = on; }
    // Whether a free-running phase chain (no sync input) takes its runs of
    // steps with one increment, whose additions are exact, as the phase
    // plus a multiple of the step instead of one step after the other: the
    // same phases, bit for bit.
    void setPhaseRunsShortcut(bool on) { phaseRunsShortcut = on; }

    // Restarts the cycle at phase 0 and the parabola mode's fade-in at 0.
    void Reset();

    double getPhase() const { return phase; }

private:
    bool useTables(int w) const;
    struct PhaseChain;
    bool readyToRun(long n);
    void preparePhases(long n);
    void renderWaveform(long n);
    void renderTables(long n);
    void renderParabolas(long n);
    void renderPlainShapes(long n);
    float pulseWidthAt(long i) const;

    bool bandLimited;
    TIntegrator<double> bassLowpass;
    TIntegrator<double> fadeIn;
    TIntegrator<double> pulseWidthSmoother;
    int waveform;
    double phase;
    float skew;
    float pulseWidth;
    float increment;
    float bassBoost;
    float previousParabola1;
    float previousParabola2;
    bool parabolaPrimed;   // the parabola memories belong to the current phase
    bool repeatingShortcut = false;
    bool phaseRunsShortcut = false;
    Wavetable* tables[kTableSlots];
};
