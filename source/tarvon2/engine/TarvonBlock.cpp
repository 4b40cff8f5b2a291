// block_process: one stretch of samples through the whole instrument, as a
// sequence of named steps. The block-wide steps are here; each voice's
// stages are in VoiceStages.
//
// Everything here runs on the host's audio thread and allocates nothing.
// Loops that carry a state from sample to sample keep it and their settings
// in locals, stored back after: the buffer stores could otherwise alias
// them and force every sample through memory.

#include <cmath>
#include <cstring>
#include <iterator>

#include "tarvon2/dsp/base/IOModule.h"
#include "tarvon2/dsp/base/SettledRipple.h"
#include "tarvon2/dsp/modules/DelayLine.h"
#include "tarvon2/dsp/modules/Envelope.h"
#include "tarvon2/dsp/modules/EnvelopeFollower.h"
#include "tarvon2/dsp/modules/ParameterSmoother.h"
#include "tarvon2/dsp/modules/PhaserUnit.h"
#include "tarvon2/dsp/voice/Voice.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/engine/render/BufferFill.h"
#include "tarvon2/engine/render/BufferManager.h"
#include "tarvon2/engine/render/VoiceStages.h"
#include "tarvon2/patch/TarvonPatch.h"
#include "tarvon2/sequencer/Sequencer.h"

using namespace tarvon;   // parameter, socket and state names
using render::fill;
using render::zero;

namespace {

// The one-pole states a voice carries from block to block for the render
// loop, back to rest.
void clearVoiceSignals(Voice& v) {
    for (TIntegrator<double>* s : {&v.vco1ToVcfLag, &v.vco2ToVcfLag, &v.vcaLag, &v.dcBlocker[0], &v.dcBlocker[1],
                                   &v.vcfCvLag, &v.shaperLowpass1, &v.shaperLowpass2})
        s->Load(0.0);
    v.glide.Load(v.frequency);
}

}  // namespace

int Tarvon::block_process(float** inputs, float** outputs, int n, bool replacing) {
    // The patch pointer is read once: a load swaps it and waits for this
    // block to end before the old patch goes.
    TarvonPatch& patch = *getCurrentPatch();
    float* out0 = outputs[0];
    float* out1 = outputs[1];

    render::BlockConstants& k = readBlockConstants(patch);
    const int midiMode = patch.getState(kStateMidiMode);
    const int runStop = patch.getState(kStateRunStop);
    const float* aux = sumAuxInput(patch, inputs, n);

    // After a patch file load the smoothers and glides jump to their
    // targets and the delay lines start empty.
    const bool changed = patchChanged.load(std::memory_order_relaxed) != 0;
    if (changed) {
        k.jumpToTargets();
        delayLeft->clear();
        delayRight->clear();
    }

    if (replacing) {
        zero(out0, n);
        zero(out1, n);
    }

    // A load in progress: silence, no module runs.
    if (loading.load(std::memory_order_relaxed) != 0) {
        delayLeft->clear();
        delayRight->clear();
        midiInput.clearHeldKeys();
        return 0;
    }
    // The first block after a start or a load starts the smoothers at their
    // targets; later blocks glide.
    const bool settle = settleSmoothers.exchange(0, std::memory_order_relaxed) != 0;

    const RenderBuffers::Cords cords = buffers.routeCords(*patch.getRouting());
    runSequencer(patch, runStop, k, n);
    followMidiMode(midiMode, n);
    makeAccentGate(k.P, n);
    glideSequencerPitch(k, n);
    smoothWheelAndPressure(k, settle, n);
    followEnvelope(aux != nullptr && cords.fromFollower, k.P, n);
    smoothParameters(k, settle, n);

    render::VoiceBlock voiceBlock;
    voiceBlock.k = &k;
    voiceBlock.buffers = &buffers;
    voiceBlock.sockets = buffers.socketInput;
    voiceBlock.aux = aux;
    voiceBlock.accentSweep = &accentSweep;
    voiceBlock.cords = cords.count > 0;
    voiceBlock.mgCordOut = cords.fromMgCv;
    voiceBlock.noteCordOut = cords.fromNote;
    voiceBlock.runStop = runStop;
    voiceBlock.midiMode = midiMode;
    voiceBlock.filterMode = patch.getState(kStateFilterMode);
    voiceBlock.aliasingFree = getOscillatorAliasingFree() != 0;
    voiceBlock.shortcuts = shortcuts;
    voiceBlock.out0 = out0;
    voiceBlock.out1 = out1;
    voiceBlock.n = n;
    renderVoices(voiceBlock);

    // The phaser is set up but never run.
    phaser->setDepth(0.5f);
    phaser->setAmount(1.0f);
    phaser->setRate(0.1f);

    // Both channels carry the voices; the delay lines then part them.
    std::memcpy(out1, out0, static_cast<size_t>(n) * sizeof(float));
    runDelay(patch, k.P, changed, out0, out1, n);
    applyOutputGain(k.P, settle, out0, out1, n);
    guardOutput(out0, out1, n);

    patchChanged.store(0, std::memory_order_relaxed);
    return 0;
}

