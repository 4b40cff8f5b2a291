#include "tarvon2/engine/render/VoiceStages.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "tarvon2/dsp/base/DspMath.h"
#include "tarvon2/dsp/base/IOModule.h"
#include "tarvon2/dsp/base/RepeatingPairs.h"
#include "tarvon2/dsp/filter/Filter.h"
#include "tarvon2/dsp/modules/Attenuator.h"
#include "tarvon2/dsp/modules/Decimate.h"
#include "tarvon2/dsp/modules/Envelope.h"
#include "tarvon2/dsp/modules/Inverter.h"
#include "tarvon2/dsp/sources/ModGen.h"
#include "tarvon2/dsp/sources/NoiseOsc.h"
#include "tarvon2/dsp/sources/Oscillator.h"
#include "tarvon2/dsp/sources/Wavetable.h"
#include "tarvon2/dsp/tables/LookupTables.h"
#include "tarvon2/dsp/voice/Voice.h"
#include "tarvon2/engine/render/BufferFill.h"
#include "tarvon2/registry/TarvonRegistry.h"

namespace render {

using namespace tarvon;   // parameter and socket names

namespace {

void runInverter(Inverter& inverter, float* input, float* output, bool converter, int n) {
    inverter.setInput(Inverter::kInSignal, input);
    inverter.setOutput(Inverter::kOutInverted, output);
    inverter.setMode(converter ? Inverter::kModeUnipolar : Inverter::kModeNegate);
    inverter.blockProcess(n);
}

bool allFinite(const float* x, int n) {
    // On the bits, so the loop takes several at a time: all exponent bits
    // set is an infinity or a NaN.
    int infinite = 0;
    for (int i = 0; i < n; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &x[i], sizeof bits);
        infinite += (bits & 0x7f800000u) == 0x7f800000u;
    }
    return infinite == 0;
}

// Every value the same as the first, bit for bit.
bool sameThroughout(const float* x, int n) {
    std::uint32_t first, differ = 0;
    std::memcpy(&first, &x[0], sizeof first);
    for (int i = 1; i < n; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &x[i], sizeof bits);
        differ |= bits ^ first;
    }
    return differ == 0;
}

// A pulse width folded back into 0..1.
inline float fold(float x) { return x < 0.0f ? -x : (x > 1.0f ? 2.0f - x : x); }

inline float limitFrequency(float f, float nyquist) {
    if (f > nyquist) return nyquist;
    if (f < 1.0f) return 1.0f;
    return f;   // NaN falls through
}

// The cutoff voltage's sum: the smoothed cutoff, the MG's or the cord's
// share, the filter envelope by its amount and the accent sweep.
inline float cutoffSum(float smoothed, float modulation, float envelope, float envelopeAmount, float sweep) {
    return smoothed + modulation + (envelope - 0.3f) * envelopeAmount + sweep;
}

// Key tracking's share of the cutoff for a base frequency.
inline float keyTracking(float base, float tracking, float invRate) {
    return static_cast<float>(tracking * (interp1(base * invRate, logtable, logtablescale) - 0.5));
}

// The cutoff voltage scaled away from 44.1 kHz and kept within 0..0.966
// (NaN too).
inline float cutoffLimited(float cutoff, float factor) {
    cutoff *= factor;
    return !(cutoff >= 0.0f) ? 0.0f : (cutoff > 0.966f ? 0.966f : cutoff);
}

}  // namespace

VoiceStages::VoiceStages(const VoiceBlock& block)
    : block(block),
      k(*block.k),
      P(block.k->P),
      b(*block.buffers),
      S(block.sockets),
      n(block.n),
      n2(2 * block.n),
      syncOn(block.k->P[kSync2to1] != 0.0f),
      accentShut(allZero(block.buffers->accentGate, block.n)) {}

void VoiceStages::begin(Voice* const* all, int count) {
    voices = all;
    voiceCount = count < kMaxVoices ? count : kMaxVoices;
    for (int v = 0; v < voiceCount; ++v) {
        quiet[v] = silent(*voices[v], v);
        envelopeSlot[v] = -1;
    }
    envelopeLanesOn = block.shortcuts.envelopeLanes && S[kSockVcfEnvAmount] == nullptr &&
                      S[kSockVcaEnvAmount] == nullptr && b.envelopeLanes.ready() && b.lanes.next() != nullptr;
}

