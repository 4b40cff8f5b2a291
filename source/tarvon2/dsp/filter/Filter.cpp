#include "tarvon2/dsp/filter/Filter.h"

#include <cmath>

#include "tarvon2/dsp/base/DspMath.h"
#include "tarvon2/dsp/filter/FilterCurves.h"
#include "tarvon2/dsp/tables/LookupTables.h"

namespace {

// Stage coefficient for a cutoff voltage (the factor is 0.7 x 2).
inline float stageCoefficient(float cv) {
    return static_cast<float>(1.4 * interp1(cv, antilogtab, antilogtabsize));
}

inline float feedbackCurve(float g) { return interp1(g, tarvon_septab, tarvon_septabsize); }
inline float outputGainCurve(float g) { return interp1(g, tarvon_amptab, tarvon_septabsize); }

[[gnu::always_inline]] inline float saturatedFeedback(float g, float y4) {
    const double gd = g, y = y4;
    return rtanh(static_cast<float>((2.0 - gd) * y * (1.0 - gd) + 1.032 * gd * y));
}

inline float mixedFeedback(float g, float y4) {
    return rtanh((2.0f - g) * y4) * (1.0f - g) + g * y4;
}

// The earlier form's "Euler" feedback: tanh from a table that spans -4..4.
// Arguments beyond either end hold the end entry.
inline float tableFeedback(float g, float y4) {
    const float arg = ((2.0f - g) * y4) * (1.0f - g) + 1.032f * g * y4;
    float pos = arg * 0.125f + 0.5f;
    if (!(pos > 0.0f)) pos = 0.0f;
    return interp1(pos, tanhtab, tanhtabsize - 1);
}

// The plain modes have no saturation of their own. Their feedback stops at
// these rails, far above what any note reaches (a full-scale sine on the
// resonant peak at full resonance drives the fourth stage to about 10), so
// a ladder pushed past stability, as audio-rate cutoff modulation at full
// resonance can do, rails instead of overflowing to infinity.
constexpr float kPlainFeedbackRail = 16.0f;

inline float plainFeedback(float y4) {
    return y4 > kPlainFeedbackRail ? kPlainFeedbackRail : (y4 < -kPlainFeedbackRail ? -kPlainFeedbackRail : y4);
}

inline float lowpassBlend(float g, float y3, float y4) { return g * y3 + (1.0f - g) * y4; }

// Modes computed in the inline loop besides 0 and 1.
constexpr int kInlineEuler = 100;

}  // namespace

Filter::Filter()
    : resonance(0.0f),
      feedbackMemory(0.0f),
      blockResonance(0.0f),
      mode(0),
      inputGain(2.0f) {}

Filter::~Filter() = default;

// Always inline: the loop around it then has its independent work in view.
[[gnu::always_inline]] inline Filter::LadderOut Filter::ladderStep(float u, float feedback, float g) {
    const float x = u - feedback;
    const float y1 = stages[0].Integrate(x, g);
    const float y2 = stages[1].Integrate(y1, g);
    const float y3 = stages[2].Integrate(y2, g);
    const float y4 = stages[3].Integrate(y3, g);
    return {x, y3, y4};
}

bool Filter::coefficientPass(long n) {
    if (!outputs[kAudioOutput]) return false;
    const float* cutoff = inputs[kCutoffInput];
    const float* res = inputs[kResonanceInput];
    float* gOut = inputs[kCoefficientScratch];
    float* fbOut = inputs[kFeedbackGainScratch];
    float* ampOut = inputs[kOutputGainScratch];
    float* kOut = inputs[kResonanceScratch];
    float k = blockResonance;
    for (long i = 0; i < n; ++i) {
        k = res[i];
        const float g = stageCoefficient(cutoff[i]);
        const double kd = k;
        // Both curves share their length and scale: one lookup position.
        const InterpPoint at = interpPoint(g, tarvon_septabsize, kFilterCurveEntries);
        gOut[i] = g;
        fbOut[i] = static_cast<float>(4.0 * interpAt(at, tarvon_septab) * kd + (1.0 - kd));
        ampOut[i] = static_cast<float>(interpAt(at, tarvon_amptab) * kd + (1.0 - kd) * 1.2);
        kOut[i] = k;
    }
    blockResonance = k;
    return true;
}

