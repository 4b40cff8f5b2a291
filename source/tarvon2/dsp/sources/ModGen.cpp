/*
 * Runs a low-frequency generator sample by sample. Optional rate, amount and retrigger inputs
 * update the settings first. A phase in 0..1 then gives a saw, square, triangle or sample-and-hold
 * value, which a one-pole smoother softens before the amount scales it. The decay waveform instead
 * reloads the smoother to 1 on each restart and lets it fall toward 0.
 */
#include "tarvon2/dsp/sources/ModGen.h"

#include "tarvon2/dsp/base/DspMath.h"
#include "tarvon2/dsp/sources/Wavetable.h"

namespace {
// Cap on the period handed to the tables, also used while the increment is 0.
constexpr int kMaxPeriodIndex = 1 << 24;
}

ModGen::ModGen()
    : bandLimited(true),
      waveform(kSaw),
      rate(0.0),
      phase(0.0),
      increment(0.0),
      heldValue(0.0),
      audioValue(0.0),
      amount(1.0),
      value(0.0),
      smoothing(0.07),
      decayCoefficient(0.0),
      audioOutput(false),
      retrigger(false),
      tables{nullptr, nullptr, nullptr} {}

ModGen::~ModGen() = default;

void ModGen::setFrequency(float hz) {
    rate = hz;
    // At most one cycle per sample: one subtraction always wraps the phase,
    // and a NaN or negative rate stops the generator instead of corrupting
    // its phase for good.
    increment = dsp::sanitize(static_cast<float>(rate * sampleRateInverse()), 0.0f, 1.0f);
}

void ModGen::setSmoothing(float c) { smoothing = dsp::sanitize(c, 0.0f, 1.0f, 0.07f); }

void ModGen::setWavetable(long slot, Wavetable* table) {
    if (slot >= 0 && slot < kTableSlots) tables[slot] = table;
}

void ModGen::Retrig() {
    if (retrigger) phase = 0.0;
}

// With increment 0.001, a 1000-sample period, the coefficient is about 0.0023.
void ModGen::updateDecayCoefficient() {
    // ln 10 over one period of the rate; above 1 the one-pole would overshoot.
    decayCoefficient = dsp::sanitize(static_cast<float>(dsp::kLn10 * increment), 0.0f, 1.0f);
}

void ModGen::blockProcess(long n) {
    float* control = outputs[kControlOutput];
    float* audio = outputs[kAudioOutput];
    if (!control && !audio) return;
    const float* rateCv = inputs[kRateInput];
    const float* amountCv = inputs[kAmountInput];
    const float* retrig = inputs[kRetriggerInput];
    bandLimited = true;
    audioValue = 0.0;
    // Recomputed per block so a setFrequency between blocks reaches the decay.
    updateDecayCoefficient();
    for (long i = 0; i < n; ++i) {
        if (amountCv) amount = amountCv[i];
        if (rateCv) {
            setFrequency(rateCv[i]);
            updateDecayCoefficient();
        }
        if (retrig && retrig[i] != 0.0f) phase = 0.0;   // NaN counts as a trigger

        if (waveform == kDecay) {
            // Phase 0 marks a restart; setting it to 1 arms one decay, and the phase never
            // advances on this path.
            if (phase == 0.0) {
                smoother.Load(1.0);
                phase = 1.0;
            }
            // The smoother falls from 1 toward 0, mapped to 1..-1; with coefficient 0.0023 it is
            // near 0.1 after 1000 samples.
            const double s = smoother.QIntegrate(0.0, decayCoefficient);
            // Scaled as a whole, like every other waveform: amount 0 is no
            // modulation rather than a constant -1.
            value = amount * (s * 2.0 - 1.0);
            if (control) control[i] = static_cast<float>(value);
            if (audio) audio[i] = 0.0f;
            continue;
        }

        // Samples per cycle for the tables: increment 0.01 gives 100.
        const int period = increment > 0.0 ? dsp::safe_trunc(1.0 / increment, 0, kMaxPeriodIndex) : kMaxPeriodIndex;
        switch (waveform) {
            case kSaw:
                // Falling saw: phase 0 gives 1, 0.5 gives 0, near 1 gives -1.
                value = (phase - 0.5) * -2.0;
                if (audioOutput && tables[kSawTable]) audioValue = tables[kSawTable]->FetchMapped(period, static_cast<float>(phase));
                break;
            case kSquare:
                value = phase > 0.5 ? 1.0 : -1.0;
                if (audioOutput && tables[kSquareTable])
                    audioValue = tables[kSquareTable]->FetchMapped(period, static_cast<float>(phase));
                break;
            case kTriangle:
                audioValue = tables[kTriangleTable] ? tables[kTriangleTable]->FetchMapped(period, static_cast<float>(phase)) : 0.0;
                value = audioValue;
                break;
            case kSampleHold:
                audioValue = heldValue;
                value = heldValue;
                break;
            default:
                value = 0.0;
                audioValue = 0.0;
                break;
        }
        phase += increment;
        if (phase > 1.0) {
            phase -= 1.0;
            // A new random value is drawn only on a wrap, once per cycle.
            if (waveform == kSampleHold) heldValue = noise.process();
        }
        // Only the control value is smoothed, so square edges glide; the audio output stays
        // unsmoothed.
        value = smoother.QIntegrate(value, smoothing);
        if (control) control[i] = static_cast<float>(amount * value);
        if (audio) audio[i] = static_cast<float>(amount * audioValue);
    }
}
