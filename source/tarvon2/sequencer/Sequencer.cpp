/*
 * Advances a fractional phase by speed each sample. A note ends when the phase passes the note's
 * length in samples. The remainder carries over, so step starts keep their fractional timing.
 * beginNote reads a step into the note state. Process decides per sample when to close the gate or
 * end the note. advanceQuietly passes over runs where neither can happen, and writeOutputs fills
 * those runs with constant values.
 */
#include "tarvon2/sequencer/Sequencer.h"

#include <cmath>

#include "tarvon2/pattern/TarvonPattern.h"

Sequencer::Sequencer()
    : running(0),
      resetPending(0),
      patterns(nullptr),
      patternIndex(0),
      sampleRate(44100.0),
      tempo(120.0),
      samplesPerStep(44100.0 / (120.0 / 60.0 * 4.0)),
      gateTime(1.0),
      speed(1.0),
      phase(0.0),
      stepPending(0),
      position(0),
      noteLength(1),
      gate(0),
      trigger(0),
      tie(0),
      slide(0),
      slideIn(0),
      accent(0),
      pitchRatio(1.0),
      octaves(0.0f),
      outputs{} {}

void Sequencer::setSampleRate(double rate) { sampleRate = rate; }

void Sequencer::setTempo(double bpm) {
    tempo = bpm;
    // Steps are sixteenths: at 44100 Hz and 120 bpm this gives 44100 / (2 × 4) = 5512.5 samples.
    // It uses the rate already stored, so setSampleRate must come first.
    samplesPerStep = sampleRate / (bpm / 60.0 * 4.0);
}

// With fraction 1, a one-step note closes its gate at 0.999 × 5512.5 ≈ 5507 samples. That is about
// 5.5 samples before the next step, so consecutive gated notes get a short low gate between them.
void Sequencer::setGateTime(double fraction) { gateTime = fraction * 0.999; }

void Sequencer::setPatternMemory(TarvonPattern* memory) { patterns = memory; }

void Sequencer::setPattern(int index) {
    patternIndex = index < 0 ? 0 : (index >= kNumPatterns ? kNumPatterns - 1 : index);
}

void Sequencer::setOutput(int i, float* buffer) {
    if (i >= 0 && i < kNumOutputs) outputs[i] = buffer;
}

void Sequencer::applyReset() {
    phase = 0.0;
    gate = 0;
    slide = 0;
    accent = 0;
    stepPending = 0;
    position = 0;
}

void Sequencer::beginNote(const TarvonPattern& pattern) {
    // Prescale 1 doubles the phase speed, which halves each step's length in samples. A prescale
    // outside 0..3 keeps the previous speed.
    static constexpr double kSpeedForPrescale[4] = {1.0, 2.0, 0.75, 1.5};
    const int prescale = pattern.getPrescale();
    if (prescale >= 0 && prescale < 4) speed = kSpeedForPrescale[prescale];

    const step_t* s = pattern.FetchNote(position);
    const int note = s->getNote();
    const int flags = s->getFlags();
    const int stepGate = (flags & step_t::kGate) ? 1 : 0;

    // slideIn takes the previous note's slide flag before it is overwritten. The accent line
    // likewise reads the previous accent before replacing it.
    slideIn = slide;
    tie = (flags & step_t::kTie) ? 1 : 0;
    slide = (flags & step_t::kSlide) ? 1 : 0;
    // An accent carries over into a note that is slid into.
    accent = (((flags & step_t::kAccent) && stepGate) || (slideIn && accent)) ? 1 : 0;
    noteLength = pattern.getNoteLength(position);
    if (!slideIn) gate = stepGate;  // a slid-into note keeps the gate as it was
    if (stepGate) {
        // Example: note 7 with Up gives p = 19, so octaves ≈ 1.583 and the ratio is 2^(19/12) ≈
        // 2.997. A rest leaves both pitch values from the last gated note.
        const int p = note + ((flags & step_t::kUp) ? 12 : 0) - ((flags & step_t::kDown) ? 12 : 0);
        octaves = static_cast<float>(p / 12.0);
        pitchRatio = std::pow(2.0f, static_cast<float>(p) / 12.0f);
    }
    // A rest followed by tied steps lasts over them, so the steps keep their
    // time and the pattern its length in time.
    position += noteLength;
    // Wraps to step 0 instead of carrying the overshoot, so a tied note that runs past the length
    // restarts at the first step.
    if (position >= pattern.getLength() || position >= TarvonPattern::kMaxSteps) position = 0;
    if (gate && !slideIn) trigger = 1;
    stepPending = 1;
}