void VoiceStages::render(int index) {
    Voice& vc = *voices[index];
    lastVoice = &vc;
    lastSetUp = false;
    noteSettings(vc);
    // A silent voice is set up when it next sounds; its note sockets only
    // matter if it is the last voice of the block (see finish).
    const bool isQuiet = quiet[index];
    if (isQuiet && block.shortcuts.quietVoicesWait) return;
    lastSetUp = true;
    if (writesNoteSockets()) noteSockets(vc);
    triggers(vc);
    envelopeSettings(vc);
    modulationGeneratorSettings(vc);
    oscillatorSettings(vc);
    FilterLanes::Lane* const lane = filterWiring(vc);
    if (lane == nullptr || isQuiet) return;

    envelopes(vc, index);
    accentSweep();
    attenuatorAndInverter1(vc);
    modulationGenerator(vc);
    attenuatorAndInverter2(vc);
    pitch(vc);
    pulseWidths();
    frequencyLimits();
    oscillators(vc);
    shaper(vc);
    oscillatorMix();
    vc.decimate->blockProcess(n2);   // down to the base rate, into the filter input
    filterInputs(vc, lane->filterIn);
    cutoff(vc, *lane);
    amplifierGain(*lane);
    const bool lagInLanes = block.shortcuts.amplifierLagLanes || block.shortcuts.lagsInFilterLoop;
    if (!lagInLanes) lagAlone(vc.vcaLag, lane->gain());
    if (b.lanes.claim(vc.filter, lagInLanes ? &vc.vcaLag : nullptr)) runLanes();
}

void VoiceStages::lagAlone(TIntegrator<double>& lag, double* gain) const {
    TIntegrator<double> l = lag;
    for (int i = 0; i < n; ++i) gain[i] = l.QIntegrate(gain[i], kAmplifierLag);
    lag = l;
}

// The lanes' amplifier lags and filters.
void VoiceStages::runLanes() { b.lanes.run(block.out0, block.out1, n, kAmplifierLag, block.shortcuts.lagsInFilterLoop); }

void VoiceStages::finish() {
    runLanes();
    if (lastVoice != nullptr && !(lastSetUp && writesNoteSockets())) noteSockets(*lastVoice);
}

// Within the loop only a cord reads a voice's note sockets.
bool VoiceStages::writesNoteSockets() const { return block.noteCordOut || !block.shortcuts.noteSocketsOnDemand; }

// The settings a note operation reads between blocks, kept current for
// every voice, sounding or not: the voice's and the MG's retrigger (a
// slide or note-on reads them) and what decides whether a note-on resets
// an oscillator. The waveform is set too, since a change resets the
// oscillator: set only when the voice next sounds, a change there and back
// during a silence would not reset it.
void VoiceStages::noteSettings(Voice& vc) {
    vc.setRetrigger(P[kTriggerMode] > 0.0f);
    vc.modGen->setRetrigger(P[kMgRetrigger] != 0.0f);
    const int waves[2] = {k.vco1Wave, k.vco2Wave};
    Oscillator* oscs[2] = {vc.osc1, vc.osc2};
    for (int o = 0; o < 2; ++o) {
        oscs[o]->setWaveform(waves[o]);
        oscs[o]->setAliasingFree(block.aliasingFree);
    }
}

// The voice's note and velocity as control voltages (the tuning table
// reaches the voices when it is installed).
void VoiceStages::noteSockets(Voice& vc) {
    fill(b.midiNote, n, static_cast<float>((vc.note - 64) / 12.0));
    fill(b.midiVelocity, n, static_cast<float>(vc.velocity / 127.0));
}

// Gate and trigger of both envelopes, the filter envelope's accent and the
// MG's retrigger: the sequencer's while it plays voice 0, else none, with
// the VEG trigger source able to hand both envelopes the sequencer's.
void VoiceStages::triggers(Voice& vc) {
    Envelope& fenv = *vc.vcfEnvelope;
    Envelope& aenv = *vc.vcaEnvelope;
    ModGen& mg = *vc.modGen;
    if (block.runStop != 0 && block.midiMode == 0) {
        fenv.setInput(Envelope::kInGate, b.seqGate);
        fenv.setInput(Envelope::kInTrigger, b.seqTrigger);
        aenv.setInput(Envelope::kInGate, b.seqGate);
        aenv.setInput(Envelope::kInTrigger, b.seqTrigger);
        fenv.setInput(Envelope::kInAccent, b.accentGate);
        mg.setInput(ModGen::kRetriggerInput, P[kMgRetrigger] != 0.0f ? b.seqTrigger : nullptr);
    } else {
        fenv.setInput(Envelope::kInGate, nullptr);
        fenv.setInput(Envelope::kInTrigger, nullptr);
        aenv.setInput(Envelope::kInGate, nullptr);
        aenv.setInput(Envelope::kInTrigger, nullptr);
        fenv.setInput(Envelope::kInAccent, nullptr);
        mg.setInput(ModGen::kRetriggerInput, nullptr);
        // The VEG trigger source governs both envelopes.
        if (P[kVegTriggerSource] > 0.5f) {
            fenv.setInput(Envelope::kInGate, b.seqGate);
            fenv.setInput(Envelope::kInTrigger, b.seqTrigger);
        }
        if (P[kVegTriggerSource] > 0.5f) {
            aenv.setInput(Envelope::kInGate, b.seqGate);
            aenv.setInput(Envelope::kInTrigger, b.seqTrigger);
        }
    }
}

