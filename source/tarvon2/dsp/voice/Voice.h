#pragma once
// One playing voice: the note state of one note and its own set of
// synthesis modules. The voice wires nothing and, in normal play, runs
// nothing: the render loop attaches every buffer, runs the modules and
// reads the note state; the note operations change that state and poke the
// envelopes, the modulation generator and the oscillators.
//
// The note operations run on the audio thread (the engine queues other
// threads' requests for its next render call, or runs them with no block
// running): they poke modules the render loop owns. The note-state fields
// are atomic because the editor reads them while blocks render.

#include <atomic>

#include "tarvon2/dsp/base/TIntegrator.h"

class Oscillator;
class Filter;
class Amp;
class ModGen;
class Envelope;
class Decimate;
class NoiseOsc;
class Attenuator;
class Inverter;

class Voice {
public:
    static constexpr int kTuningTableSize = 128;   // notes 0..127

    Voice();
    virtual ~Voice();
    // A voice owns its modules: it cannot be copied.
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Notes outside 0..127 are taken as the nearest end of the range.
    virtual void NoteOn(int note, int velocity);
    // Legato move to another pitch; the velocity is not used.
    virtual void SlideTo(int note, int velocity);
    // Releases the voice whatever note it holds; both arguments are unused.
    virtual void NoteOff(int note, int velocity);
    // Runs part of the module chain (MG, both oscillators at twice the
    // length, decimator, filter, amplifier); the buffers are not used and
    // nothing in the instrument calls it.
    virtual void Run(float* input, float* output, long n);
    virtual bool isGlideActive();
    virtual void setRetrigger(int value);

    // Moves to a note without touching gate, glide or envelopes.
    void setCurrentNote(int note);
    // Stores the table only; the frequency follows at the next note
    // operation. A null table means the equal-tempered note table.
    void setTuningTable(const float* table);
    // Hands every module of the voice the rate it runs at.
    void setModuleSampleRate(double rate);

    // Note state.
    std::atomic<int> gate{0};
    std::atomic<int> note{64};
    std::atomic<int> velocity{127};
    std::atomic<float> frequency{110.0f};   // Hz, tuning-table entry of the current note
    std::atomic<int> glideActive{0};
    std::atomic<int> retrigger{0};
    std::atomic<int> sustained{0};           // pedal hold, kept by the MIDI handling
    std::atomic<const float*> tuningTable{nullptr};

    // Modules, owned (declaration order; created in the order of the constructor).
    Oscillator* osc1 = nullptr;
    Oscillator* osc2 = nullptr;
    Filter* filter = nullptr;
    Amp* amp = nullptr;
    ModGen* modGen = nullptr;
    Envelope* vcfEnvelope = nullptr;
    Envelope* vcaEnvelope = nullptr;
    Decimate* decimate = nullptr;
    NoiseOsc* noise = nullptr;
    Attenuator* attenuator1 = nullptr;
    Attenuator* attenuator2 = nullptr;
    Inverter* inverter1 = nullptr;
    Inverter* inverter2 = nullptr;

    // Smoothing state that only the render loop reads and writes.
    TIntegrator<double> glide;
    TIntegrator<double> vco1ToVcfLag;
    TIntegrator<double> vco2ToVcfLag;
    TIntegrator<double> vcaLag;
    TIntegrator<double> dcBlocker[2];
    TIntegrator<double> vcfCvLag;
    TIntegrator<double> shaperLowpass1;
    TIntegrator<double> shaperLowpass2;

private:
    static int clampNote(int note);
    float frequencyOf(int note) const;
    void restartEnvelopes();
    void deleteModules();
};