// Everything the block derives once from the parameters, the rate, the
// tempo and the pitch bend. A host rate the modules refused (zero,
// negative, too low, absurd) leaves them at the previous one; the block
// follows them.
render::BlockConstants& Tarvon::readBlockConstants(TarvonPatch& patch) {
    float params[render::kNumParameters];
    for (int i = 0; i < render::kNumParameters; ++i) params[i] = patch.getParameter(i);
    render::BlockInputs in;
    in.parameters = params;
    const float hostRate = getEngineSampleRate();
    in.rate = IOModule::isUsableSampleRate(hostRate) ? hostRate : static_cast<float>(moduleRate.load(std::memory_order_relaxed));
    in.tempo = getTempo();
    in.mgTempoSync = patch.getState(kStateDelaySync) != 0 || params[kMgBpmSync] > 0.5f;
    in.bendRatio = midiInput.bendRatio(patch.getState(kStateBendRange));
    blockConstants.compute(in);
    return blockConstants;
}

// The host's input channels summed into the aux buffer while the aux input
// is on (a non-finite host sample counts as silence); null while it is off.
const float* Tarvon::sumAuxInput(TarvonPatch& patch, float** inputs, int n) {
    zero(buffers.auxSum, n);
    if (patch.getState(kStateAuxInput) == 0) return nullptr;
    for (int c = 0; c < 2; ++c) {
        const float* src = inputs[c];
        if (src == nullptr) continue;
        for (int i = 0; i < n; ++i) buffers.auxSum[i] += std::isfinite(src[i]) ? src[i] : 0.0f;
    }
    return buffers.auxSum;
}

// The pattern sequencer's six signals while the run state is on; a
// stopped sequencer holds the pitch at 1 and every gate shut.
void Tarvon::runSequencer(TarvonPatch& patch, int runStop, const render::BlockConstants& k, int n) {
    RenderBuffers& b = buffers;
    zero(b.seqPitch, n);
    zero(b.seqNote, n);
    Sequencer& seq = *sequencers[0];
    if (runStop == 0) {
        fill(b.seqPitch, n, 1.0f);
        zero(b.seqGate, n);
        zero(b.seqAccent, n);
        zero(b.seqSlide, n);
        zero(b.seqTrigger, n);
        seq.StopSequencer();
        return;
    }
    seq.setSampleRate(k.rate);
    seq.setTempo(getTempo());
    seq.StartSequencer();
    seq.setPatternMemory(patch.getPatterns());
    seq.setOutput(Sequencer::kPitchRatioOut, b.seqPitch);
    seq.setOutput(Sequencer::kGateOut, b.seqGate);
    seq.setOutput(Sequencer::kTriggerOut, b.seqTrigger);
    seq.setOutput(Sequencer::kSlideInOut, b.seqSlide);
    seq.setOutput(Sequencer::kAccentOut, b.seqAccent);
    seq.setOutput(Sequencer::kOctavesOut, b.seqNote);
    seq.setGateTime(k.P[kGateTime]);
    seq.setPattern(TarvonPatch::clampPattern(patch.getState(kStateCurrentPattern)));
    seq.Process(n);
}

// With the sequencer's MIDI mode voice 0 plays note 36 and the gate lamp
// follows the sequencer; played from MIDI, the sequencer moves no pitch.
void Tarvon::followMidiMode(int midiMode, int n) {
    if (midiMode == 0) {
        voices[0]->setCurrentNote(36);
        // The sequencer's gate is 0 or 1: then the sum is the count of
        // ones, whatever the order it is summed in.
        const float* gate = buffers.seqGate;
        int ones = 0, others = 0;
        for (int i = 0; i < n; ++i) {
            ones += gate[i] == 1.0f;
            others += gate[i] != 0.0f && gate[i] != 1.0f;
        }
        double sum = ones;
        if (others > 0) {
            sum = 0.0;
            for (int i = 0; i < n; ++i) sum += gate[i];
        }
        setGateActive(sum / n > 0.1 ? 1 : 0);
    } else if (midiMode == 1) {
        fill(buffers.seqPitch, n, 1.0f);
    }
}

