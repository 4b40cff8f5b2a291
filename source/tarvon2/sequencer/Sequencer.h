#pragma once
// Plays one pattern of the patch into six per-sample control signals.
// The render loop configures it at the start of every block (rate, tempo,
// patterns, buffers, gate time, pattern number) and then calls Process;
// step boundaries fall on exact samples whatever the block size.

#include <atomic>

#include "tarvon2/dsp/base/TIntegrator.h"

class TarvonPattern;

class Sequencer {
public:
    enum Output {
        kPitchRatioOut = 0,  // frequency ratio, 2^(pitch / 12)
        kGateOut,            // 0 or 1
        kTriggerOut,         // 1 on the first sample of a note that is not slid into
        kSlideInOut,         // 1 while the note was slid into from the previous one
        kAccentOut,          // 0 or 1
        kOctavesOut,         // pitch in octaves
        kNumOutputs
    };
    static constexpr int kNumPatterns = 128;

    Sequencer();
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;

    void setSampleRate(double rate);
    void setTempo(double bpm);            // samples per step from the rate stored now
    void setGateTime(double fraction);    // stored as fraction x 0.999
    void setPatternMemory(TarvonPattern* patterns);  // an array of kNumPatterns
    void setPattern(int index);           // limited to 0..kNumPatterns-1
    void setOutput(int i, float* buffer); // a null buffer is not written

    // Start, stop and Reset may come from the user-interface thread.
    void StartSequencer() { running.store(1, std::memory_order_relaxed); }
    void StopSequencer() { running.store(0, std::memory_order_relaxed); }
    bool isRunning() const { return running.load(std::memory_order_relaxed) != 0; }
    // Takes effect at the next sample Process renders: playback restarts at step 0.
    void Reset() { resetPending.store(1, std::memory_order_relaxed); }

    void Process(int samples);

    double getSamplesPerStep() const { return samplesPerStep; }
    int getPosition() const { return position; }

private:
    void applyReset();
    void beginNote(const TarvonPattern& pattern);
    // From sample i on, the phase steps of the samples that change nothing
    // else; returns the first sample that may.
    int advanceQuietly(const TarvonPattern& pattern, int i, int samples);
    void writeOutputs(int from, int to);

    std::atomic<int> running;
    std::atomic<int> resetPending;
    TarvonPattern* patterns;
    int patternIndex;

    double sampleRate;
    double tempo;
    double samplesPerStep;
    double gateTime;
    double speed;
    double phase;
    int stepPending;
    int position;
    int noteLength;
    int gate, trigger, tie, slide, slideIn, accent;
    double pitchRatio;
    float octaves;
    float* outputs[kNumOutputs];

    // Held with the object; the sequencer's own signals need no smoothing.
    TIntegrator<double> integrators[3];
};
