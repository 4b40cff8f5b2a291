// The audio path: host render calls, the event queue, the block splitter
// and block_process, which runs one stretch of samples through sequencer,
// cords, smoothers, every voice's modules, the delay lines and the output.
//
// Everything here runs on the host's audio thread and allocates nothing.

#include <cmath>
#include <cstring>

#include "tarvon2/dsp/base/DspMath.h"
#include "tarvon2/dsp/base/IOModule.h"
#include "tarvon2/dsp/filter/Filter.h"
#include "tarvon2/dsp/modules/Attenuator.h"
#include "tarvon2/dsp/modules/Decimate.h"
#include "tarvon2/dsp/modules/DelayLine.h"
#include "tarvon2/dsp/modules/Envelope.h"
#include "tarvon2/dsp/modules/EnvelopeFollower.h"
#include "tarvon2/dsp/modules/FlangerUnit.h"
#include "tarvon2/dsp/modules/Inverter.h"
#include "tarvon2/dsp/modules/ParameterSmoother.h"
#include "tarvon2/dsp/modules/PhaserUnit.h"
#include "tarvon2/dsp/sources/ModGen.h"
#include "tarvon2/dsp/sources/NoiseOsc.h"
#include "tarvon2/dsp/sources/Oscillator.h"
#include "tarvon2/dsp/sources/Wavetable.h"
#include "tarvon2/dsp/tables/LookupTables.h"
#include "tarvon2/dsp/voice/Voice.h"
#include "tarvon2/engine/BufferManager.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/patch/TarvonPatch.h"
#include "tarvon2/sequencer/Sequencer.h"

namespace {

inline void fill(float* p, long n, float v) {
    for (long i = 0; i < n; ++i) p[i] = v;
}
inline void zero(float* p, long n) { std::memset(p, 0, static_cast<size_t>(n) * sizeof(float)); }

// The one-pole states a voice carries from block to block for the render
// loop, back to rest.
void clearVoiceSignals(Voice& v) {
    for (TIntegrator<double>* s : {&v.vco1ToVcfLag, &v.vco2ToVcfLag, &v.vcaLag, &v.dcBlocker[0], &v.dcBlocker[1],
                                   &v.vcfCvLag, &v.shaperLowpass1, &v.shaperLowpass2})
        s->Load(0.0);
    v.glide.Load(v.frequency);
}

void runInverter(Inverter& inverter, float* input, float* output, bool converter, int n) {
    inverter.setInput(Inverter::kInSignal, input);
    inverter.setOutput(Inverter::kOutInverted, output);
    inverter.setMode(converter ? Inverter::kModeUnipolar : Inverter::kModeNegate);
    inverter.blockProcess(n);
}

inline float fold(float x) { return x < 0.0f ? -x : (x > 1.0f ? 2.0f - x : x); }

inline float limitFrequency(float f, float nyquist) {
    if (f > nyquist) return nyquist;
    if (f < 1.0f) return 1.0f;
    return f;   // NaN falls through to the check below
}

}  // namespace

// ---------------------------------------------------------------------------
// The synthesis objects and the render buffers

void Tarvon::createSynthesis() {
    for (ParameterSmoother*& s : smoothers) s = new ParameterSmoother;
    envelopeFollower = new EnvelopeFollower;
    for (Voice*& v : voices) v = new Voice;
    delayLeft = new DelayLine;
    delayRight = new DelayLine;
    phaser = new PhaserUnit;
    flanger = new FlangerUnit;
    setModuleSampleRate(getSampleRate());
}

// Every module of this engine runs at this engine's rate, whatever rate
// another instance in the process runs at.
void Tarvon::setModuleSampleRate(double rate) {
    if (!IOModule::isUsableSampleRate(rate)) return;
    for (ParameterSmoother* s : smoothers) s->setModuleSampleRate(rate);
    envelopeFollower->setModuleSampleRate(rate);
    for (Voice* v : voices) v->setModuleSampleRate(rate);
    delayLeft->setModuleSampleRate(rate);
    delayRight->setModuleSampleRate(rate);
    moduleRate.store(rate, std::memory_order_relaxed);
}

void Tarvon::destroySynthesis() {
    delete delayLeft;
    delete delayRight;
    delete phaser;
    delete flanger;
    delayLeft = delayRight = nullptr;
    phaser = nullptr;
    flanger = nullptr;
    for (Voice*& v : voices) {
        delete v;
        v = nullptr;
    }
    delete envelopeFollower;
    envelopeFollower = nullptr;
    for (ParameterSmoother*& s : smoothers) {
        delete s;
        s = nullptr;
    }
}

void Tarvon::createSequencers() {
    for (Sequencer*& s : sequencers) s = new Sequencer;
}

void Tarvon::destroySequencers() {
    for (Sequencer*& s : sequencers) {
        delete s;
        s = nullptr;
    }
}

void Tarvon::createBufferManager() { bufferManager = new BufferManager<float>; }

void Tarvon::allocateBuffers() {
    if (bufferManager == nullptr || bufferManager->getCount() > 0) return;
    buffers.allocate(*bufferManager, getBlockSize());
    buffers.lanes.allocate(*bufferManager, getBlockSize());
}