// The accent gate: the accent cord, else the sequencer's accent, plus the
// manual accent; it lights the accent lamp.
void Tarvon::makeAccentGate(const float* P, int n) {
    RenderBuffers& b = buffers;
    const float* a = b.socketInput[kSockAccentTrigger] ? b.socketInput[kSockAccentTrigger] : b.seqAccent;
    const float manual = P[kAccentManual];
    float* __restrict gate = b.accentGate;
    int on = 0;   // a count rather than a flag: the loop then takes several samples at a time
    for (int i = 0; i < n; ++i) {
        const bool accented = a[i] + manual > 0.0f;
        on += accented;
        gate[i] = accented ? 1.0f : 0.0f;
    }
    if (on > 0) setAccentActive(1);
}

// Slides glide the sequencer's pitch; other steps jump.
void Tarvon::glideSequencerPitch(const render::BlockConstants& k, int n) {
    RenderBuffers& b = buffers;
    TIntegrator<double> glide = sequencerGlide;
    const double coef = k.glideCoef;
    if (shortcuts.unslidSequencerPitch && n > 0 && render::allZero(b.seqSlide, n)) {
        // No slide: every step jumps, and the pitch is left as it is.
        glide.Load(b.seqPitch[n - 1]);
        sequencerGlide = glide;
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (b.seqSlide[i] != 0.0f)
            glide.QIntegrate(b.seqPitch[i], coef);
        else
            glide.Load(b.seqPitch[i]);
        b.seqPitch[i] = static_cast<float>(glide.GetValue());
    }
    sequencerGlide = glide;
}

// The mod wheel and channel pressure, smoothed into their sockets.
void Tarvon::smoothWheelAndPressure(const render::BlockConstants& k, bool settle, int n) {
    RenderBuffers& b = buffers;
    const double w = midiInput.wheelValue();
    const double p = midiInput.pressureValue();
    const double coef = k.cS;
    TIntegrator<double> wheel = wheelSmoother, pressure = pressureSmoother;
    if (settle) {
        wheel.Load(w);
        pressure.Load(p);
    }
    if (shortcuts.settledWheelAndPressure) {
        // A wheel left alone has settled: its ripple fills the block.
        dsp::smoothConstant(wheel, w, coef, b.modWheel, n);
        dsp::smoothConstant(pressure, p, coef, b.pressure, n);
    } else {
        for (int i = 0; i < n; ++i) {
            b.modWheel[i] = static_cast<float>(wheel.QIntegrate(w, coef));
            b.pressure[i] = static_cast<float>(pressure.QIntegrate(p, coef));
        }
    }
    wheelSmoother = wheel;
    pressureSmoother = pressure;
}

// The envelope follower on the aux input, only while a cord takes its
// output; otherwise its socket is silent.
void Tarvon::followEnvelope(bool heard, const float* P, int n) {
    RenderBuffers& b = buffers;
    if (!heard) {
        zero(b.envFollower, n);
        return;
    }
    envelopeFollower->setInput(EnvelopeFollower::kInAudio, b.auxSum);
    envelopeFollower->setOutput(EnvelopeFollower::kOutLevel, b.envFollower);
    envelopeFollower->setAttack(render::envelopeTime(P[kEnvFollowAttack], 9.0));
    envelopeFollower->setRelease(render::envelopeTime(P[kEnvFollowRelease], 8.0));
    envelopeFollower->blockProcess(n);
}

// Twelve parameters glide to their values through three smoothers, one
// value per sample, into the buffers the voices read; the three step
// together.
void Tarvon::smoothParameters(const render::BlockConstants& k, bool settle, int n) {
    RenderBuffers& b = buffers;
    const float* P = k.P;
    const float cS = static_cast<float>(k.cS);
    const float cShaper = static_cast<float>(k.cShaper);
    smoothers[0]->setParameters(b.smoothCutoff, P[kFilterCutoff], cS, b.smoothResonance, P[kFilterResonance], cS,
                                b.smoothEnvMod, P[kEnvelopeMod], cS, b.smoothMgRate, static_cast<float>(k.mgRate), cS);
    smoothers[1]->setParameters(b.smoothVco1Tune, k.tune1, cS, b.smoothVco2Tune, k.tune2, cS, b.smoothVco1Pw,
                                P[kVco1PulseWidth], cS, b.smoothVco2Pw, P[kVco2PulseWidth], cS);
    smoothers[2]->setParameters(b.smoothVco1FilterMod, P[kVco1FilterMod], cS, b.smoothVco2FreqMod, P[kVco2FreqMod],
                                cS, b.smoothShaper, P[kVcoShaper], cShaper, b.smoothShaper, P[kVcoShaper], cShaper);
    if (settle)
        for (ParameterSmoother* s : smoothers) s->jumpToTargets();
    if (shortcuts.smootherGroup)
        ParameterSmoother::blockProcessGroup(smoothers, static_cast<int>(std::size(smoothers)), n);
    else
        for (ParameterSmoother* s : smoothers) s->blockProcess(n);
}

