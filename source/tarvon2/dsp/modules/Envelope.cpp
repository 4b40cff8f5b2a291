#include "tarvon2/dsp/modules/Envelope.h"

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

void Envelope::blockProcess(long n) {
    float* out = outputs[kOutEnvelope];
    if (!out) return;
    if (resetPending.exchange(false, std::memory_order_relaxed)) level.Load(0.0);

    const float* gate = inputs[kInGate];
    const float* trigger = inputs[kInTrigger];
    const float* gain = inputs[kInLevel];
    const float* accent = inputs[kInAccent];

    // The loop works on local copies, stored back after it: the output
    // stores could otherwise alias the members and force every sample's
    // level through memory.
    TIntegrator<double> lv = level;
    int retrig = state.load(std::memory_order_relaxed) == kAttack ? 1 : 0;
    const float attack = attackStep, decay = decayCoeff, accentDecay = accentDecayCoeff;
    const float sustainLevel = sustain, release = releaseCoeff;
    for (long i = 0; i < n; ++i) {
        const double g = gain ? static_cast<double>(gain[i]) : 1.0;
        const float coeff = (accent && accent[i] != 0.0f) ? accentDecay : decay;
        const int before = state.load(std::memory_order_relaxed);
        int s = before;
        if (trigger && trigger[i] != 0.0f) {
            lv.Load(0.0);
            s = kAttack;
            retrig = 1;
        }
        if (gate && gate[i] == 0.0f) s = kRelease;

        switch (s) {
        case kAttack: {
            const double v = lv.GetValue() + attack;
            if (v > 1.0) {
                lv.Load(1.0);
                s = kDecay;
            } else {
                lv.Load(v);
            }
            break;
        }
        case kDecay:
            lv.QIntegrate(sustainLevel, coeff);
            break;
        case kRelease:
            lv.QIntegrate(0.0, release);
            break;
        default:
            lv.QIntegrate(0.0, kCloseCoeff);
            break;
        }
        // Only a change is written back, so a Retrig or Release from the
        // other thread between samples is not overwritten by a stale copy.
        if (s != before) state.store(s, std::memory_order_relaxed);
        out[i] = static_cast<float>(g * lv.GetValue());
    }
    level = lv;
    retriggered = retrig;
    publishedLevel.store(static_cast<float>(level.GetValue()), std::memory_order_relaxed);
}