// Times, sustain, output and amount input of both envelopes. The amount
// inputs are read before this voice's MG, attenuators and inverters run: a
// cord from those reads what they last wrote (for the voice before, or in
// the last block), never memory the engine did not write.
void VoiceStages::envelopeSettings(Voice& vc) {
    Envelope& fenv = *vc.vcfEnvelope;
    Envelope& aenv = *vc.vcaEnvelope;
    fenv.setAttack(k.vcfAttack);
    fenv.setDecay(k.vcfDecay);
    fenv.setSustain(P[kVcfSustain]);
    fenv.setRelease(k.vcfRelease);
    fenv.setAccentDecay(k.vcfAccentDecay);
    fenv.setOutput(Envelope::kOutEnvelope, b.vcfEnvOut);
    fenv.setInput(Envelope::kInLevel, S[kSockVcfEnvAmount]);
    aenv.setAttack(k.vcaAttack);
    aenv.setDecay(k.vcaDecay);
    aenv.setSustain(P[kVcaSustain]);
    aenv.setRelease(k.vcaRelease);
    aenv.setOutput(Envelope::kOutEnvelope, b.vcaEnvOut);
    aenv.setInput(Envelope::kInLevel, S[kSockVcaEnvAmount]);
}

void VoiceStages::modulationGeneratorSettings(Voice& vc) {
    ModGen& mg = *vc.modGen;
    mg.setFrequency(static_cast<float>(k.mgRate));
    mg.setAmount(P[kMgAmount]);
    mg.setWaveform(k.mgWave);
    mg.setInput(ModGen::kRateInput, b.mgFreq);
    mg.setOutput(ModGen::kControlOutput, b.mgCv);
    mg.setOutput(ModGen::kAudioOutput, b.mgAudio);
    mg.setAudioOutput(P[kMgAudioOutput] != 0.0f);
    mg.setSmoothing(static_cast<float>(k.cM));
    mg.setAliasingFree(block.aliasingFree);
    mg.setWavetable(ModGen::kSawTable, g_wt_mgsaw);
    mg.setWavetable(ModGen::kSquareTable, g_wt_mgsqu);
    mg.setWavetable(ModGen::kTriangleTable, g_wt_tri);
}

// Both oscillators' settings and buffers (waveform and model: noteSettings), and the hard-sync buffer between them.
void VoiceStages::oscillatorSettings(Voice& vc) {
    Oscillator* oscs[2] = {vc.osc1, vc.osc2};
    float* freq[2] = {b.vco1Freq, b.vco2Freq};
    float* pw[2] = {b.vco1Pw, b.vco2Pw};
    float* oscOut[2] = {b.vco1Out, b.vco2Out};
    // Scratch of their own, so the two can run together: VCO-2's in three
    // of the filter scratch buffers, which nothing else uses.
    float* const scratch[2][3] = {{b.oscScratch[0], b.oscScratch[1], b.oscScratch[2]},
                                  {b.filterScratch[0], b.filterScratch[1], b.filterScratch[2]}};
    for (int o = 0; o < 2; ++o) {
        Oscillator& osc = *oscs[o];
        osc.setBassBoost(P[kVcoBoost]);
        osc.setRepeatingFrequencyShortcut(block.shortcuts.repeatingOscillatorFrequency);
        osc.setPhaseRunsShortcut(block.shortcuts.oscillatorPhaseRuns);
        osc.setInput(Oscillator::kFrequencyInput, freq[o]);
        osc.setInput(Oscillator::kPulseWidthInput, pw[o]);
        osc.setOutput(Oscillator::kAudioOutput, oscOut[o]);
        osc.setOutput(Oscillator::kPhaseOutput, scratch[o][0]);
        osc.setOutput(Oscillator::kSpareOutput, scratch[o][1]);
        osc.setOutput(Oscillator::kPeriodOutput, scratch[o][2]);
        osc.setWavetable(Oscillator::kSawTable, g_wt_saw);
        osc.setWavetable(Oscillator::kSquareTable, g_wt_squ);
        osc.setWavetable(Oscillator::kTriangleTable, g_wt_tri);
    }
    vc.osc1->setOutput(Oscillator::kSyncOutput, syncOn ? b.sync : nullptr);
    vc.osc2->setInput(Oscillator::kSyncInput, syncOn ? b.sync : nullptr);
}

// The decimator and the filter, wired to the lane where the filter waits
// to run with other voices' filters; null when the lanes have no buffers.
FilterLanes::Lane* VoiceStages::filterWiring(Voice& vc) {
    FilterLanes::Lane* const lane = b.lanes.next();
    if (lane == nullptr) return nullptr;
    vc.decimate->setInput(Decimate::kInOversampled, b.oscMix);
    vc.decimate->setOutput(Decimate::kOutDecimated, lane->filterIn);
    Filter& flt = *vc.filter;
    flt.setPreGain(2.0f);
    flt.setResonance(P[kFilterResonance]);
    flt.setFilterMode(block.filterMode);
    flt.setSettledCoefficients(block.shortcuts.settledFilterCoefficients);
    flt.setCoefficientsInLoop(block.shortcuts.filterCoefficientsInLoop);
    flt.setInput(Filter::kAudioInput, lane->filterIn);
    flt.setInput(Filter::kCutoffInput, lane->cutoffCv);
    flt.setInput(Filter::kResonanceInput, b.smoothResonance);
    flt.setOutput(Filter::kAudioOutput, lane->filterOut);
    for (int s = 0; s < 4; ++s) flt.setInput(Filter::kCoefficientScratch + s, lane->scratch[s]);
    return lane;
}