void Sequencer::Process(int samples) {
    const TarvonPattern* pattern = patterns ? &patterns[patternIndex] : nullptr;
    for (int i = 0; i < samples;) {
        if (resetPending.load(std::memory_order_relaxed)) {
            resetPending.store(0, std::memory_order_relaxed);
            applyReset();
        }
        trigger = 0;
        const bool run = pattern && running.load(std::memory_order_relaxed);
        if (run) {
            if (!stepPending) beginNote(*pattern);
            // Triplet mode makes each step 4/3 as long: at speed 1 the phase gains 0.75 per sample
            // instead of 1.
            phase += pattern->getTriplet() ? speed * 0.75 : speed;
            // A sliding note never closes its gate. That is what lets the next, slid-into note
            // keep it open.
            if (!slide && gate && phase > (gateTime + noteLength - 1) * samplesPerStep) gate = 0;
            const double noteSamples = noteLength * samplesPerStep;
            // Subtracting keeps the remainder: 5513 - 5512.5 leaves 0.5 for the next note.
            // Clearing stepPending makes the next sample call beginNote.
            if (phase > noteSamples) {
                phase -= noteSamples;
                stepPending = 0;
            }
        }
        const int from = i++;
        // The samples after it that move nothing but the phase (no reset,
        // no new step, no gate closing) repeat its outputs, the trigger
        // off; their phase steps are taken in a loop of their own.
        if (run && stepPending) i = advanceQuietly(*pattern, i, samples);
        writeOutputs(from, i);
    }
}

int Sequencer::advanceQuietly(const TarvonPattern& pattern, int i, int samples) {
    const double gateEnd = (gateTime + noteLength - 1) * samplesPerStep;
    const double noteSamples = noteLength * samplesPerStep;
    const bool gateMayClose = !slide && gate;
    double ph = phase;
    for (; i < samples; ++i) {
        // Both atomics are checked at every sample. A Reset or Stop from another thread therefore
        // ends the run at the same sample where the per-sample path would act on it.
        if (resetPending.load(std::memory_order_relaxed) || !running.load(std::memory_order_relaxed)) break;
        const double next = ph + (pattern.getTriplet() ? speed * 0.75 : speed);
        // Stops before the sample whose increment would cross the gate end or the note end.
        // Process handles that sample, so gate closing and note change happen there.
        if ((gateMayClose && next > gateEnd) || next > noteSamples) break;
        ph = next;
    }
    phase = ph;
    return i;
}

// Samples from .. to - 1: the first with the trigger as it is, the rest with
// the trigger off.
void Sequencer::writeOutputs(int from, int to) {
    const float values[kNumOutputs] = {static_cast<float>(pitchRatio),
                                       static_cast<float>(gate),
                                       static_cast<float>(trigger),
                                       static_cast<float>(slideIn),
                                       static_cast<float>(accent),
                                       octaves};
    for (int k = 0; k < kNumOutputs; ++k) {
        float* out = outputs[k];
        if (!out) continue;
        out[from] = values[k];
        const float rest = k == kTriggerOut ? 0.0f : values[k];
        for (int j = from + 1; j < to; ++j) out[j] = rest;
    }
    if (to > from + 1) trigger = 0;
}