// Modes 2, 3, 4 and 6..9: coefficients from the scratch buffers. L ladders
// in one mode run side by side: each one's arithmetic is its own and
// unchanged, but their four stages are interleaved, so the independent
// chains fill each other's waiting time, and the lanes' states lie side by
// side, so the compiler can step several lanes in one vector instruction.
// State is held in locals while the loop runs (the output stores cannot
// touch it) and stored back after.
template <int M, int L>
void Filter::runFromCoefficients(Filter* const* filters, long n) {
    const float* in[L];
    const float* gs[L];
    const float* fbs[L];
    const float* amps[L];
    const float* ks[L];
    float* out[L];
    float gain[L], memory[L], blockK[L];
    float value[4][L], offset[4][L];   // stage by stage, the lanes side by side
    for (int l = 0; l < L; ++l) {
        Filter& f = *filters[l];
        in[l] = f.inputs[kAudioInput];
        gs[l] = f.inputs[kCoefficientScratch];
        fbs[l] = f.inputs[kFeedbackGainScratch];
        amps[l] = f.inputs[kOutputGainScratch];
        ks[l] = f.inputs[kResonanceScratch];
        out[l] = f.outputs[kAudioOutput];
        gain[l] = f.inputGain;
        memory[l] = f.feedbackMemory;
        blockK[l] = f.blockResonance;
        for (int s = 0; s < 4; ++s) {
            value[s][l] = f.stages[s].GetValue();
            offset[s][l] = f.stages[s].GetOffset();
        }
    }
    for (long i = 0; i < n; ++i) {
        float g[L], x[L], y[L], y3[L];
        for (int l = 0; l < L; ++l) {
            const float u = gain[l] * in[l][i];
            g[l] = gs[l][i];
            float fb;
            if constexpr (M == kLowpass18BlockResonance)
                fb = memory[l] * blockK[l] * fbs[l][i];
            else
                fb = memory[l] * ks[l][i] * fbs[l][i];
            x[l] = u - fb;
            y[l] = x[l];
        }
        auto stage = [&](int s) {
            for (int l = 0; l < L; ++l) {
                const float xo = y[l] + offset[s][l];   // as TIntegrator::Integrate
                offset[s][l] = -offset[s][l];
                value[s][l] = TIntegrator<float>::RungeKuttaStep(xo, value[s][l], g[l]);
                y[l] = value[s][l];
            }
        };
        stage(0);
        stage(1);
        stage(2);
        for (int l = 0; l < L; ++l) y3[l] = y[l];
        stage(3);
        for (int l = 0; l < L; ++l) {
            const LadderOut o{x[l], y3[l], y[l]};
            if constexpr (M == kLowpass18BlockResonance)
                memory[l] = plainFeedback(o.y4);
            else
                memory[l] = saturatedFeedback(g[l], o.y4);
            out[l][i] = modeOutput<M>(o, g[l], amps[l][i]);
        }
    }
    for (int l = 0; l < L; ++l) {
        Filter& f = *filters[l];
        f.feedbackMemory = memory[l];
        for (int s = 0; s < 4; ++s) f.stages[s].SetState(value[s][l], offset[s][l]);
    }
}

