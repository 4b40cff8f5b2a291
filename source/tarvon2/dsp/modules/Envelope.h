#pragma once
// The voice's envelope generator: a linear attack to full level, an
// exponential decay toward the sustain level (faster while accent is set),
// an exponential release and a fast close used when a patch is replaced.
//
// Retrig, Release, Close and Reset may come from the user-interface thread
// while a block runs: the state is atomic, and Reset's level clear is handed
// to the audio thread, which applies it at the next block.

#include <atomic>

#include "tarvon2/dsp/base/IOModule.h"
#include "tarvon2/dsp/base/TIntegrator.h"

class Envelope : public IOModule {
public:
    enum Inputs {
        kInGate = 0,      // a sample equal to 0 forces release
        kInTrigger = 1,   // a non-zero sample restarts from 0
        kInLevel = 2,     // multiplies the output (1.0 when missing)
        kInAccent = 3     // a non-zero sample selects the accent decay
    };
    enum Outputs { kOutEnvelope = 0 };
    enum State { kAttack = 0, kDecay = 1, kRelease = 2, kClose = 3 };

    static constexpr float kCloseCoeff = 0.008f;

    Envelope();
    ~Envelope() override;

    // Times in seconds, converted with the sample rate current at the call.
    void setAttack(float seconds);
    void setDecay(float seconds);
    void setRelease(float seconds);
    void setAccentDecay(float seconds);
    void setSustain(float level);

    void Retrig();    // attack from the present level
    void Release();
    void Close();
    void Reset();     // release from level 0

    float GetValue() const;
    int getRetriggered() const { return retriggered; }
    int getState() const { return state.load(std::memory_order_relaxed); }

    // Without an output buffer the block is skipped and nothing changes.
    void blockProcess(long n) override;

    // blockProcess for several envelopes at once, sample by sample in
    // turn: alone, every step of one waits on the step before. Each gets
    // exactly what it gets run alone in the group's order, also when one
    // reads another's output as its level (each reads only the sample at
    // hand). Groups of more than kMaxGroup run in parts.
    static constexpr int kMaxGroup = 16;
    static void blockProcessGroup(Envelope* const* envelopes, int count, long n);

private:
    struct Run;
    static void runSteady(Run* runs, int count, long n);
    static void stepPair(Run* runs, long n);
    std::atomic<int> state;
    TIntegrator<double> level;
    float attackStep;
    float decayCoeff;
    float sustain;
    float releaseCoeff;
    float accentDecayCoeff;
    int retriggered;
    std::atomic<bool> resetPending;
    std::atomic<float> publishedLevel;   // level at the end of the last block
};
