#include "tarvon2/dsp/modules/Envelope.h"

#include "tarvon2/dsp/base/DspMath.h"
#include "tarvon2/dsp/base/SettledRipple.h"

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

namespace {

// Two envelopes' levels in one register: the arithmetic of each element is
// that of TIntegrator<double>::QIntegrate.
typedef double Double2 __attribute__((vector_size(16)));

constexpr int kMaxPairs = Envelope::kMaxGroup / 2;
// Samples stepped between two passes that hand the levels to the outputs.
constexpr int kChunk = 32;

struct SteadyLanes {
    Double2 value[kMaxPairs];
    Double2 offset[kMaxPairs];
    Double2 target[kMaxPairs];
    Double2 coeff[kMaxPairs];
};

// V pairs stepped together over m samples; the levels of sample i land in
// steps[i]. Unrolled, so the states stay in registers.
template <int V>
void stepSteady(SteadyLanes& s, Double2 (*steps)[kMaxPairs], int m) {
    Double2 value[V], offset[V], target[V], coeff[V];
    for (int v = 0; v < V; ++v) {
        value[v] = s.value[v];
        offset[v] = s.offset[v];
        target[v] = s.target[v];
        coeff[v] = s.coeff[v];
    }
    for (int i = 0; i < m; ++i) {
#pragma GCC unroll 8
        for (int v = 0; v < V; ++v) {
            const Double2 xo = target[v] + offset[v];
            value[v] = value[v] + (xo - value[v]) * coeff[v];
            offset[v] = -offset[v];
            steps[i][v] = value[v];
        }
    }
    for (int v = 0; v < V; ++v) {
        s.value[v] = value[v];
        s.offset[v] = offset[v];
    }
}

}  // namespace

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
    SteadyLanes set = {};
    int slot[kMaxGroup];
    dsp::Ripple<double> ripple[kMaxGroup];
    int stepping = 0;
    for (int e = 0; e < m; ++e) {
        const Run& r = runs[e];
        const int s = r.envelope->state.load(std::memory_order_relaxed);
        double target = 0.0, coeff = kCloseCoeff;
        if (s == kDecay) {
            target = r.sustainLevel;
            coeff = r.decay;
        } else if (s == kRelease) {
            coeff = r.release;
        }
        if (dsp::settledRipple(r.level, target, coeff, ripple[e])) {
            slot[e] = -1;
            continue;
        }
        slot[e] = stepping;
        set.value[stepping / 2][stepping % 2] = r.level.GetValue();
        set.offset[stepping / 2][stepping % 2] = r.level.GetOffset();
        set.target[stepping / 2][stepping % 2] = target;
        set.coeff[stepping / 2][stepping % 2] = coeff;
        ++stepping;
    }
    const int pairs = (stepping + 1) / 2;
    alignas(16) Double2 steps[kChunk][kMaxPairs];
    for (long done = 0; done < n;) {
        const int c = static_cast<int>(n - done < kChunk ? n - done : kChunk);
        switch (pairs) {
            case 0: break;
            case 1: stepSteady<1>(set, steps, c); break;
            case 2: stepSteady<2>(set, steps, c); break;
            case 3: stepSteady<3>(set, steps, c); break;
            case 4: stepSteady<4>(set, steps, c); break;
            case 5: stepSteady<5>(set, steps, c); break;
            case 6: stepSteady<6>(set, steps, c); break;
            case 7: stepSteady<7>(set, steps, c); break;
            default: stepSteady<8>(set, steps, c); break;
        }
        for (int e = 0; e < m; ++e) {
            float* out = runs[e].out + done;
            const int v = slot[e];
            if (v < 0) {
                for (int i = 0; i < c; ++i) out[i] = static_cast<float>(dsp::rippleAt(ripple[e], done + i));
            } else {
                for (int i = 0; i < c; ++i) out[i] = static_cast<float>(steps[i][v / 2][v % 2]);
            }
        }
        done += c;
    }
    for (int e = 0; e < m; ++e) {
        const int v = slot[e];
        if (v < 0)
            dsp::endRipple(runs[e].level, ripple[e], n);
        else
            runs[e].level.SetState(set.value[v / 2][v % 2], set.offset[v / 2][v % 2]);
    }
}

void Envelope::blockProcessGroup(Envelope* const* envelopes, int count, long n) {
    static_assert(kMaxGroup == 2 * kMaxPairs, "two envelopes to a register");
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
    } else {
        for (long i = 0; i < n; ++i)
            for (int e = 0; e < m; ++e) runs[e].step(i);
    }
    for (int e = 0; e < m; ++e) runs[e].end();
}