template <int M>
inline float Filter::modeOutput(const LadderOut& s, float g, float A) {
    if constexpr (M == kLowpass18BlockResonance) {
        return s.y3 * A * (1.0f + 0.52f * g);
    } else if constexpr (M == kSaturatedLowpass) {
        return lowpassBlend(g, s.y3, s.y4) * A;
    } else if constexpr (M == kSaturatedBandpass) {
        return 3.0f * (s.y3 - s.y4) * A;
    } else if constexpr (M == kSaturatedHighpass) {
        return (s.x - s.y4) * A;
    } else if constexpr (M == kSaturatedBandstop) {
        return (s.x - 3.0f * (s.y3 - s.y4)) * A;
    } else if constexpr (M == kHighToLowpass) {
        return ((1.0f - g) * (s.x - s.y4) + g * lowpassBlend(g, s.y3, s.y4)) * A;
    } else {
        static_assert(M == kBandToLowpass, "no such mode");
        return ((1.0f - g) * 3.0f * (s.y3 - s.y4) + g * lowpassBlend(g, s.y3, s.y4)) * A;
    }
}

template <int M>
void Filter::runFromCoefficients(long n) {
    Filter* self = this;
    runFromCoefficients<M, 1>(&self, n);
}

template <int M>
void Filter::runGroup(Filter* const* filters, int count, long n) {
    for (int first = 0; first < count; first += kMaxGroup) {
        Filter* const* f = filters + first;
        switch (count - first >= kMaxGroup ? kMaxGroup : count - first) {
            case 1: runFromCoefficients<M, 1>(f, n); break;
            case 2: runFromCoefficients<M, 2>(f, n); break;
            case 3: runFromCoefficients<M, 3>(f, n); break;
            case 4: runFromCoefficients<M, 4>(f, n); break;
            case 5: runFromCoefficients<M, 5>(f, n); break;
            case 6: runFromCoefficients<M, 6>(f, n); break;
            case 7: runFromCoefficients<M, 7>(f, n); break;
            default: runFromCoefficients<M, 8>(f, n); break;
        }
    }
}

// Modes 0, 1 and 5 (and the earlier form's Euler mode) work from the control
// voltages directly: the resonance dips while the cutoff moves fast.
inline Filter::InlineGains Filter::inlineGains(float cv, float g) {
    const float follower = cutoffFollower.QIntegrate(cv, 0.1f);
    const float k = resonance * (1.0f - std::fabs(cv - follower));
    return {k, 4.0f * feedbackCurve(g), outputGainCurve(g) * k + (1.0f - k) * 0.8f};
}

template <int M>
void Filter::runInline(long n) {
    const float* in = inputs[kAudioInput];
    const float* cutoff = inputs[kCutoffInput];
    const float* gs = inputs[kCoefficientScratch];   // the same coefficient, already computed
    float* out = outputs[kAudioOutput];
    for (long i = 0; i < n; ++i) {
        const float g = gs[i];
        const InlineGains c = inlineGains(cutoff[i], g);
        const LadderOut s = ladderStep(inputGain * in[i], feedbackMemory * c.k * c.feedback, g);
        if constexpr (M == kLowpass24) {
            feedbackMemory = plainFeedback(s.y4);
            out[i] = s.y4 * c.output * (1.0f + 0.52f * g);
        } else if constexpr (M == kLowpass18) {
            feedbackMemory = plainFeedback(s.y4);
            out[i] = lowpassBlend(g, s.y3, s.y4) * c.output;
        } else {
            static_assert(M == kInlineEuler, "no such mode");
            feedbackMemory = tableFeedback(g, s.y4);
            out[i] = lowpassBlend(g, s.y3, s.y4) * c.output;
        }
    }
}

