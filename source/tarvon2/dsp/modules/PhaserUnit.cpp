/*
 * Holds a phaser's settings and tables. The constructor sets a 440..1600 Hz sweep and a 0.5 Hz
 * rate at 44100 Hz, then fills a mapping table and one sine cycle. setRange and setRate store
 * their values relative to the sample rate.
 */
#include "tarvon2/dsp/modules/PhaserUnit.h"

#include <climits>
#include <cmath>

#include "tarvon2/dsp/base/DspMath.h"

PhaserUnit::PhaserUnit()
    : sampleRate(44100.0f), rangeLow(0.0f), rangeHigh(0.0f), rate(0.0f),
      depth(1.0f), amount(1.0f), lfoPhase(0), lfoIncrement(0),
      currentAmount(0.0f), currentDepth(0.0f) {
    for (Allpass& s : stages) s = Allpass{};
    setRange(440.0f, 1600.0f);
    setRate(0.5f);
    // mapTable falls from 1 at entry 0 to 1/1023 at the last entry, where x is 511/512.
    for (int i = 0; i < kTableSize; ++i) {
        const float x = static_cast<float>(i) / kTableSize;
        mapTable[i] = (1.0f - x) / (1.0f + x);
        sineTable[i] = static_cast<float>(std::sin(2.0 * M_PI * i / kTableSize));
    }
    lfoPhase = 0;
    lfoIncrement = 0;
    currentAmount = amount;
    currentDepth = depth;
}

void PhaserUnit::setRange(float lowHz, float highHz) {
    // Stored as a fraction of Nyquist: at 44100 Hz, 440 Hz becomes about 0.02.
    rangeLow = lowHz / (sampleRate / 2.0f);
    rangeHigh = highHz / (sampleRate / 2.0f);
}

void PhaserUnit::setRate(float hz) {
    rate = hz / sampleRate;
    // Phase step of a 32-bit LFO accumulator: hz * 2^29 / rate.
    const float step = hz * 512.0f * 2.0f * 2.0f * 2.0f * 2.0f * 65536.0f / sampleRate;
    // The step overflows an int only from four times the sample rate, so the clamp guards just
    // such rates.
    lfoIncrement = dsp::safe_trunc(step, INT_MIN, INT_MAX);
}

float PhaserUnit::getMapEntry(int i) const { return (i >= 0 && i < kTableSize) ? mapTable[i] : 0.0f; }

float PhaserUnit::getSineEntry(int i) const { return (i >= 0 && i < kTableSize) ? sineTable[i] : 0.0f; }
