#include "tarvon2/dsp/modules/Envelope.h"

#include "tarvon2/dsp/base/ConstantSmoothers.h"
#include "tarvon2/dsp/base/DspMath.h"

Envelope::Envelope()
    : state(kRelease), attackStep(0.0f), decayCoeff(0.0f), sustain(0.0f), releaseCoeff(0.0f),
      accentDecayCoeff(0.0f), retriggered(0), resetPending(false), publishedLevel(0.0f) {}

Envelope::~Envelope() = default;

void Envelope::setAttack(float seconds) {
    attackStep = static_cast<float>(1.0 / (static_cast<double>(seconds) * sampleRate()));
}
void Envelope::setDecay(float seconds) { decayCoeff = dsp::time_to_coef(seconds, sampleRate()); }
void Envelope::setRelease(float seconds) { releaseCoeff = dsp::time_to_coef(seconds, sampleRate()); }
void Envelope::setAccentDecay(float seconds) { accentDecayCoeff = dsp::time_to_coef(seconds, sampleRate()); }
void Envelope::setSustain(float s) { sustain = s; }

void Envelope::Retrig() { state.store(kAttack, std::memory_order_relaxed); }
void Envelope::Release() { state.store(kRelease, std::memory_order_relaxed); }
void Envelope::Close() { state.store(kClose, std::memory_order_relaxed); }

void Envelope::Reset() {
    // The level belongs to the audio thread; the clear is taken over there.
    resetPending.store(true, std::memory_order_relaxed);
    publishedLevel.store(0.0f, std::memory_order_relaxed);
    state.store(kRelease, std::memory_order_relaxed);
}

float Envelope::GetValue() const { return publishedLevel.load(std::memory_order_relaxed); }

// One envelope's block in progress: its buffers, settings and level in
// locals, stored back at the end. The output stores could otherwise alias
// the members and force every sample's level through memory.
struct Envelope::Run {
    Envelope* envelope;
    float* out;
    const float* gate;
    const float* trigger;
    const float* gain;
    const float* accent;
    TIntegrator<double> level;
    int retrig;
    float attack, decay, accentDecay, sustainLevel, release;

    // False when the envelope has no output: its block is skipped.
    bool begin(Envelope& e) {
        envelope = &e;
        out = e.outputs[kOutEnvelope];
        if (!out) return false;
        if (e.resetPending.exchange(false, std::memory_order_relaxed)) e.level.Load(0.0);
        gate = e.inputs[kInGate];
        trigger = e.inputs[kInTrigger];
        gain = e.inputs[kInLevel];
        accent = e.inputs[kInAccent];
        level = e.level;
        retrig = e.state.load(std::memory_order_relaxed) == kAttack ? 1 : 0;
        attack = e.attackStep;
        decay = e.decayCoeff;
        accentDecay = e.accentDecayCoeff;
        sustainLevel = e.sustain;
        release = e.releaseCoeff;
        return true;
    }

    [[gnu::always_inline]] void step(long i) {
        const double g = gain ? static_cast<double>(gain[i]) : 1.0;
        const float coeff = (accent && accent[i] != 0.0f) ? accentDecay : decay;
        const int before = envelope->state.load(std::memory_order_relaxed);
        int s = before;
        if (trigger && trigger[i] != 0.0f) {
            level.Load(0.0);
            s = kAttack;
            retrig = 1;
        }
        if (gate && gate[i] == 0.0f) s = kRelease;

        switch (s) {
        case kAttack: {
            const double v = level.GetValue() + attack;
            if (v > 1.0) {
                level.Load(1.0);
                s = kDecay;
            } else {
                level.Load(v);
            }
            break;
        }
        case kDecay:
            level.QIntegrate(sustainLevel, coeff);
            break;
        case kRelease:
            level.QIntegrate(0.0, release);
            break;
        default:
            level.QIntegrate(0.0, kCloseCoeff);
            break;
        }
        // Only a change is written back, so a Retrig or Release from the
        // other thread between samples is not overwritten by a stale copy.
        if (s != before) envelope->state.store(s, std::memory_order_relaxed);
        out[i] = static_cast<float>(g * level.GetValue());
    }

    bool steady() const;

    void end() {
        Envelope& e = *envelope;
        e.level = level;
        e.retriggered = retrig;
        e.publishedLevel.store(static_cast<float>(level.GetValue()), std::memory_order_relaxed);
    }
};

void Envelope::blockProcess(long n) {
    Run run;
    if (!run.begin(*this)) return;
    for (long i = 0; i < n; ++i) run.step(i);
    run.end();
}

// Decay, release or close with no input attached: the state cannot change
// within the block (only an attack ends by itself, and only the inputs
// move it otherwise), so every step is one smoother step toward a fixed
// target with a fixed coefficient, and the output is the level itself.
bool Envelope::Run::steady() const {
    return !gate && !trigger && !gain && !accent && envelope->state.load(std::memory_order_relaxed) != kAttack;
}

// Steady envelopes step side by side, two to a register; one settled
// into the ripple around its target is filled from it. A state change from
// another thread during the block applies from the next block on.
void Envelope::runSteady(Run* runs, int m, long n) {
    // Two envelopes to a register.
    using Smoothers = dsp::ConstantSmoothers<double, 2, kMaxGroup / 2>;
    static_assert(Smoothers::kMaxSmoothers == kMaxGroup, "a lane for every envelope");
    Smoothers set;
    for (int e = 0; e < m; ++e) {
        Run& r = runs[e];
        const int s = r.envelope->state.load(std::memory_order_relaxed);
        double target = 0.0, coeff = kCloseCoeff;
        if (s == kDecay) {
            target = r.sustainLevel;
            coeff = r.decay;
        } else if (s == kRelease) {
            coeff = r.release;
        }
        set.add(r.level, target, coeff, r.out);
    }
    set.run(n);
}

// A voice's two envelopes, the usual group: the runs copied into locals of
// their own, so each level stays in a register from step to step instead
// of going through the array in memory.
void Envelope::stepPair(Run* runs, long n) {
    Run a = runs[0], b = runs[1];
    for (long i = 0; i < n; ++i) {
        a.step(i);
        b.step(i);
    }
    runs[0] = a;
    runs[1] = b;
}

void Envelope::blockProcessGroup(Envelope* const* envelopes, int count, long n) {
    if (count > kMaxGroup) {
        blockProcessGroup(envelopes, kMaxGroup, n);
        blockProcessGroup(envelopes + kMaxGroup, count - kMaxGroup, n);
        return;
    }
    Run runs[kMaxGroup];
    int m = 0;
    bool steady = true;
    for (int e = 0; e < count; ++e)
        if (runs[m].begin(*envelopes[e])) steady = runs[m++].steady() && steady;
    if (steady) {
        runSteady(runs, m, n);
    } else if (m == 2) {
        stepPair(runs, n);
    } else {
        for (long i = 0; i < n; ++i)
            for (int e = 0; e < m; ++e) runs[e].step(i);
    }
    for (int e = 0; e < m; ++e) runs[e].end();
}