void Tarvon::destroyBuffers() {
    // No block may run while the buffers go.
    renderGate.close();
    delete bufferManager;
    bufferManager = nullptr;
    renderGate.open();
}

// The host may set a block size at any moment; the buffers are replaced
// only between blocks.
void Tarvon::reallocateBuffers(int blockSize) {
    if (bufferManager == nullptr) return;
    renderGate.close();
    bufferManager->reallocall(blockSize);
    renderGate.open();
}

// ---------------------------------------------------------------------------
// Render calls

// What the voice loop needs from the block: its constants, the cords' input
// variables, and the per-block decisions that every voice shares.
struct Tarvon::BlockContext {
    const render::BlockConstants* k;
    float* const* S;          // input socket variables after the routing step
    const float* aux;         // aux sum, null when the aux input is off
    int cordCount;
    bool mgCordOut;           // a cord starts at the MG CV output
    int runStop;
    int midiMode;
    bool aliasingFree;
    int filterMode;
    float* out0;
    float* out1;
    int n;
};

void Tarvon::processReplacing(float** inputs, float** outputs, VstInt32 n) {
    renderCall(inputs, outputs, n, true);
}

void Tarvon::process(float** inputs, float** outputs, VstInt32 n) { renderCall(inputs, outputs, n, false); }

void Tarvon::renderCall(float** inputs, float** outputs, int n, bool replacing) {
    if (outputs == nullptr || n <= 0) {
        eventQueue.clear();
        return;
    }
    // A block-size change is under way: this block is silent and its events
    // are dropped; the audio thread never waits.
    if (!renderGate.enter()) {
        if (replacing) silenceHostOutputs(outputs, n);
        eventQueue.clear();
        return;
    }
    applyNoteRequests();
    engineSampleRate.store(getSampleRate(), std::memory_order_relaxed);
    VstTimeInfo* time = getTimeInfo(kVstTempoValid);
    if (getSyncMode() == 1 && time != nullptr && (time->flags & kVstTempoValid) != 0 &&
        std::isfinite(time->tempo))
        setTempo(time->tempo);
    event_and_audio_process(inputs, outputs, n, replacing);
    renderGate.leave();
}

VstInt32 Tarvon::processEvents(VstEvents* events) {
    if (events == nullptr)
        eventQueue.clear();
    else
        eventQueue.store(reinterpret_cast<const void* const*>(events->events), events->numEvents);
    return 1;
}

void Tarvon::event_and_audio_process(float** inputs, float** outputs, int n, bool replacing) {
    float* in[2] = {inputs ? inputs[0] : nullptr, inputs ? inputs[1] : nullptr};
    // A host that passes one output channel gets the left one; the right is
    // rendered into a spare buffer nobody reads.
    float* out[2] = {outputs[0], outputs[1]};
    const long room = bufferManager ? bufferManager->capacity() : 0;
    if (room < 1 || (out[0] == nullptr && out[1] == nullptr)) {
        if (replacing) silenceHostOutputs(outputs, n);
        eventQueue.split(n, 0, [](int, int) {}, [&](const QueuedEvent& e) { applyEvent(e); });
        return;
    }
    eventQueue.split(
        n, room,
        [&](int position, int length) {
            float* ins[2] = {in[0] ? in[0] + position : nullptr, in[1] ? in[1] + position : nullptr};
            float* outs[2] = {out[0] ? out[0] + position : buffers.spare14,
                              out[1] ? out[1] + position : buffers.spare21};
            block_process(ins, outs, length, replacing);
        },
        [&](const QueuedEvent& e) { applyEvent(e); });
}

void Tarvon::applyEvent(const QueuedEvent& e) {
    if (e.type != EventSplitter::kMidiType) return;   // other events only split the block
    HandleMidi(e.midiData[0] & 0xF0, e.midiData[1] & 0x7F, e.midiData[2] & 0x7F);
}

void Tarvon::silenceHostOutputs(float** outputs, int n) {
    for (int c = 0; c < 2; ++c)
        if (outputs[c] != nullptr) zero(outputs[c], n);
}

int Tarvon::activeVoiceCount() const {
    const int limit = getMaxPolyphony();
    return limit < 0 ? 0 : (limit > kNumVoices ? kNumVoices : limit);
}

// ---------------------------------------------------------------------------
// One stretch of samples