// Mode 5: two ladder steps per sample. A zero between the input samples and
// the factor 2 make the up-sampler an interpolator; the down-sampler keeps
// every second result. At twice the rate a stage coefficient moves the
// cutoff twice as high, so the ladder takes half the base-rate coefficient
// (and the curves, the saturation and the slope blend with it): the cutoff
// then sits where the other modes put it, and the mixed saturation, whose
// linear part is g x y4, keeps its large-signal loop gain below one.
void Filter::runOversampled(long n) {
    const float* in = inputs[kAudioInput];
    const float* cutoff = inputs[kCutoffInput];
    const float* gs = inputs[kCoefficientScratch];
    float* out = outputs[kAudioOutput];
    for (long i = 0; i < n; ++i) {
        const float g = 0.5f * gs[i];
        const InlineGains c = inlineGains(cutoff[i], g);

        const float u1 = static_cast<float>(2.0 * upSampler.Process33(inputGain * in[i]));
        LadderOut s = ladderStep(u1, feedbackMemory * c.k * c.feedback, g);
        feedbackMemory = mixedFeedback(g, s.y4);
        downSampler.Process33(lowpassBlend(g, s.y3, s.y4));

        const float u2 = static_cast<float>(2.0 * upSampler.Process33(0.0));
        s = ladderStep(u2, feedbackMemory * c.k * c.feedback, g);
        feedbackMemory = mixedFeedback(g, s.y4);
        out[i] = static_cast<float>(downSampler.Process33(lowpassBlend(g, s.y3, s.y4)) * c.output);
    }
}

// Modes 0, 1, 2, 3 and 5 are the same in both forms.
bool Filter::runCommonMode(long n) {
    switch (mode) {
        case kLowpass24: runInline<kLowpass24>(n); return true;
        case kLowpass18: runInline<kLowpass18>(n); return true;
        case kLowpass18BlockResonance: runFromCoefficients<kLowpass18BlockResonance>(n); return true;
        case kSaturatedLowpass: runFromCoefficients<kSaturatedLowpass>(n); return true;
        case kOversampledLowpass: runOversampled(n); return true;
        default: return false;
    }
}

void Filter::blockProcess(long n) {
    if (!coefficientPass(n) || runCommonMode(n)) return;
    switch (mode) {
        case kSaturatedBandpass: runFromCoefficients<kSaturatedBandpass>(n); break;
        case kSaturatedHighpass: runFromCoefficients<kSaturatedHighpass>(n); break;
        case kSaturatedBandstop: runFromCoefficients<kSaturatedBandstop>(n); break;
        case kHighToLowpass: runFromCoefficients<kHighToLowpass>(n); break;
        case kBandToLowpass: runFromCoefficients<kBandToLowpass>(n); break;
        default: break;   // no such mode: the output is left as it is
    }
}

void Filter::blockProcessGroup(Filter* const* filters, int count, long n) {
    if (count <= 0) return;
    const int m = filters[0]->mode;
    bool together = count > 1;
    for (int l = 0; l < count && together; ++l)
        together = filters[l]->mode == m && filters[l]->outputs[kAudioOutput] != nullptr;
    if (!together || m == kLowpass24 || m == kLowpass18 || m == kOversampledLowpass || m < 0 || m >= kModeCount) {
        for (int l = 0; l < count; ++l) filters[l]->blockProcess(n);
        return;
    }
    for (int l = 0; l < count; ++l) filters[l]->coefficientPass(n);
    switch (m) {
        case kLowpass18BlockResonance: runGroup<kLowpass18BlockResonance>(filters, count, n); break;
        case kSaturatedLowpass: runGroup<kSaturatedLowpass>(filters, count, n); break;
        case kSaturatedBandpass: runGroup<kSaturatedBandpass>(filters, count, n); break;
        case kSaturatedHighpass: runGroup<kSaturatedHighpass>(filters, count, n); break;
        case kSaturatedBandstop: runGroup<kSaturatedBandstop>(filters, count, n); break;
        case kHighToLowpass: runGroup<kHighToLowpass>(filters, count, n); break;
        default: runGroup<kBandToLowpass>(filters, count, n); break;
    }
}

void Filter::blockProcessOld(long n) {
    if (!coefficientPass(n) || runCommonMode(n)) return;
    if (mode == kOldEuler) runInline<kInlineEuler>(n);
}