// A silent voice costs nothing: played from MIDI, one with its gate off and
// its amplitude envelope run down; with the sequencer's MIDI mode, every
// voice but voice 0, and voice 0 too while it is stopped and silent.
bool VoiceStages::silent(Voice& vc, int index) const {
    const float level = std::fabs(vc.vcaEnvelope->GetValue());
    if (block.midiMode == 1) return vc.gate == 0 && level < 0.001f;
    if (block.midiMode == 0) return index != 0 || (block.runStop == 0 && vc.gate == 0 && level < 0.001f);
    return false;
}

// The filter envelope, then the amplitude envelope. In lanes they ran with
// other voices' envelopes, and their output is taken from the voice's slot;
// otherwise the two step together, the filter envelope first at every
// sample, as if it had run its whole block before the amplitude envelope
// (which is how they run without that shortcut).
void VoiceStages::envelopes(Voice& vc, int index) {
    if (envelopeLanesOn) {
        if (envelopeSlot[index] < 0) runEnvelopeLanes(index);
        const int slot = envelopeSlot[index];
        std::memcpy(b.vcfEnvOut, b.envelopeLanes.filterEnvelope(slot), static_cast<size_t>(n) * sizeof(float));
        std::memcpy(b.vcaEnvOut, b.envelopeLanes.amplitudeEnvelope(slot), static_cast<size_t>(n) * sizeof(float));
        return;
    }
    if (block.shortcuts.envelopePairs) {
        Envelope* const pair[2] = {vc.vcfEnvelope, vc.vcaEnvelope};
        Envelope::blockProcessGroup(pair, 2, n);
        return;
    }
    vc.vcfEnvelope->blockProcess(n);
    vc.vcaEnvelope->blockProcess(n);
}

// The envelopes of this voice and the next sounding ones, up to the
// lanes' count, set up and run side by side, each pair into its slot.
// Their inputs are block-wide (sequencer, accent gate) or none, so running
// ahead of the other voices' stages changes nothing they read.
void VoiceStages::runEnvelopeLanes(int from) {
    Envelope* group[2 * EnvelopeLanes::kVoices];
    int m = 0, slot = 0;
    for (int v = from; v < voiceCount && slot < EnvelopeLanes::kVoices; ++v) {
        if (quiet[v]) continue;
        Voice& vc = *voices[v];
        triggers(vc);
        envelopeSettings(vc);
        vc.vcfEnvelope->setOutput(Envelope::kOutEnvelope, b.envelopeLanes.filterEnvelope(slot));
        vc.vcaEnvelope->setOutput(Envelope::kOutEnvelope, b.envelopeLanes.amplitudeEnvelope(slot));
        group[m++] = vc.vcfEnvelope;
        group[m++] = vc.vcaEnvelope;
        envelopeSlot[v] = slot++;
    }
    Envelope::blockProcessGroup(group, m, n);
}

// The accent sweep follows the filter envelope up while the accent gate is
// on and falls back otherwise. One sweep serves every voice; its state is
// kept in a local while the loop runs, so the buffer stores cannot alias it.
void VoiceStages::accentSweep() {
    TIntegrator<double> sweep = *block.accentSweep;
    const float accent = P[kAccentAmount];
    const double rise = k.accentRise, fall = k.accentFall;
    if (accentShut && block.shortcuts.settledAccentFall) {
        fallingSweep(sweep, fall);
        *block.accentSweep = sweep;
        return;
    }
    for (int i = 0; i < n; ++i) {
        const double target = b.vcfEnvOut[i] * accent;
        if (b.accentGate[i] != 0.0f && target > sweep.GetValue())
            sweep.QIntegrate(target, rise);
        else
            sweep.QIntegrate(0.0, fall);
        b.accentSweep[i] = static_cast<float>(sweep.GetValue());
    }
    *block.accentSweep = sweep;
}

// With the accent gate shut all block the sweep only falls, whatever the
// voice: a chain of steps toward 0 with one coefficient. Once it has
// settled into the ripple of its offset, the value two steps back comes
// round again, and from there the chain repeats that pair exactly: the
// rest of the block is filled from it.
void VoiceStages::fallingSweep(TIntegrator<double>& sweep, double fall) {
    float* out = b.accentSweep;
    double older = 0.0, old = 0.0;
    for (int i = 0; i < n; ++i) {
        const double v = sweep.QIntegrate(0.0, fall);
        out[i] = static_cast<float>(v);
        if (i >= 2 && v == older) {
            // Settled: the value at i + 2m is v, at i + 2m + 1 it is old.
            for (int j = i + 1; j < n; ++j) out[j] = out[j - 2];
            const bool evenRest = (n - 1 - i) % 2 == 0;
            double offset = sweep.GetOffset();
            if ((n - 1 - i) % 2 != 0) offset = -offset;
            sweep.SetState(evenRest ? v : old, offset);
            return;
        }
        older = old;
        old = v;
    }
}