int Tarvon::block_process(float** inputs, float** outputs, int n, bool replacing) {
    RenderBuffers& b = buffers;
    // The patch pointer is read once: a load swaps it and waits for this
    // block to end before the old patch goes.
    TarvonPatch* patch = getCurrentPatch();
    float* out0 = outputs[0];
    float* out1 = outputs[1];

    // Step 1: block constants.
    float params[render::kNumParameters];
    for (int i = 0; i < render::kNumParameters; ++i) params[i] = patch->getParameter(i);
    render::BlockInputs bi;
    bi.parameters = params;
    // A host rate the modules refused (zero, negative, too low, absurd)
    // leaves them at the previous one; the block follows them.
    const float hostRate = getEngineSampleRate();
    const float rate = IOModule::isUsableSampleRate(hostRate) ? hostRate : static_cast<float>(moduleRate.load(std::memory_order_relaxed));
    bi.rate = rate;
    bi.tempo = getTempo();
    bi.mgTempoSync = patch->getState(tarvon::kStateDelaySync) != 0 || params[66] > 0.5f;
    bi.bendRatio = midiInput.bendRatio(patch->getState(tarvon::kStateBendRange));
    render::BlockConstants& k = blockConstants;
    k.compute(bi);
    const float* P = k.P;
    const int midiMode = patch->getState(tarvon::kStateMidiMode);
    const int runStop = patch->getState(tarvon::kStateRunStop);

    // Step 2: aux input; a non-finite host sample counts as silence.
    zero(b.auxSum, n);
    const float* aux = nullptr;
    if (patch->getState(tarvon::kStateAuxInput) != 0) {
        for (int c = 0; c < 2; ++c) {
            const float* src = inputs[c];
            if (src == nullptr) continue;
            for (int i = 0; i < n; ++i) b.auxSum[i] += std::isfinite(src[i]) ? src[i] : 0.0f;
        }
        aux = b.auxSum;
    }

    // Step 3: after a patch load the smoothers and glides jump to their targets.
    const bool changed = patchChanged.load(std::memory_order_relaxed) != 0;
    if (changed) {
        k.jumpToTargets();
        delayLeft->clear();
        delayRight->clear();
    }

    // Step 4.
    if (replacing) {
        zero(out0, n);
        zero(out1, n);
    }

    // Step 5: a load in progress: silence, no module runs.
    if (loading.load(std::memory_order_relaxed) != 0) {
        delayLeft->clear();
        delayRight->clear();
        midiInput.clearHeldKeys();
        return 0;
    }
    // The first block after a start or a load starts the smoothers at their
    // targets; later blocks glide.
    const bool settle = settleSmoothers.exchange(0, std::memory_order_relaxed) != 0;

    // Step 6: cords. Each input socket takes its output's buffer.
    const TarvonRouting* routing = patch->getRouting();
    const int cordCount = routing->getNumConnections();
    b.clearSocketInputs();
    bool mgCordOut = false;
    bool followerCord = false;
    for (int c = 0; c < cordCount; ++c) {
        const int o = __atomic_load_n(&routing->connection[c].output, __ATOMIC_RELAXED);
        const int in = __atomic_load_n(&routing->connection[c].input, __ATOMIC_RELAXED);
        if (!RenderBuffers::isOutputSocket(o) || !RenderBuffers::isInputSocket(in)) continue;
        b.socketInput[in] = *b.socketTarget(o);
        mgCordOut |= o == tarvon::kSockMgCvOutput;
        followerCord |= o == tarvon::kSockEnvelopeFollower;
    }
    float* const* S = b.socketInput;

    // Step 7: sequencer.
    zero(b.seqPitch, n);
    zero(b.seqNote, n);
    Sequencer& seq = *sequencers[0];
    if (runStop != 0) {
        seq.setSampleRate(rate);
        seq.setTempo(getTempo());
        seq.StartSequencer();
        seq.setPatternMemory(patch->getPatterns());
        seq.setOutput(Sequencer::kPitchRatioOut, b.seqPitch);
        seq.setOutput(Sequencer::kGateOut, b.seqGate);
        seq.setOutput(Sequencer::kTriggerOut, b.seqTrigger);
        seq.setOutput(Sequencer::kSlideInOut, b.seqSlide);
        seq.setOutput(Sequencer::kAccentOut, b.seqAccent);
        seq.setOutput(Sequencer::kOctavesOut, b.seqNote);
        seq.setGateTime(P[24]);
        seq.setPattern(TarvonPatch::clampPattern(patch->getState(tarvon::kStateCurrentPattern)));
        seq.Process(n);
    } else {
        fill(b.seqPitch, n, 1.0f);
        zero(b.seqGate, n);
        zero(b.seqAccent, n);
        zero(b.seqSlide, n);
        zero(b.seqTrigger, n);
        seq.StopSequencer();
    }

    // Step 8: MIDI mode.
    if (midiMode == 0) {
        voices[0]->setCurrentNote(36);
        double sum = 0.0;
        for (int i = 0; i < n; ++i) sum += b.seqGate[i];
        setGateActive(sum / n > 0.1 ? 1 : 0);
    } else if (midiMode == 1) {
        fill(b.seqPitch, n, 1.0f);
    }

    // Step 9: accent gate. A cord from a socket written later in the block
    // (a voice's outputs, the follower, wheel or pressure) reads what that
    // socket last held, a block late; the buffers start zeroed, so that is
    // always a value the engine wrote, or silence.
    {
        const float* a = S[tarvon::kSockAccentTrigger] ? S[tarvon::kSockAccentTrigger] : b.seqAccent;
        const float manual = P[43];
        bool any = false;
        for (int i = 0; i < n; ++i) {
            const bool on = a[i] + manual > 0.0f;
            any |= on;
            b.accentGate[i] = on ? 1.0f : 0.0f;
        }
        if (any) setAccentActive(1);
    }

    // Step 10: sequencer glide. Loops that carry a state from sample to
    // sample keep it and their settings in locals, stored back after: the
    // buffer stores could otherwise alias them and force every sample
    // through memory.
    {
        TIntegrator<double> glide = sequencerGlide;
        const double coef = k.glideCoef;
        for (int i = 0; i < n; ++i) {
            if (b.seqSlide[i] != 0.0f)
                glide.QIntegrate(b.seqPitch[i], coef);
            else
                glide.Load(b.seqPitch[i]);
            b.seqPitch[i] = static_cast<float>(glide.GetValue());
        }
        sequencerGlide = glide;
    }

    // Step 11: wheel and pressure.
    {
        const double w = midiInput.wheelValue();
        const double p = midiInput.pressureValue();
        const double coef = k.cS;
        TIntegrator<double> wheel = wheelSmoother, pressure = pressureSmoother;
        if (settle) {
            wheel.Load(w);
            pressure.Load(p);
        }
        for (int i = 0; i < n; ++i) {
            b.modWheel[i] = static_cast<float>(wheel.QIntegrate(w, coef));
            b.pressure[i] = static_cast<float>(pressure.QIntegrate(p, coef));
        }
        wheelSmoother = wheel;
        pressureSmoother = pressure;
    }

    // Step 12: envelope follower, only with a cord on its socket.
    if (aux != nullptr && followerCord) {
        envelopeFollower->setInput(EnvelopeFollower::kInAudio, b.auxSum);
        envelopeFollower->setOutput(EnvelopeFollower::kOutLevel, b.envFollower);
        envelopeFollower->setAttack(render::envelopeTime(P[60], 9.0));
        envelopeFollower->setRelease(render::envelopeTime(P[61], 8.0));
        envelopeFollower->blockProcess(n);
    } else {
        zero(b.envFollower, n);
    }

    // Step 13: parameter smoothers.
    const float cS = static_cast<float>(k.cS);
    const float cShaper = static_cast<float>(k.cShaper);
    smoothers[0]->setParameters(b.smoothCutoff, P[1], cS, b.smoothResonance, P[2], cS, b.smoothEnvMod, P[3], cS,
                                b.smoothMgRate, static_cast<float>(k.mgRate), cS);
    smoothers[1]->setParameters(b.smoothVco1Tune, k.tune1, cS, b.smoothVco2Tune, k.tune2, cS, b.smoothVco1Pw,
                                P[13], cS, b.smoothVco2Pw, P[18], cS);
    smoothers[2]->setParameters(b.smoothVco1FilterMod, P[14], cS, b.smoothVco2FreqMod, P[19], cS, b.smoothShaper,
                                P[7], cShaper, b.smoothShaper, P[7], cShaper);
    for (ParameterSmoother* s : smoothers) {
        if (settle) s->jumpToTargets();
        s->blockProcess(n);
    }

    // Step 14: every voice below the polyphony limit, sounding or not.
    BlockContext ctx;
    ctx.k = &k;
    ctx.S = S;
    ctx.aux = aux;
    ctx.cordCount = cordCount;
    ctx.mgCordOut = mgCordOut;
    ctx.runStop = runStop;
    ctx.midiMode = midiMode;
    ctx.aliasingFree = getOscillatorAliasingFree() != 0;
    ctx.filterMode = patch->getState(tarvon::kStateFilterMode);
    ctx.out0 = out0;
    ctx.out1 = out1;
    ctx.n = n;
    const int count = activeVoiceCount();
    for (int v = 0; v < count; ++v) {
        Voice& voice = *voices[v];
        renderVoice(voice, v, ctx);
        if (voice.vcfEnvelope->getRetriggered()) setMegTrigger(1);
        if (voice.vcaEnvelope->getRetriggered()) setVegTrigger(1);
    }
    buffers.lanes.run(out0, out1, n);   // the filters still waiting

    // Step 15: the phaser is set up but not run.
    phaser->setDepth(0.5f);
    phaser->setAmount(1.0f);
    phaser->setRate(0.1f);

    // Step 16: right = left before the delay.
    std::memcpy(out1, out0, static_cast<size_t>(n) * sizeof(float));

    // Step 17: delay.
    delayLeft->setFeedback(P[53]);
    delayRight->setFeedback(P[53]);
    {
        const double L = delayLeft->getMaxDelaySamples();
        if (patch->getState(tarvon::kStateDelaySync) != 0 || P[67] > 0.5f) {
            delayLeft->setFracDelay(render::tempoMultiplierDouble(P[54]) * GetNoteLength() / L);
            delayRight->setFracDelay(render::tempoMultiplierDouble(P[55]) * GetNoteLength() / L);
        } else {
            delayLeft->setFracDelay(P[54] * 0.99 + 0.01);
            delayRight->setFracDelay(P[55] * 0.99 + 0.01);
        }
    }
    if (P[52] > 0.0f && !changed) {
        const float amount = P[52];
        const float* timeLeft = S[tarvon::kSockDelayTimeLeft];
        const float* timeRight = S[tarvon::kSockDelayTimeRight];
        for (int i = 0; i < n; ++i) {
            if (timeLeft) delayLeft->setFracDelay(std::fabs(timeLeft[i] * 0.99f) * P[54] + 0.01f);
            if (timeRight) delayRight->setFracDelay(std::fabs(timeRight[i] * 0.99f) * P[55] + 0.01f);
            out0[i] = out0[i] + delayLeft->Process(out0[i]) * amount;
            out1[i] = out1[i] + delayRight->Process(out1[i]) * amount;
        }
    }

    // Step 18: output gain.
    {
        TIntegrator<float> gain = outputGain;
        const float level = P[8];
        if (settle) gain.Load(level);
        for (int i = 0; i < n; ++i) {
            const float g = gain.QIntegrate(level, 0.001f);
            out0[i] *= g;
            out1[i] *= g;
        }
        outputGain = gain;
    }

    guardOutput(out0, out1, n);

    // Step 19.
    patchChanged.store(0, std::memory_order_relaxed);
    return 0;
}

