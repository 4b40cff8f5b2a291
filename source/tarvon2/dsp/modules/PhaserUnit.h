#pragma once
// Settings of a six-stage phaser: sweep range, LFO rate and depth, wet
// amount, the all-pass chain and its tables. The engine keeps its settings
// current every block; no audio passes through it.

#include "tarvon2/dsp/modules/Allpass.h"

class PhaserUnit {
public:
    static constexpr int kStages = 6;
    static constexpr int kTableSize = 512;

    PhaserUnit();
    PhaserUnit(const PhaserUnit&) = delete;
    PhaserUnit& operator=(const PhaserUnit&) = delete;

    void setRange(float lowHz, float highHz);
    void setRate(float hz);
    void setDepth(float d) { depth = d; }
    void setAmount(float a) { amount = a; }

    float getSampleRate() const { return sampleRate; }
    float getRangeLow() const { return rangeLow; }
    float getRangeHigh() const { return rangeHigh; }
    float getRate() const { return rate; }
    float getDepth() const { return depth; }
    float getAmount() const { return amount; }
    int getLfoIncrement() const { return lfoIncrement; }
    int getLfoPhase() const { return lfoPhase; }
    float getCurrentAmount() const { return currentAmount; }
    float getCurrentDepth() const { return currentDepth; }
    const Allpass& getStage(int i) const { return stages[i < 0 ? 0 : (i >= kStages ? kStages - 1 : i)]; }
    float getMapEntry(int i) const;    // 0 outside the table
    float getSineEntry(int i) const;

private:
    float sampleRate;
    float rangeLow;
    float rangeHigh;
    float rate;
    float depth;
    float amount;
    Allpass stages[kStages];
    float mapTable[kTableSize];
    float sineTable[kTableSize];
    int lfoPhase;
    int lfoIncrement;
    float currentAmount;
    float currentDepth;
};
