/*
 * Builds a voice's thirteen modules on the heap and tears them down, and carries out the note
 * operations. Each note operation clamps the note to 0..127, takes its frequency from the tuning
 * table and sets the gate and glide flags. Where the operation calls for it, it also restarts both
 * envelopes and the modulation generator. deleteModules serves both the destructor and a
 * constructor that failed part-way, so it leaves every module pointer null.
 */
#include "tarvon2/dsp/voice/Voice.h"

#include "tarvon2/dsp/filter/Filter.h"
#include "tarvon2/dsp/modules/Amp.h"
#include "tarvon2/dsp/modules/Attenuator.h"
#include "tarvon2/dsp/modules/Decimate.h"
#include "tarvon2/dsp/modules/Envelope.h"
#include "tarvon2/dsp/modules/Inverter.h"
#include "tarvon2/dsp/sources/ModGen.h"
#include "tarvon2/dsp/sources/NoiseOsc.h"
#include "tarvon2/dsp/sources/Oscillator.h"
#include "tarvon2/dsp/tables/LookupTables.h"

Voice::Voice() {
    tuningTable.store(noteFreqTab, std::memory_order_relaxed);
    // If any allocation throws, the modules made so far are deleted. The rest are still null from
    // their member initialisers, and delete on null does nothing. The exception then leaves the
    // constructor.
    try {
        osc1 = new Oscillator;
        osc2 = new Oscillator;
        filter = new Filter;
        amp = new Amp;
        modGen = new ModGen;
        vcfEnvelope = new Envelope;
        vcaEnvelope = new Envelope;
        noise = new NoiseOsc;
        decimate = new Decimate;
        inverter1 = new Inverter;
        inverter2 = new Inverter;
        attenuator1 = new Attenuator;
        attenuator2 = new Attenuator;
    } catch (...) {
        deleteModules();
        throw;
    }
    gate = 0;
    // A new voice starts with gate off and both envelopes put into release before any note
    // arrives.
    vcfEnvelope->Release();
    vcaEnvelope->Release();
    sustained = 0;
    glideActive = 0;
    retrigger = 0;
}

Voice::~Voice() { deleteModules(); }

void Voice::setModuleSampleRate(double rate) {
    IOModule* const modules[] = {osc1,        osc2,  filter,   amp,       modGen,      vcfEnvelope, vcaEnvelope,
                                 noise,       decimate, inverter1, inverter2, attenuator1, attenuator2};
    for (IOModule* m : modules) m->setModuleSampleRate(rate);
}

void Voice::deleteModules() {
    // In the order of creation.
    delete osc1;
    delete osc2;
    delete filter;
    delete amp;
    delete modGen;
    delete vcfEnvelope;
    delete vcaEnvelope;
    delete noise;
    delete decimate;
    delete inverter1;
    delete inverter2;
    delete attenuator1;
    delete attenuator2;
    // Nulling after deletion means a repeated call deletes only null pointers.
    osc1 = osc2 = nullptr;
    filter = nullptr;
    amp = nullptr;
    modGen = nullptr;
    vcfEnvelope = vcaEnvelope = nullptr;
    noise = nullptr;
    decimate = nullptr;
    inverter1 = inverter2 = nullptr;
    attenuator1 = attenuator2 = nullptr;
}

int Voice::clampNote(int n) { return n < 0 ? 0 : (n >= kTuningTableSize ? kTuningTableSize - 1 : n); }

float Voice::frequencyOf(int n) const {
    const float* table = tuningTable.load(std::memory_order_relaxed);
    // Any table set through setTuningTable is read at indices 0..127 after clampNote, so it needs
    // at least 128 entries. For example, note 200 reads entry 127 and note −5 reads entry 0.
    return (table ? table : noteFreqTab)[clampNote(n)];
}

void Voice::restartEnvelopes() {
    vcfEnvelope->Retrig();
    vcaEnvelope->Retrig();
}

void Voice::NoteOn(int n, int v) {
    const int key = clampNote(n);
    gate = 1;
    note = key;
    velocity = v;
    frequency = frequencyOf(key);
    glideActive = 0;
    restartEnvelopes();
    modGen->Retrig();
    // A band-limited oscillator keeps its phase; the parabola form restarts.
    if (!osc1->getAliasingFree()) osc1->Reset();
    if (!osc2->getAliasingFree()) osc2->Reset();
}

void Voice::SlideTo(int n, int) {
    const int key = clampNote(n);
    gate = 1;
    glideActive = 1;
    frequency = frequencyOf(key);
    // The comparison needs the previous note, so note is updated only after it. A slide to the
    // same key never restarts the envelopes or the modulation generator, even with retrigger set.
    if (retrigger != 0 && key != note) {
        restartEnvelopes();
        modGen->Retrig();
    }
    note = key;
}

void Voice::NoteOff(int, int) {
    gate = 0;
    glideActive = 0;
    vcfEnvelope->Release();
    vcaEnvelope->Release();
}

void Voice::Run(float*, float*, long n) {
    modGen->blockProcess(n);
    // The oscillators are asked for twice n samples, while the decimator and the modules after it
    // run n.
    osc1->blockProcess(2 * n);
    osc2->blockProcess(2 * n);
    decimate->blockProcess(n);
    filter->blockProcess(n);
    amp->blockProcess(n);
}

bool Voice::isGlideActive() { return glideActive != 0; }

void Voice::setRetrigger(int value) { retrigger = value; }

void Voice::setCurrentNote(int n) {
    const int key = clampNote(n);
    note = key;
    frequency = frequencyOf(key);
}

void Voice::setTuningTable(const float* table) { tuningTable.store(table, std::memory_order_relaxed); }