// Every voice below the polyphony limit, in order (a silent one only keeps
// its note settings); their
// filters run in groups as the lanes fill, the last group after the loop.
// A retriggered envelope lights its lamp.
void Tarvon::renderVoices(const render::VoiceBlock& block) {
    render::VoiceStages stages(block);
    const int count = activeVoiceCount();
    stages.begin(voices, count);
    for (int v = 0; v < count; ++v) {
        Voice& voice = *voices[v];
        stages.render(v);
        if (voice.vcfEnvelope->getRetriggered()) setMegTrigger(1);
        if (voice.vcaEnvelope->getRetriggered()) setVegTrigger(1);
    }
    stages.finish();
}

// The stereo delay: its times from the parameters (or in steps of the
// tempo), moved per sample by the delay time cords. It is silent in the
// block after a patch file load.
void Tarvon::runDelay(TarvonPatch& patch, const float* P, bool changed, float* out0, float* out1, int n) {
    delayLeft->setFeedback(P[kDelayFeedback]);
    delayRight->setFeedback(P[kDelayFeedback]);
    const double L = delayLeft->getMaxDelaySamples();
    if (patch.getState(kStateDelaySync) != 0 || P[kDelayBpmSync] > 0.5f) {
        delayLeft->setFracDelay(render::tempoMultiplierDouble(P[kDelayLeft]) * GetNoteLength() / L);
        delayRight->setFracDelay(render::tempoMultiplierDouble(P[kDelayRight]) * GetNoteLength() / L);
    } else {
        delayLeft->setFracDelay(P[kDelayLeft] * 0.99 + 0.01);
        delayRight->setFracDelay(P[kDelayRight] * 0.99 + 0.01);
    }
    if (!(P[kDelayAmount] > 0.0f) || changed) return;
    const float amount = P[kDelayAmount];
    const float* timeLeft = buffers.socketInput[kSockDelayTimeLeft];
    const float* timeRight = buffers.socketInput[kSockDelayTimeRight];
    if (!timeLeft && !timeRight) {
        // No cord moves a time within the block: both lines side by side.
        DelayLine::processPair(*delayLeft, *delayRight, out0, out1, amount, n);
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (timeLeft) delayLeft->setFracDelay(std::fabs(timeLeft[i] * 0.99f) * P[kDelayLeft] + 0.01f);
        if (timeRight) delayRight->setFracDelay(std::fabs(timeRight[i] * 0.99f) * P[kDelayRight] + 0.01f);
        out0[i] = out0[i] + delayLeft->Process(out0[i]) * amount;
        out1[i] = out1[i] + delayRight->Process(out1[i]) * amount;
    }
}

// The master volume, gliding to its value.
void Tarvon::applyOutputGain(const float* P, bool settle, float* out0, float* out1, int n) {
    TIntegrator<float> gain = outputGain;
    const float level = P[kMasterVolume];
    if (settle) gain.Load(level);
    constexpr float kGainLag = 0.001f;
    dsp::Ripple<float> ripple;
    if (shortcuts.settledOutputGain && dsp::settledRipple(gain, level, kGainLag, ripple)) {
        // Settled on the volume: the gain alternates between two values.
        for (int i = 0; i < n; ++i) {
            const float g = dsp::rippleAt(ripple, i);
            out0[i] *= g;
            out1[i] *= g;
        }
        dsp::endRipple(gain, ripple, n);
    } else {
        for (int i = 0; i < n; ++i) {
            const float g = gain.QIntegrate(level, kGainLag);
            out0[i] *= g;
            out1[i] *= g;
        }
    }
    outputGain = gain;
}

// A state that went non-finite or absurdly loud (a host may store any
// parameter value, feedback above one grows without bound) must not reach
// the host nor keep the output broken: the bad samples become silence and
// every state that carries a signal from block to block is cleared, the
// render buffers too, since a cord may read a socket a block late.
void Tarvon::guardOutput(float* left, float* right, int n) {
    // Counted first, in a loop that takes several samples at a time.
    int outside = 0;
    for (int i = 0; i < n; ++i) outside += !(std::fabs(left[i]) <= kOutputCeiling) + !(std::fabs(right[i]) <= kOutputCeiling);
    if (outside == 0) return;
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
