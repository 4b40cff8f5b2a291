#pragma once
// A small stand-in for the render loop: one voice's modules wired through
// buffers in the order the render loop runs them, so tests and benchmarks
// can play a note without a host or an engine.
//
// What it does, per block: the block constants and parameter smoothing
// (cutoff, resonance, envelope amount, oscillator tunings and pulse widths;
// the first block jumps to its targets as after a patch load), the accent
// gate from "Accent Manual", envelope times and wiring, the silent-voice
// skip of the polyphonic MIDI mode, envelopes, accent sweep, pitch with
// glide, pulse widths, frequency limits, both oscillators, mix, decimator,
// cutoff voltage (envelope, accent, key tracking, rate pre-scale, clamp),
// filter and output amplifier with its lag. Host blocks are split at event
// offsets like the real splitter does.
//
// What it leaves out: the sequencer (pitch ratio 1, no gate or trigger
// buffers), cords and sockets, the modulation generator, noise, aux input,
// shaper, oscillator FM and sync, attenuators and inverters, pitch bend,
// mod wheel and pressure, the delay lines, the output gain and the right
// channel. It owns its buffers instead of sharing them with other voices.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tarvon2/dsp/base/DspMath.h"
#include "tarvon2/dsp/base/IOModule.h"
#include "tarvon2/dsp/filter/Filter.h"
#include "tarvon2/dsp/modules/Decimate.h"
#include "tarvon2/dsp/modules/Envelope.h"
#include "tarvon2/dsp/modules/ParameterSmoother.h"
#include "tarvon2/dsp/sources/Oscillator.h"
#include "tarvon2/dsp/sources/Wavetable.h"
#include "tarvon2/dsp/tables/LookupTables.h"
#include "tarvon2/dsp/voice/Voice.h"

namespace voicetest {

// The panel values the rig reads (0..1, parameter numbers in brackets).
struct RigSettings {
    float masterTune = 0.5f;     // [0]
    float cutoff = 0.45f;        // [1]
    float resonance = 0.5f;      // [2]
    float envMod = 0.5f;         // [3]
    float keyTrack = 0.0f;       // [4]
    float accent = 0.5f;         // [5]
    float bassBoost = 0.0f;      // [6]
    float vco1Wave = 0.0f;       // [12] saw
    float vco1Pw = 0.5f;         // [13]
    float vco1Tune = 0.5f;       // [15]
    float vco1Range = 0.0f;      // [16]
    float vco2Wave = 0.0f;       // [17]
    float vco2Pw = 0.5f;         // [18]
    float vco2Tune = 0.5f;       // [20]
    float vco2Range = 0.0f;      // [21]
    float glideTime = 0.3f;      // [23]
    float vco1Level = 1.0f;      // [25]
    float vco2Level = 0.0f;      // [26]
    float accentDecay = 0.3f;    // [40]
    float accentToVca = 0.5f;    // [41]
    float accentManual = 0.0f;   // [43]
    float vcaAttack = 0.0f, vcaDecay = 0.5f, vcaSustain = 1.0f, vcaRelease = 0.3f;   // [44..47]
    float vcfAttack = 0.0f, vcfDecay = 0.5f, vcfSustain = 0.0f, vcfRelease = 0.3f;   // [48..51]
    float triggerMode = 0.0f;    // [68]
    int filterMode = 3;          // state FilterMode
    bool bandLimited = true;     // setting OscModel
};

struct RigEvent {
    enum Kind { kNoteOn, kSlideTo, kNoteOff };
    long offset;
    Kind kind;
    int note;
    int velocity;
};

// The data folder the build generates its wavetables into.
inline std::string generatedDataFolder() { return std::string(TARVON_BINARY_DIR) + "/data/"; }

class VoiceRig {
public:
    static constexpr long kMaxBlock = 1024;