// A state that went non-finite or absurdly loud (a host may store any
// parameter value, feedback above one grows without bound) must not reach
// the host nor keep the output broken: the bad samples become silence and
// every state that carries a signal from block to block is cleared, the
// render buffers too, since a cord may read a socket a block late.
void Tarvon::guardOutput(float* left, float* right, int n) {
    bool bad = false;
    for (int i = 0; i < n; ++i) {
        if (!(std::fabs(left[i]) <= kOutputCeiling)) {   // NaN too
            left[i] = 0.0f;
            bad = true;
        }
        if (!(std::fabs(right[i]) <= kOutputCeiling)) {
            right[i] = 0.0f;
            bad = true;
        }
    }
    if (!bad) return;
    if (bufferManager) bufferManager->clear(bufferManager->capacity());
    delayLeft->clear();
    delayRight->clear();
    outputGain.Load(0.0);
    accentSweep.Load(0.0);
    sequencerGlide.Load(1.0);
    for (Voice* v : voices) clearVoiceSignals(*v);
}

// ---------------------------------------------------------------------------
// Step 14 for one voice

void Tarvon::renderVoice(Voice& vc, int index, const BlockContext& ctx) {
    RenderBuffers& b = buffers;
    const render::BlockConstants& k = *ctx.k;
    const float* P = k.P;
    float* const* S = ctx.S;
    const int n = ctx.n;
    const int n2 = 2 * n;
    const int runStop = ctx.runStop;
    const int midiMode = ctx.midiMode;

    // 14a. (The tuning table reaches the voices when it is installed.)
    vc.setRetrigger(P[68] > 0.0f);

    // 14b.
    fill(b.midiNote, n, static_cast<float>((vc.note - 64) / 12.0));
    fill(b.midiVelocity, n, static_cast<float>(vc.velocity / 127.0));

    // 14c. Envelope and MG triggers.
    Envelope& fenv = *vc.vcfEnvelope;
    Envelope& aenv = *vc.vcaEnvelope;
    ModGen& mg = *vc.modGen;
    if (runStop != 0 && midiMode == 0) {
        fenv.setInput(Envelope::kInGate, b.seqGate);
        fenv.setInput(Envelope::kInTrigger, b.seqTrigger);
        aenv.setInput(Envelope::kInGate, b.seqGate);
        aenv.setInput(Envelope::kInTrigger, b.seqTrigger);
        fenv.setInput(Envelope::kInAccent, b.accentGate);
        mg.setInput(ModGen::kRetriggerInput, P[58] != 0.0f ? b.seqTrigger : nullptr);
    } else {
        fenv.setInput(Envelope::kInGate, nullptr);
        fenv.setInput(Envelope::kInTrigger, nullptr);
        aenv.setInput(Envelope::kInGate, nullptr);
        aenv.setInput(Envelope::kInTrigger, nullptr);
        fenv.setInput(Envelope::kInAccent, nullptr);
        mg.setInput(ModGen::kRetriggerInput, nullptr);
        // Parameter 69 governs both envelopes.
        if (P[69] > 0.5f) {
            fenv.setInput(Envelope::kInGate, b.seqGate);
            fenv.setInput(Envelope::kInTrigger, b.seqTrigger);
        }
        if (P[69] > 0.5f) {
            aenv.setInput(Envelope::kInGate, b.seqGate);
            aenv.setInput(Envelope::kInTrigger, b.seqTrigger);
        }
    }

    // 14d. Envelopes. Their amount inputs are read before this voice's MG,
    // attenuators and inverters run: a cord from those reads what they last
    // wrote (for the voice before, or in the last block), never memory the
    // engine did not write.
    fenv.setAttack(k.vcfAttack);
    fenv.setDecay(k.vcfDecay);
    fenv.setSustain(P[50]);
    fenv.setRelease(k.vcfRelease);
    fenv.setAccentDecay(k.vcfAccentDecay);
    fenv.setOutput(Envelope::kOutEnvelope, b.vcfEnvOut);
    fenv.setInput(Envelope::kInLevel, S[tarvon::kSockVcfEnvAmount]);
    aenv.setAttack(k.vcaAttack);
    aenv.setDecay(k.vcaDecay);
    aenv.setSustain(P[46]);
    aenv.setRelease(k.vcaRelease);
    aenv.setOutput(Envelope::kOutEnvelope, b.vcaEnvOut);
    aenv.setInput(Envelope::kInLevel, S[tarvon::kSockVcaEnvAmount]);

    // 14e. Modulation generator.
    mg.setFrequency(static_cast<float>(k.mgRate));
    mg.setAmount(P[31]);
    mg.setWaveform(k.mgWave);
    mg.setInput(ModGen::kRateInput, b.mgFreq);
    mg.setOutput(ModGen::kControlOutput, b.mgCv);
    mg.setOutput(ModGen::kAudioOutput, b.mgAudio);
    mg.setAudioOutput(P[59] != 0.0f);
    mg.setRetrigger(P[58] != 0.0f);
    mg.setSmoothing(static_cast<float>(k.cM));
    mg.setAliasingFree(ctx.aliasingFree);
    mg.setWavetable(ModGen::kSawTable, g_wt_mgsaw);
    mg.setWavetable(ModGen::kSquareTable, g_wt_mgsqu);
    mg.setWavetable(ModGen::kTriangleTable, g_wt_tri);

    // 14f. Oscillators.
    Oscillator* oscs[2] = {vc.osc1, vc.osc2};
    float* freq[2] = {b.vco1Freq, b.vco2Freq};
    float* pw[2] = {b.vco1Pw, b.vco2Pw};
    float* oscOut[2] = {b.vco1Out, b.vco2Out};
    const int waves[2] = {k.vco1Wave, k.vco2Wave};
    for (int o = 0; o < 2; ++o) {
        Oscillator& osc = *oscs[o];
        osc.setBassBoost(P[6]);
        osc.setWaveform(waves[o]);
        osc.setInput(Oscillator::kFrequencyInput, freq[o]);
        osc.setInput(Oscillator::kPulseWidthInput, pw[o]);
        osc.setOutput(Oscillator::kAudioOutput, oscOut[o]);
        osc.setOutput(Oscillator::kPhaseOutput, b.oscScratch[0]);
        osc.setOutput(Oscillator::kSpareOutput, b.oscScratch[1]);
        osc.setOutput(Oscillator::kPeriodOutput, b.oscScratch[2]);
        osc.setAliasingFree(ctx.aliasingFree);
        osc.setWavetable(Oscillator::kSawTable, g_wt_saw);
        osc.setWavetable(Oscillator::kSquareTable, g_wt_squ);
        osc.setWavetable(Oscillator::kTriangleTable, g_wt_tri);
    }

    // 14g. Hard sync: VCO-1 resets VCO-2.
    const bool syncOn = P[39] != 0.0f;
    vc.osc1->setOutput(Oscillator::kSyncOutput, syncOn ? b.sync : nullptr);
    vc.osc2->setInput(Oscillator::kSyncInput, syncOn ? b.sync : nullptr);

    // 14h. Decimator and filter wiring: the filter's signals live in the
    // lane where it waits to run with other voices' filters.
    FilterLanes::Lane* const lane = b.lanes.next();
    if (lane == nullptr) return;
    float* const filterIn = lane->filterIn;
    vc.decimate->setInput(Decimate::kInOversampled, b.oscMix);
    vc.decimate->setOutput(Decimate::kOutDecimated, filterIn);
    Filter& flt = *vc.filter;
    flt.setPreGain(2.0f);
    flt.setResonance(P[2]);
    flt.setFilterMode(ctx.filterMode);
    flt.setInput(Filter::kAudioInput, filterIn);
    flt.setInput(Filter::kCutoffInput, lane->cutoffCv);
    flt.setInput(Filter::kResonanceInput, b.smoothResonance);
    flt.setOutput(Filter::kAudioOutput, lane->filterOut);
    for (int s = 0; s < 4; ++s) flt.setInput(Filter::kCoefficientScratch + s, lane->scratch[s]);

    // 14i. A silent voice costs nothing.
    const float level = std::fabs(aenv.GetValue());
    if (midiMode == 1) {
        if (vc.gate == 0 && level < 0.001f) return;
    } else if (midiMode == 0) {
        if (index != 0) return;
        if (runStop == 0 && vc.gate == 0 && level < 0.001f) return;
    }

    // 14j.
    fenv.blockProcess(n);
    aenv.blockProcess(n);

    // 14k. Accent sweep, shared by all voices (its state in a local, as at
    // step 10).
    {
        TIntegrator<double> sweep = accentSweep;
        const float accent = P[5];
        const double rise = k.accentRise, fall = k.accentFall;
        for (int i = 0; i < n; ++i) {
            const double target = b.vcfEnvOut[i] * accent;
            if (b.accentGate[i] != 0.0f && target > sweep.GetValue())
                sweep.QIntegrate(target, rise);
            else
                sweep.QIntegrate(0.0, fall);
            b.accentSweep[i] = static_cast<float>(sweep.GetValue());
        }
        accentSweep = sweep;
    }

    // 14l. Attenuator 1 and inverter 1 run only when cords exist.
    if (ctx.cordCount > 0) {
        Attenuator& at = *vc.attenuator1;
        at.setInput(Attenuator::kInSignal, S[tarvon::kSockAttenuator1Input]);
        for (int o = 0; o < 4; ++o) at.setOutput(o, b.attenuator1Out[o]);
        at.setGain(P[62]);
        at.setBias(P[63]);
        at.blockProcess(n);
        runInverter(*vc.inverter1, S[tarvon::kSockInverter1Input], b.inverter1Out, P[71] > 0.5f, n);
    }

    // 14m. Modulation generator.
    const bool mgRuns = P[33] > 0.0f || P[34] > 0.0f || P[35] > 0.0f || P[36] > 0.0f || P[37] > 0.0f ||
                        P[59] > 0.0f || S[tarvon::kSockMgFreqCv] != nullptr || S[tarvon::kSockMgAmountCv] != nullptr || ctx.mgCordOut;
    if (mgRuns) {
        const float* fcv = S[tarvon::kSockMgFreqCv];
        const float* acv = S[tarvon::kSockMgAmountCv];
        for (int i = 0; i < n; ++i) {
            const float kf = fcv ? vcotunetab[vcoTuneIndex(fcv[i])] : 1.0f;
            const float amount = acv ? acv[i] * P[31] : P[31];
            b.mgFreq[i] = b.smoothMgRate[i] * kf;
            b.mgAmount[i] = amount;
        }
        for (int i = 0; i < n; ++i) {
            if (b.mgFreq[i] > k.quarter) b.mgFreq[i] = k.quarter;
            b.mgAmount[i] = b.mgAmount[i] < -1.0f ? -1.0f : (b.mgAmount[i] > 1.0f ? 1.0f : b.mgAmount[i]);
        }
        mg.setInput(ModGen::kAmountInput, b.mgAmount);
        mg.blockProcess(n);
    } else {
        zero(b.mgCv, n);
        zero(b.mgAudio, n);
    }

    // 14n. Attenuator 2 and inverter 2.
    if (ctx.cordCount > 0) {
        Attenuator& at = *vc.attenuator2;
        at.setInput(Attenuator::kInSignal, S[tarvon::kSockAttenuator2Input]);
        for (int o = 0; o < 4; ++o) at.setOutput(o, b.attenuator2Out[o]);
        at.setGain(P[64]);
        at.setLag(P[65]);
        at.setMode(Attenuator::kModeLag);
        at.blockProcess(n);
        runInverter(*vc.inverter2, S[tarvon::kSockInverter2Input], b.inverter2Out, P[72] > 0.5f, n);
    }

    // 14o. Pitch.
    {
        const float* cv1 = S[tarvon::kSockVco1CvInput];
        const float* cv2 = S[tarvon::kSockVco2CvInput];
        const float mg1 = P[33];
        const float mg2 = P[34];
        const bool gliding = vc.isGlideActive();
        const double target = vc.frequency;
        const double glideCoef = k.glideCoef, range1 = k.range1, range2 = k.range2;
        TIntegrator<double> glide = vc.glide;
        for (int i = 0; i < n; ++i) {
            const float m1 = cv1 ? cv1[i] : b.mgCv[i] * mg1;
            const float m2 = cv2 ? cv2[i] : b.mgCv[i] * mg2;
            if (gliding)
                glide.QIntegrate(target, glideCoef);
            else
                glide.Load(target);
            const double base = glide.GetValue() * static_cast<double>(b.seqPitch[i]);
            b.baseFreq[i] = static_cast<float>(base);
            b.vco1Freq[i] = static_cast<float>(base * vcotunetab[vcoTuneIndex(m1 + b.smoothVco1Tune[i])] * range1);
            b.vco2Freq[i] = static_cast<float>(base * vcotunetab[vcoTuneIndex(m2 + b.smoothVco2Tune[i])] * range2);
        }
        vc.glide = glide;
    }

    // 14p. Pulse widths.
    {
        const float* pw1cv = S[tarvon::kSockVco1PwCv];
        const float* pw2cv = S[tarvon::kSockVco2PwCv];
        if (pw1cv == nullptr && pw2cv == nullptr) {
            const bool mgToPw = P[37] != 0.0f;
            for (int i = 0; i < n; ++i) {
                float p1 = b.smoothVco1Pw[i];
                if (mgToPw) p1 = fold(p1 + b.mgCv[i] * 0.5f);
                b.vco1Pw[i] = p1;
                b.vco2Pw[i] = b.smoothVco2Pw[i];
            }
        } else {
            for (int i = 0; i < n; ++i) {
                float p1 = b.smoothVco1Pw[i];
                float p2 = b.smoothVco2Pw[i];
                if (pw1cv) p1 += pw1cv[i] * 0.5f;
                if (pw2cv) p2 += pw2cv[i] * 0.5f;
                b.vco1Pw[i] = fold(p1);
                b.vco2Pw[i] = fold(p2);
            }
        }
    }

    // 14q. Frequency limits.
    for (int i = 0; i < n; ++i) {
        b.vco1Freq[i] = limitFrequency(b.vco1Freq[i], k.nyquist);
        b.vco2Freq[i] = limitFrequency(b.vco2Freq[i], k.nyquist);
        if (syncOn && b.vco2Freq[i] < b.vco1Freq[i]) b.vco2Freq[i] = b.vco1Freq[i];
    }

    // 14r. VCO-1.
    if (P[25] > 0.0f || P[14] > 0.0f || P[19] > 0.0f || P[39] > 0.0f)
        vc.osc1->blockProcess(n2);
    else
        zero(b.vco1Out, n2);

    // 14s. VCO-1 -> VCO-2 frequency modulation.
    if (P[10] > 0.0f && P[19] > 0.0f) {
        const double depth = static_cast<double>(P[19]) * 8.0;
        for (int i = 0; i < n; ++i) {
            const float f = static_cast<float>(b.vco2Freq[i] * std::pow(2.0, b.vco1Out[2 * i] * depth));
            b.vco2Freq[i] = limitFrequency(f, k.nyquist);
        }
    }

    // 14t. VCO-2.
    if (P[26] > 0.0f || P[19] > 0.0f || P[38] > 0.0f)
        vc.osc2->blockProcess(n2);
    else
        zero(b.vco2Out, n2);

    // 14u. Shaper.
    const float* shaperCv = S[tarvon::kSockShaperCvInput];
    if (P[7] > 0.0f || shaperCv != nullptr) {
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

    // 14v. Mix.
    {
        const float* bal = S[tarvon::kSockVcoBalanceCv];
        const float l1 = P[25];
        const float l2 = P[26];
        const bool ring = P[38] != 0.0f;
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

    // 14w. Down to the base rate, into the filter input.
    vc.decimate->blockProcess(n2);

    // 14x. Noise, aux and MG audio into the filter.
    {
        const float* bal = S[tarvon::kSockNoiseAuxBalanceCv];
        if (P[27] > 0.0f) {
            NoiseOsc& ns = *vc.noise;
            ns.setColor(static_cast<float>(P[22] * (P[2] * -0.8 + 1.0)));
            const float g = (2.0f - P[22]) * (2.0f - P[22]) * P[27];
            ns.setOutput(NoiseOsc::kNoiseOutput, b.noiseOut);
            ns.setInput(NoiseOsc::kColorInput, S[tarvon::kSockNoiseCv]);
            ns.blockProcess(n);
            for (int i = 0; i < n; ++i) {
                const float wn = bal ? static_cast<float>(1.0 - (bal[i] * 0.5 + 0.5)) : 1.0f;
                filterIn[i] += b.noiseOut[i] * g * wn;
            }
        }
        if (P[28] > 0.0f && ctx.aux != nullptr) {
            for (int i = 0; i < n; ++i) {
                const float wa = bal ? static_cast<float>(bal[i] * 0.5 + 0.5) : 1.0f;
                filterIn[i] += ctx.aux[i] * 3.0f * P[28] * wa;
            }
        }
        if (P[59] != 0.0f) {
            const double a = P[31];
            for (int i = 0; i < n; ++i) filterIn[i] = static_cast<float>(filterIn[i] + b.mgAudio[i] * a);
        }
    }

    // 14y. Cutoff CV; the filter runs with its lane.
    {
        const float* cutCv = S[tarvon::kSockVcfCvInput];
        const float mgToCut = P[35] * 0.25f;
        const float tracking = P[4] * 4.0f;
        const bool vcoMod = P[14] > 0.0f || P[19] > 0.0f;
        const bool vco2ToVcf = P[10] == 0.0f;
        const float factor = flt.sampleRate() == 44100.0 ? 1.0f : 0.755f;
        const float accent = P[5];
        const bool tracked = P[4] > 0.0f;
        const float invRate = k.invRate;
        TIntegrator<double> cvLag = vc.vcfCvLag, vco1Lag = vc.vco1ToVcfLag, vco2Lag = vc.vco2ToVcfLag;
        for (int i = 0; i < n; ++i) {
            const float e = b.accentSweep[i] * accent;
            const float f = cutCv ? cvLag.QIntegrate(cutCv[i], 0.15f) : mgToCut * b.mgCv[i];
            float cutoff = b.smoothCutoff[i] + f + (b.vcfEnvOut[i] - 0.3f) * b.smoothEnvMod[i] + e;
            if (tracked)
                cutoff += static_cast<float>(tracking * (interp1(b.baseFreq[i] * invRate, logtable, logtablescale) - 0.5));
            if (vcoMod) {
                float c = cutoff;
                c = c + static_cast<float>(vco1Lag.QIntegrate(b.smoothVco1FilterMod[i] * b.vco1Out[2 * i] * (c * -0.99f + 1.0f), 0.15));
                if (vco2ToVcf)
                    c = c + static_cast<float>(vco2Lag.QIntegrate(b.smoothVco2FreqMod[i] * b.vco2Out[2 * i] * (c * -0.99f + 1.0f), 0.15));
                cutoff = c;
            }
            cutoff *= factor;
            cutoff = !(cutoff >= 0.0f) ? 0.0f : (cutoff > 0.966f ? 0.966f : cutoff);   // NaN too
            lane->cutoffCv[i] = cutoff;
        }
        vc.vcfCvLag = cvLag;
        vc.vco1ToVcfLag = vco1Lag;
        vc.vco2ToVcfLag = vco2Lag;
    }

    // 14z. Output amplifier: its gain now, the product when the lane runs.
    {
        const float* vcaCv = S[tarvon::kSockVcaCvInput];
        const float accentVol = P[41] * P[5];
        const float mgToVca = P[36];
        double* const gain = lane->gain();
        TIntegrator<double> lag = vc.vcaLag;
        for (int i = 0; i < n; ++i) {
            const float av = accentVol * b.accentSweep[i];
            const float v = vcaCv ? vcaCv[i] : b.mgCv[i] * mgToVca;
            gain[i] = lag.QIntegrate(b.vcaEnvOut[i] * 0.5 * (v + 1.0 + av), 0.08);
        }
        vc.vcaLag = lag;
    }
    if (b.lanes.claim(&flt)) b.lanes.run(ctx.out0, ctx.out1, n);
}
