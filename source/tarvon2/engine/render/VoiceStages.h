#pragma once
// The stages one voice runs through in a block, in their fixed order.
//
// Every voice below the polyphony limit that may sound is set up each
// block (a silent one keeps only what its note operations read): the note
// sockets, the envelope and modulation triggers, the settings of its
// envelopes, modulation generator and oscillators, and the wiring of its
// decimator and filter. A voice that sounds then runs: envelopes, the
// accent sweep, attenuator and inverter 1, the modulation generator,
// attenuator and inverter 2, pitch, pulse widths, frequency limits, the
// oscillators, the shaper, the oscillator mix, the decimator, noise, aux
// and MG audio into the filter, the cutoff, and the amplifier's gain. The
// amplifier's lag and the filter itself run later, with other voices' lags
// and filters (FilterLanes), and add filter output x gain to the output.
//
// All voices share the render buffers: each stage reads and writes them for
// the voice at hand, so one voice's stages all run before the next voice's.

#include "tarvon2/dsp/base/TIntegrator.h"
#include "tarvon2/engine/render/BlockConstants.h"
#include "tarvon2/engine/render/FilterLanes.h"
#include "tarvon2/engine/render/RenderBuffers.h"
#include "tarvon2/engine/render/RenderShortcuts.h"

class Voice;

namespace render {

// What every voice of a block shares.
struct VoiceBlock {
    const BlockConstants* k = nullptr;
    RenderBuffers* buffers = nullptr;
    float* const* sockets = nullptr;     // the input sockets' variables once the cords are routed
    const float* aux = nullptr;          // the aux sum; null with the aux input off
    TIntegrator<double>* accentSweep = nullptr;   // one sweep for the engine, advanced by every sounding voice
    bool cords = false;                  // the routing holds a cord
    bool mgCordOut = false;              // a cord starts at the MG CV output
    bool noteCordOut = false;            // a cord starts at the MIDI note or velocity output
    int runStop = 0;
    int midiMode = 0;
    int filterMode = 0;
    bool aliasingFree = false;
    RenderShortcuts shortcuts;           // all taken but where the tests ask for the reference path
    float* out0 = nullptr;
    float* out1 = nullptr;
    int n = 0;
};

class VoiceStages {
public:
    explicit VoiceStages(const VoiceBlock& block);
    VoiceStages(const VoiceStages&) = delete;
    VoiceStages& operator=(const VoiceStages&) = delete;

    static constexpr int kMaxVoices = 32;

    // The block's voices, before the first is rendered: which of them
    // sound is decided here, once, since a voice's envelopes may run ahead
    // of its turn.
    void begin(Voice* const* voices, int count);
    // Voice `index` through every stage. A silent one keeps only the
    // settings its note operations read; the rest of its set-up waits
    // until it sounds again.
    void render(int index);
    // After the last voice: the voices still waiting in the lanes run, and
    // the note sockets hold the last voice's note and velocity, as cords
    // read them in the next block, whether that voice sounded or not (and
    // whether a cord read them in this block or not).
    void finish();

private:
    // For every voice.
    void noteSettings(Voice& voice);
    // Set-up, for a voice that may sound.
    bool writesNoteSockets() const;
    void noteSockets(Voice& voice);
    void triggers(Voice& voice);
    void envelopeSettings(Voice& voice);
    void modulationGeneratorSettings(Voice& voice);
    void oscillatorSettings(Voice& voice);
    FilterLanes::Lane* filterWiring(Voice& voice);
    bool silent(Voice& voice, int index) const;

    // Sound, for a voice that sounds.
    void envelopes(Voice& voice, int index);
    void runEnvelopeLanes(int from);
    void accentSweep();
    void fallingSweep(TIntegrator<double>& sweep, double fall);
    void attenuatorAndInverter1(Voice& voice);
    void modulationGenerator(Voice& voice);
    void attenuatorAndInverter2(Voice& voice);
    void pitch(Voice& voice);
    void sharedTuneFactors();
    bool sequencerPitchPairs();
    void pulseWidths();
    void frequencyLimits();
    void oscillators(Voice& voice);
    void shaper(Voice& voice);
    void oscillatorMix();
    void filterInputs(Voice& voice, float* filterIn);
    void cutoff(Voice& voice, FilterLanes::Lane& lane);
    void amplifierGain(FilterLanes::Lane& lane);
    void runLanes();
    void lagAlone(TIntegrator<double>& lag, double* gain) const;

    static constexpr double kAmplifierLag = 0.08;

    const VoiceBlock& block;
    const BlockConstants& k;
    const float* P;          // the block's parameters, read as P[tarvon::kFilterCutoff]
    RenderBuffers& b;
    float* const* S;         // input sockets, read as S[tarvon::kSockVcfCvInput]
    const int n;             // samples at the base rate
    const int n2;            // samples at the oscillators' double rate
    const bool syncOn;       // hard sync: VCO-1 resets VCO-2
    const bool accentShut;   // the accent gate is 0 all block
    Voice* const* voices = nullptr;
    int voiceCount = 0;
    bool quiet[kMaxVoices] = {};
    // The voices' envelopes run in groups ahead of their turns while no
    // cord feeds an envelope's level (which another voice's stages might
    // write); the slot of each voice whose envelopes ran, else -1.
    bool envelopeLanesOn = false;
    int envelopeSlot[kMaxVoices] = {};
    // The VCOs' tuning factors shared by every voice, once worked out.
    const float* tuneFactor[2] = {};
    bool tuneFactorPairs = false;   // both only repeat a pair of values
    int seqPitchPairs = -1;         // the sequencer's pitch only repeats a pair; -1: not yet known
    Voice* lastVoice = nullptr;
    bool lastSetUp = false;  // the last voice's note sockets are written
};

}  // namespace render