// Attenuator 1 (bias output) and inverter 1; they run only when cords exist.
void VoiceStages::attenuatorAndInverter1(Voice& vc) {
    if (!block.cords) return;
    Attenuator& at = *vc.attenuator1;
    at.setInput(Attenuator::kInSignal, S[kSockAttenuator1Input]);
    for (int o = 0; o < 4; ++o) at.setOutput(o, b.attenuator1Out[o]);
    at.setGain(P[kOutputVariable1]);
    at.setBias(P[kOutputBias]);
    at.blockProcess(n);
    runInverter(*vc.inverter1, S[kSockInverter1Input], b.inverter1Out, P[kInverter1Mode] > 0.5f, n);
}

// The modulation generator, when something listens to it: its rate and
// amount per sample from the smoothed rate and the frequency and amount
// cords, kept within a quarter of the rate and within +-1.
void VoiceStages::modulationGenerator(Voice& vc) {
    const bool runs = P[kMgVco1Dest] > 0.0f || P[kMgVco2Dest] > 0.0f || P[kMgVcfDest] > 0.0f ||
                      P[kMgVcaDest] > 0.0f || P[kMgPw1Dest] > 0.0f || P[kMgAudioOutput] > 0.0f ||
                      S[kSockMgFreqCv] != nullptr || S[kSockMgAmountCv] != nullptr || block.mgCordOut;
    if (!runs) {
        zero(b.mgCv, n);
        zero(b.mgAudio, n);
        return;
    }
    const float* fcv = S[kSockMgFreqCv];
    const float* acv = S[kSockMgAmountCv];
    for (int i = 0; i < n; ++i) {
        const float kf = fcv ? vcotunetab[vcoTuneIndex(fcv[i])] : 1.0f;
        const float amount = acv ? acv[i] * P[kMgAmount] : P[kMgAmount];
        b.mgFreq[i] = b.smoothMgRate[i] * kf;
        b.mgAmount[i] = amount;
    }
    for (int i = 0; i < n; ++i) {
        if (b.mgFreq[i] > k.quarter) b.mgFreq[i] = k.quarter;
        b.mgAmount[i] = b.mgAmount[i] < -1.0f ? -1.0f : (b.mgAmount[i] > 1.0f ? 1.0f : b.mgAmount[i]);
    }
    ModGen& mg = *vc.modGen;
    mg.setInput(ModGen::kAmountInput, b.mgAmount);
    mg.blockProcess(n);
}

// Attenuator 2 (lag output) and inverter 2; they run only when cords exist.
void VoiceStages::attenuatorAndInverter2(Voice& vc) {
    if (!block.cords) return;
    Attenuator& at = *vc.attenuator2;
    at.setInput(Attenuator::kInSignal, S[kSockAttenuator2Input]);
    for (int o = 0; o < 4; ++o) at.setOutput(o, b.attenuator2Out[o]);
    at.setGain(P[kOutputVariable2]);
    at.setLag(P[kOutputLagTime]);
    at.setMode(Attenuator::kModeLag);
    at.blockProcess(n);
    runInverter(*vc.inverter2, S[kSockInverter2Input], b.inverter2Out, P[kInverter2Mode] > 0.5f, n);
}