    explicit VoiceRig(double sampleRate = 44100.0) : rate(sampleRate) {
        computeLookupTables();
        loadSharedWavetables(generatedDataFolder().c_str());
        IOModule::setSampleRate(static_cast<float>(sampleRate));
    }

    // Renders a host block of n samples (n <= kMaxBlock) into out (mono),
    // applying each event at its offset. Events must be sorted by offset.
    void render(float* out, long n, const std::vector<RigEvent>& events = {}) {
        long pos = 0;
        for (const RigEvent& e : events) {
            if (e.offset > pos) {
                renderSlice(out + pos, e.offset - pos);
                pos = e.offset;
            }
            apply(e);
        }
        if (n > pos) renderSlice(out + pos, n - pos);
    }

    // Renders `count` samples in host blocks of `block`, events given by
    // their absolute sample position.
    std::vector<float> play(long count, long block, std::vector<RigEvent> events = {}) {
        std::vector<float> all(static_cast<std::size_t>(count));
        std::sort(events.begin(), events.end(), [](const RigEvent& a, const RigEvent& b) { return a.offset < b.offset; });
        std::size_t next = 0;
        for (long start = 0; start < count; start += block) {
            const long n = std::min(block, count - start);
            std::vector<RigEvent> inBlock;
            for (; next < events.size() && events[next].offset < start + n; ++next) {
                RigEvent e = events[next];
                e.offset -= start;
                inBlock.push_back(e);
            }
            render(all.data() + start, n, inBlock);
        }
        return all;
    }

    void apply(const RigEvent& e) {
        switch (e.kind) {
            case RigEvent::kNoteOn: voice.NoteOn(e.note, e.velocity); break;
            case RigEvent::kSlideTo: voice.SlideTo(e.note, e.velocity); break;
            case RigEvent::kNoteOff: voice.NoteOff(e.note, e.velocity); break;
        }
    }

    // Whether the last slice ran the voice (false: skipped as silent).
    bool lastSliceSounded() const { return sounded; }

    Voice voice;
    RigSettings settings;

private:
    static float envTime(float p, double k) { return static_cast<float>(std::exp(-k * (1.0 - p) + 4.0 * p)); }
    static float limitFrequency(float f, float nyquist) { return f > nyquist ? nyquist : (f < 1.0f ? 1.0f : f); }