// The note's frequency, glided, times the sequencer's pitch; each VCO's
// frequency from it with its tune, range and pitch CV (a cord, else the MG).
void VoiceStages::pitch(Voice& vc) {
    const float* cv1 = S[kSockVco1CvInput];
    const float* cv2 = S[kSockVco2CvInput];
    const float mg1 = P[kMgVco1Dest];
    const float mg2 = P[kMgVco2Dest];
    const bool gliding = vc.isGlideActive();
    const double target = vc.frequency;
    const double glideCoef = k.glideCoef, range1 = k.range1, range2 = k.range2;
    // Without a cord or the MG on a VCO's pitch (the MG's CV times 0 adds
    // nothing while it is finite), its tuning factor is the block's own,
    // the same for every voice: looked up once.
    const bool free1 = cv1 == nullptr && mg1 == 0.0f, free2 = cv2 == nullptr && mg2 == 0.0f;
    const bool shared = block.shortcuts.sharedTuneFactors && (free1 || free2) && allFinite(b.mgCv, n);
    if (shared) sharedTuneFactors();
    const float* f1 = shared && free1 ? tuneFactor[0] : nullptr;
    const float* f2 = shared && free2 ? tuneFactor[1] : nullptr;
    TIntegrator<double> glide = vc.glide;
    if (!gliding && f1 && f2) {
        // A held pitch, both VCOs on the shared factors: nothing carries
        // from sample to sample. Where the sequencer's pitch and the
        // factors only repeat a pair, so do the frequencies.
        glide.Load(target);
        const double held = glide.GetValue();
        const bool pairs = block.shortcuts.repeatingPitch && tuneFactorPairs && sequencerPitchPairs();
        const int m = pairs && n > 2 ? 2 : n;
        const float* __restrict seq = b.seqPitch;
        float* __restrict base = b.baseFreq;
        float* __restrict freq1 = b.vco1Freq;
        float* __restrict freq2 = b.vco2Freq;
        for (int i = 0; i < m; ++i) {
            const double f = held * static_cast<double>(seq[i]);
            base[i] = static_cast<float>(f);
            freq1[i] = static_cast<float>(f * f1[i] * range1);
            freq2[i] = static_cast<float>(f * f2[i] * range2);
        }
        if (m < n)
            for (float* out : {base, freq1, freq2}) dsp::fillPairs(out, n);
        vc.glide = glide;
        return;
    }
    for (int i = 0; i < n; ++i) {
        const float m1 = cv1 ? cv1[i] : b.mgCv[i] * mg1;
        const float m2 = cv2 ? cv2[i] : b.mgCv[i] * mg2;
        if (gliding)
            glide.QIntegrate(target, glideCoef);
        else
            glide.Load(target);
        const double base = glide.GetValue() * static_cast<double>(b.seqPitch[i]);
        const float t1 = f1 ? f1[i] : vcotunetab[vcoTuneIndex(m1 + b.smoothVco1Tune[i])];
        const float t2 = f2 ? f2[i] : vcotunetab[vcoTuneIndex(m2 + b.smoothVco2Tune[i])];
        b.baseFreq[i] = static_cast<float>(base);
        b.vco1Freq[i] = static_cast<float>(base * t1 * range1);
        b.vco2Freq[i] = static_cast<float>(base * t2 * range2);
    }
    vc.glide = glide;
}

// Both VCOs' tuning factors from the smoothed tunes alone, once a block,
// into the smoother scratch (which nothing else writes).
void VoiceStages::sharedTuneFactors() {
    if (tuneFactor[0] != nullptr) return;
    float* f1 = b.smootherScratch;
    float* f2 = b.smootherScratch + n;
    // Settled tunes repeat a pair of values, and so do their factors.
    tuneFactorPairs = block.shortcuts.repeatingPitch && n > 2 && dsp::repeatsInPairs(b.smoothVco1Tune, n) &&
                      dsp::repeatsInPairs(b.smoothVco2Tune, n);
    const int m = tuneFactorPairs ? 2 : n;
    for (int i = 0; i < m; ++i) {
        f1[i] = vcotunetab[vcoTuneIndex(b.smoothVco1Tune[i])];
        f2[i] = vcotunetab[vcoTuneIndex(b.smoothVco2Tune[i])];
    }
    if (tuneFactorPairs) {
        dsp::fillPairs(f1, n);
        dsp::fillPairs(f2, n);
    }
    tuneFactor[0] = f1;
    tuneFactor[1] = f2;
}

// The sequencer's pitch is the same for every voice of the block: whether
// it repeats a pair is found once.
bool VoiceStages::sequencerPitchPairs() {
    if (seqPitchPairs < 0) seqPitchPairs = dsp::repeatsInPairs(b.seqPitch, n) ? 1 : 0;
    return seqPitchPairs != 0;
}