    void renderSlice(float* out, long n) {
        const RigSettings& s = settings;
        const double ln10 = dsp::kLn10;
        const float nyquist = static_cast<float>(rate / 2.0);
        const double invRate = 1.0 / rate;
        const double resMap = s.resonance < 0.5f ? 0.0 : std::sqrt((s.resonance - 0.5) * 2.0);
        const double accentRise = ln10 / (rate * ((1.0 - resMap) * 0.00052 + resMap * 0.061));
        const double accentFall = ln10 / (rate * ((1.0 - s.accentDecay) * 0.00052 + s.accentDecay));
        double glideCoef = (ln10 / (rate * 0.01)) * (1.0 - s.glideTime) + (ln10 / (rate * 1.0)) * s.glideTime;
        float cS = 0.0007f;
        if (firstBlock) {   // as after a patch load: smoothers jump to their targets
            cS = 1.0f;
            glideCoef = 1.0;
            firstBlock = false;
        }
        const float range1 = static_cast<float>(1 << static_cast<int>(s.vco1Range * 2.0f));
        const float range2 = static_cast<float>(1 << static_cast<int>(s.vco2Range * 2.0f));
        const float tune1 = static_cast<float>((s.vco1Tune - 0.5) * 8.0 + (s.masterTune - 0.5) * 2.0);
        const float tune2 = static_cast<float>((s.vco2Tune - 0.5) * 8.0 + (s.masterTune - 0.5) * 2.0);

        std::fill(out, out + n, 0.0f);
        std::fill(accentGate, accentGate + n, s.accentManual > 0.0f ? 1.0f : 0.0f);

        smoothers[0].setParameters(smoothCutoff, s.cutoff, cS, smoothResonance, s.resonance, cS, smoothEnvMod,
                                   s.envMod, cS, smoothSpare, 0.0f, cS);
        smoothers[1].setParameters(smoothTune1, tune1, cS, smoothTune2, tune2, cS, smoothPw1, s.vco1Pw, cS,
                                   smoothPw2, s.vco2Pw, cS);
        smoothers[0].blockProcess(n);
        smoothers[1].blockProcess(n);

        Voice& v = voice;
        v.setRetrigger(s.triggerMode > 0.0f);
        v.setTuningTable(noteFreqTab);

        Envelope& fenv = *v.vcfEnvelope;
        Envelope& aenv = *v.vcaEnvelope;
        fenv.setAttack(envTime(s.vcfAttack, 9.0));
        fenv.setDecay(envTime(s.vcfDecay, 8.0));
        fenv.setSustain(s.vcfSustain);
        fenv.setRelease(envTime(s.vcfRelease, 7.0));
        fenv.setAccentDecay(envTime(s.accentDecay, 8.0));
        fenv.setOutput(Envelope::kOutEnvelope, vcfEnv);
        aenv.setAttack(envTime(s.vcaAttack, 9.0));
        aenv.setDecay(envTime(s.vcaDecay, 8.0));
        aenv.setSustain(s.vcaSustain);
        aenv.setRelease(envTime(s.vcaRelease, 7.0));
        aenv.setOutput(Envelope::kOutEnvelope, vcaEnv);

        Oscillator* oscs[2] = {v.osc1, v.osc2};
        float* freqs[2] = {vco1Freq, vco2Freq};
        float* pws[2] = {vco1Pw, vco2Pw};
        float* outs[2] = {vco1Out, vco2Out};
        const int waves[2] = {static_cast<int>(s.vco1Wave * 4.0f), static_cast<int>(s.vco2Wave * 4.0f)};
        for (int o = 0; o < 2; ++o) {
            Oscillator& osc = *oscs[o];
            osc.setBassBoost(s.bassBoost);
            osc.setWaveform(waves[o]);
            osc.setInput(Oscillator::kFrequencyInput, freqs[o]);
            osc.setInput(Oscillator::kPulseWidthInput, pws[o]);
            osc.setOutput(Oscillator::kAudioOutput, outs[o]);
            osc.setOutput(Oscillator::kPhaseOutput, oscPhase);
            osc.setOutput(Oscillator::kPeriodOutput, oscPeriod);
            osc.setAliasingFree(s.bandLimited);
            osc.setWavetable(Oscillator::kSawTable, g_wt_saw);
            osc.setWavetable(Oscillator::kSquareTable, g_wt_squ);
            osc.setWavetable(Oscillator::kTriangleTable, g_wt_tri);
        }

        v.decimate->setInput(Decimate::kInOversampled, oscMix);
        v.decimate->setOutput(Decimate::kOutDecimated, filterIn);
        Filter& flt = *v.filter;
        flt.setPreGain(2.0f);
        flt.setResonance(s.resonance);
        flt.setFilterMode(s.filterMode);
        flt.setInput(Filter::kAudioInput, filterIn);
        flt.setInput(Filter::kCutoffInput, cutoffCv);
        flt.setInput(Filter::kResonanceInput, smoothResonance);
        flt.setOutput(Filter::kAudioOutput, filterOut);
        for (int k = 0; k < 4; ++k) flt.setInput(Filter::kCoefficientScratch + k, filterScratch[k]);

        // Polyphonic MIDI mode: a released voice whose amplitude has died away is skipped.
        sounded = !(v.gate == 0 && std::fabs(aenv.GetValue()) < 0.001f);
        if (!sounded) return;

        fenv.blockProcess(n);
        aenv.blockProcess(n);

        for (long i = 0; i < n; ++i) {
            const double target = vcfEnv[i] * s.accent;
            if (accentGate[i] != 0.0f && target > accentSweep.GetValue())
                accentSweep.QIntegrate(target, accentRise);
            else
                accentSweep.QIntegrate(0.0, accentFall);
            sweep[i] = static_cast<float>(accentSweep.GetValue());
        }

        const bool gliding = v.isGlideActive();
        const double target = v.frequency;
        for (long i = 0; i < n; ++i) {
            if (gliding)
                v.glide.QIntegrate(target, glideCoef);
            else
                v.glide.Load(target);
            const double base = v.glide.GetValue();
            baseFreq[i] = static_cast<float>(base);
            vco1Freq[i] = limitFrequency(static_cast<float>(base * vcotunetab[vcoTuneIndex(smoothTune1[i])] * range1), nyquist);
            vco2Freq[i] = limitFrequency(static_cast<float>(base * vcotunetab[vcoTuneIndex(smoothTune2[i])] * range2), nyquist);
            vco1Pw[i] = smoothPw1[i];
            vco2Pw[i] = smoothPw2[i];
        }

        const long n2 = 2 * n;
        if (s.vco1Level > 0.0f)
            v.osc1->blockProcess(n2);
        else
            std::fill(vco1Out, vco1Out + n2, 0.0f);
        if (s.vco2Level > 0.0f)
            v.osc2->blockProcess(n2);
        else
            std::fill(vco2Out, vco2Out + n2, 0.0f);
        for (long j = 0; j < n2; ++j) oscMix[j] = (vco1Out[j] * s.vco1Level + vco2Out[j] * s.vco2Level) * 0.5f;
        v.decimate->blockProcess(n2);

        const double prescale = IOModule::processSampleRate() == 44100.0 ? 1.0 : 0.755;
        for (long i = 0; i < n; ++i) {
            float c = smoothCutoff[i] + (vcfEnv[i] - 0.3f) * smoothEnvMod[i] + sweep[i] * s.accent;
            if (s.keyTrack > 0.0f)
                c += static_cast<float>((s.keyTrack * 4.0f) * (interp1(static_cast<float>(baseFreq[i] * invRate), logtable, logtablescale) - 0.5));
            c = static_cast<float>(c * prescale);
            cutoffCv[i] = c < 0.0f ? 0.0f : (c > 0.966f ? 0.966f : c);
        }
        flt.blockProcess(n);

        for (long i = 0; i < n; ++i) {
            const double av = s.accentToVca * s.accent * sweep[i];
            const double g = v.vcaLag.QIntegrate(vcaEnv[i] * 0.5 * (1.0 + av), 0.08);
            out[i] += static_cast<float>(filterOut[i] * g);
        }
    }

    double rate;
    bool firstBlock = true;
    bool sounded = false;
    ParameterSmoother smoothers[2];
    TIntegrator<double> accentSweep;

    float accentGate[kMaxBlock], smoothCutoff[kMaxBlock], smoothResonance[kMaxBlock], smoothEnvMod[kMaxBlock],
        smoothSpare[kMaxBlock], smoothTune1[kMaxBlock], smoothTune2[kMaxBlock], smoothPw1[kMaxBlock],
        smoothPw2[kMaxBlock], vcfEnv[kMaxBlock], vcaEnv[kMaxBlock], sweep[kMaxBlock], baseFreq[kMaxBlock],
        vco1Freq[kMaxBlock], vco2Freq[kMaxBlock], vco1Pw[kMaxBlock], vco2Pw[kMaxBlock], filterIn[kMaxBlock],
        cutoffCv[kMaxBlock], filterOut[kMaxBlock], filterScratch[4][kMaxBlock];
    float vco1Out[2 * kMaxBlock], vco2Out[2 * kMaxBlock], oscMix[2 * kMaxBlock], oscPhase[2 * kMaxBlock],
        oscPeriod[2 * kMaxBlock];
};

}  // namespace voicetest