// Pulse widths from the smoothed settings, moved by the PW cords, or
// without cords by the MG on VCO-1.
void VoiceStages::pulseWidths() {
    const float* pw1cv = S[kSockVco1PwCv];
    const float* pw2cv = S[kSockVco2PwCv];
    if (pw1cv == nullptr && pw2cv == nullptr) {
        const bool mgToPw = P[kMgPw1Dest] != 0.0f;
        for (int i = 0; i < n; ++i) {
            float p1 = b.smoothVco1Pw[i];
            if (mgToPw) p1 = fold(p1 + b.mgCv[i] * 0.5f);
            b.vco1Pw[i] = p1;
            b.vco2Pw[i] = b.smoothVco2Pw[i];
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        float p1 = b.smoothVco1Pw[i];
        float p2 = b.smoothVco2Pw[i];
        if (pw1cv) p1 += pw1cv[i] * 0.5f;
        if (pw2cv) p2 += pw2cv[i] * 0.5f;
        b.vco1Pw[i] = fold(p1);
        b.vco2Pw[i] = fold(p2);
    }
}

// Both frequencies within 1 Hz .. Nyquist; with hard sync VCO-2 never below VCO-1.
void VoiceStages::frequencyLimits() {
    float* __restrict f1 = b.vco1Freq;
    float* __restrict f2 = b.vco2Freq;
    const float nyquist = k.nyquist;
    for (int i = 0; i < n; ++i) {
        f1[i] = limitFrequency(f1[i], nyquist);
        f2[i] = limitFrequency(f2[i], nyquist);
    }
    if (syncOn)
        for (int i = 0; i < n; ++i) f2[i] = f2[i] < f1[i] ? f1[i] : f2[i];
}

// VCO-1, the VCO-1 -> VCO-2 frequency modulation, then VCO-2, each at the
// double rate and only when something hears it.
void VoiceStages::oscillators(Voice& vc) {
    const bool runs1 = P[kVco1Level] > 0.0f || P[kVco1FilterMod] > 0.0f || P[kVco2FreqMod] > 0.0f || P[kSync2to1] > 0.0f;
    const bool runs2 = P[kVco2Level] > 0.0f || P[kVco2FreqMod] > 0.0f || P[kRing1x2] > 0.0f;
    const bool fm = P[kVco2Mod] > 0.0f && P[kVco2FreqMod] > 0.0f;
    if (runs1 && runs2 && !fm && !syncOn && block.shortcuts.oscillatorPairs) {
        // Neither hears the other: their phase chains step together.
        Oscillator::blockProcessPair(*vc.osc1, *vc.osc2, n2);
        return;
    }
    if (runs1)
        vc.osc1->blockProcess(n2);
    else
        zero(b.vco1Out, n2);

    if (fm) {
        const double depth = static_cast<double>(P[kVco2FreqMod]) * 8.0;
        for (int i = 0; i < n; ++i) {
            const float f = static_cast<float>(b.vco2Freq[i] * std::pow(2.0, b.vco1Out[2 * i] * depth));
            b.vco2Freq[i] = limitFrequency(f, k.nyquist);
        }
    }

    if (runs2)
        vc.osc2->blockProcess(n2);
    else
        zero(b.vco2Out, n2);
}

// The shaper folds both oscillators through a sine of their low-passed
// selves, then takes the slow average back out.
void VoiceStages::shaper(Voice& vc) {
    const float* shaperCv = S[kSockShaperCvInput];
    if (!(P[kVcoShaper] > 0.0f || shaperCv != nullptr)) return;
    for (int j = 0; j < n2; ++j) {
        float s = b.smoothShaper[j / 2];
        if (shaperCv) s *= shaperCv[j / 2];
        s = std::fabs(s);
        if (s > 1.0f) s = 1.0f;
        const double c = s * -0.045 + 0.07;
        const double y1 = vc.shaperLowpass1.QIntegrate(b.vco1Out[j], c);
        const double y2 = vc.shaperLowpass2.QIntegrate(b.vco2Out[j], c);
        b.vco1Out[j] = static_cast<float>(b.vco1Out[j] * (1.0 - s) + std::sin(y1 * 30.0 * s) * s);
        b.vco2Out[j] = static_cast<float>(b.vco2Out[j] * (1.0 - s) + std::sin(y2 * 30.0 * s) * s);
    }
    for (int j = 0; j < n2; ++j) {
        b.vco1Out[j] -= static_cast<float>(vc.dcBlocker[0].QIntegrate(b.vco1Out[j], 0.01));
        b.vco2Out[j] -= static_cast<float>(vc.dcBlocker[1].QIntegrate(b.vco2Out[j], 0.01));
    }
}

// The two oscillators at their levels, balanced by the balance cord, or
// VCO-1 ring-modulated by VCO-2.
void VoiceStages::oscillatorMix() {
    const float* bal = S[kSockVcoBalanceCv];
    const float l1 = P[kVco1Level];
    const float l2 = P[kVco2Level];
    const bool ring = P[kRing1x2] != 0.0f;
    for (int j = 0; j < n2; ++j) {
        float w1 = 1.0f, w2 = 1.0f;
        if (bal) {
            const double bv = bal[j / 2] * 0.5 + 0.5;
            w1 = static_cast<float>(1.0 - bv);
            w2 = static_cast<float>(bv);
        }
        float m;
        if (ring)
            m = b.vco1Out[j] * 1.5f * b.vco2Out[j] * l1 * w1 + b.vco2Out[j] * l2 * w2;
        else
            m = b.vco1Out[j] * l1 * w1 + b.vco2Out[j] * l2 * w2;
        b.oscMix[j] = m * 0.5f;
    }
}

// Noise, the aux input and the MG's audio output join the oscillators at
// the filter's input; the noise/aux balance cord weighs the first two.
void VoiceStages::filterInputs(Voice& vc, float* filterIn) {
    const float* bal = S[kSockNoiseAuxBalanceCv];
    if (P[kNoiseLevel] > 0.0f) {
        NoiseOsc& ns = *vc.noise;
        ns.setColor(static_cast<float>(P[kNgColor] * (P[kFilterResonance] * -0.8 + 1.0)));
        const float g = (2.0f - P[kNgColor]) * (2.0f - P[kNgColor]) * P[kNoiseLevel];
        ns.setOutput(NoiseOsc::kNoiseOutput, b.noiseOut);
        ns.setInput(NoiseOsc::kColorInput, S[kSockNoiseCv]);
        ns.blockProcess(n);
        for (int i = 0; i < n; ++i) {
            const float wn = bal ? static_cast<float>(1.0 - (bal[i] * 0.5 + 0.5)) : 1.0f;
            filterIn[i] += b.noiseOut[i] * g * wn;
        }
    }
    if (P[kAuxLevel] > 0.0f && block.aux != nullptr) {
        for (int i = 0; i < n; ++i) {
            const float wa = bal ? static_cast<float>(bal[i] * 0.5 + 0.5) : 1.0f;
            filterIn[i] += block.aux[i] * 3.0f * P[kAuxLevel] * wa;
        }
    }
    if (P[kMgAudioOutput] != 0.0f) {
        const double a = P[kMgAmount];
        for (int i = 0; i < n; ++i) filterIn[i] = static_cast<float>(filterIn[i] + b.mgAudio[i] * a);
    }
}

// The cutoff voltage: the smoothed cutoff, the MG or the VCF cord, the
// filter envelope by its amount, the accent sweep, key tracking and the
// VCOs' modulation, scaled away from 44.1 kHz and kept within 0..0.966.
void VoiceStages::cutoff(Voice& vc, FilterLanes::Lane& lane) {
    const float* cutCv = S[kSockVcfCvInput];
    const float mgToCut = P[kMgVcfDest] * 0.25f;
    const float tracking = P[kVcfTracking] * 4.0f;
    const bool vcoMod = P[kVco1FilterMod] > 0.0f || P[kVco2FreqMod] > 0.0f;
    const bool vco2ToVcf = P[kVco2Mod] == 0.0f;
    const float factor = vc.filter->sampleRate() == 44100.0 ? 1.0f : 0.755f;
    const float accent = P[kAccentAmount];
    const bool tracked = P[kVcfTracking] > 0.0f;
    const float invRate = k.invRate;
    TIntegrator<double> cvLag = vc.vcfCvLag, vco1Lag = vc.vco1ToVcfLag, vco2Lag = vc.vco2ToVcfLag;
    // Key tracking follows the base frequency alone, which a held note
    // keeps: it is looked up again only when that frequency changes.
    float trackedBase = 0.0f, trackOffset = 0.0f;
    bool trackKnown = false;
    if (!cutCv && !vcoMod && block.shortcuts.heldPitchCutoff && (!tracked || sameThroughout(b.baseFreq, n))) {
        // No cord, no VCO modulation, a held pitch: nothing carries from
        // sample to sample, and the loop takes several at a time.
        if (tracked) trackOffset = keyTracking(b.baseFreq[0], tracking, invRate);
        for (int i = 0; i < n; ++i) {
            const float f = mgToCut * b.mgCv[i];
            float cutoff = cutoffSum(b.smoothCutoff[i], f, b.vcfEnvOut[i], b.smoothEnvMod[i], b.accentSweep[i] * accent);
            if (tracked) cutoff += trackOffset;
            lane.cutoffCv[i] = cutoffLimited(cutoff, factor);
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        const float f = cutCv ? cvLag.QIntegrate(cutCv[i], 0.15f) : mgToCut * b.mgCv[i];
        float cutoff = cutoffSum(b.smoothCutoff[i], f, b.vcfEnvOut[i], b.smoothEnvMod[i], b.accentSweep[i] * accent);
        if (tracked) {
            const float base = b.baseFreq[i];
            if (!trackKnown || !(base == trackedBase) || !block.shortcuts.keyTrackingOnChange) {
                trackOffset = keyTracking(base, tracking, invRate);
                trackedBase = base;
                trackKnown = true;
            }
            cutoff += trackOffset;
        }
        if (vcoMod) {
            float c = cutoff;
            c = c + static_cast<float>(vco1Lag.QIntegrate(b.smoothVco1FilterMod[i] * b.vco1Out[2 * i] * (c * -0.99f + 1.0f), 0.15));
            if (vco2ToVcf)
                c = c + static_cast<float>(vco2Lag.QIntegrate(b.smoothVco2FreqMod[i] * b.vco2Out[2 * i] * (c * -0.99f + 1.0f), 0.15));
            cutoff = c;
        }
        lane.cutoffCv[i] = cutoffLimited(cutoff, factor);
    }
    vc.vcfCvLag = cvLag;
    vc.vco1ToVcfLag = vco1Lag;
    vc.vco2ToVcfLag = vco2Lag;
}

// The amplifier's gain: the amplitude envelope moved by the VCA cord or
// the MG and by the accent, through a short lag. Here the lag's input;
// the lag itself and the product with the filter output are taken when
// the lanes run.
void VoiceStages::amplifierGain(FilterLanes::Lane& lane) {
    const float* vcaCv = S[kSockVcaCvInput];
    const float accentVol = P[kAccentVolume] * P[kAccentAmount];
    const float mgToVca = P[kMgVcaDest];
    double* const gain = lane.gain();
    // The cord's and the MG's cases apart: each loop is then plain enough
    // to take several samples at a time.
    const float* v = vcaCv;
    if (!v) {
        float* mg = b.mgAmount;   // free again: the MG has run
        for (int i = 0; i < n; ++i) mg[i] = b.mgCv[i] * mgToVca;
        v = mg;
    }
    for (int i = 0; i < n; ++i) {
        const float av = accentVol * b.accentSweep[i];
        gain[i] = b.vcaEnvOut[i] * 0.5 * (v[i] + 1.0 + av);
    }
}

}  // namespace render
