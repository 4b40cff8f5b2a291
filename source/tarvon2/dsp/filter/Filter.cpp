#include "tarvon2/dsp/filter/Filter.h"

#include <cmath>

#include "tarvon2/dsp/base/DspMath.h"
#include "tarvon2/dsp/base/RepeatingPairs.h"
#include "tarvon2/dsp/filter/FilterCurves.h"
#include "tarvon2/dsp/filter/LadderLanes.h"
#include "tarvon2/dsp/filter/LadderMath.h"
#include "tarvon2/dsp/tables/LookupTables.h"

namespace {

inline float feedbackCurve(float g) { return interp1(g, tarvon_septab, tarvon_septabsize); }
inline float outputGainCurve(float g) { return interp1(g, tarvon_amptab, tarvon_septabsize); }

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

using ladder::lowpassBlend;
using ladder::plainFeedback;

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
// c is the collapsed step's factor for g (TIntegrator::RungeKuttaFactor,
// ladder::collapsedLadder).
template <bool Literal>
[[gnu::always_inline]] inline Filter::LadderOut Filter::ladderStep(float u, float feedback, float g, double c) {
    const float x = u - feedback;
    if constexpr (Literal) {
        const float y1 = stages[0].Integrate(x, g);
        const float y2 = stages[1].Integrate(y1, g);
        const float y3 = stages[2].Integrate(y2, g);
        const float y4 = stages[3].Integrate(y3, g);
        return {x, y3, y4};
    } else {
        float v[4], o[4];
        for (int s = 0; s < 4; ++s) {
            v[s] = stages[s].GetValue();
            o[s] = stages[s].GetOffset();
        }
        ladder::collapsedLadder<1>(v, o, c, x);
        for (int s = 0; s < 4; ++s) stages[s].SetState(v[s], o[s]);
        return {x, v[2], v[3]};
    }
}

LadderCoefficients Filter::pass() const {
    LadderCoefficients c;
    c.cutoff = inputs[kCutoffInput];
    c.resonance = inputs[kResonanceInput];
    c.g = inputs[kCoefficientScratch];
    c.feedbackGain = inputs[kFeedbackGainScratch];
    c.outputGain = inputs[kOutputGainScratch];
    c.k = inputs[kResonanceScratch];
    return c;
}

bool Filter::settledInputs(long n) const {
    return settledShortcut && n > 2 && dsp::repeatsInPairs(inputs[kCutoffInput], n) &&
           dsp::repeatsInPairs(inputs[kResonanceInput], n);
}

bool Filter::coefficientPass(long n) {
    if (!outputs[kAudioOutput]) return false;
    const LadderCoefficients c = pass();
    if (settledInputs(n)) {
        ladder::coefficients(c, 2);
        for (float* out : {c.g, c.feedbackGain, c.outputGain, c.k}) dsp::fillPairs(out, n);
    } else {
        ladder::coefficients(c, n);
    }
    if (n > 0) blockResonance = c.resonance[n - 1];
    return true;
}

// Modes 2, 3, 4 and 6..9: coefficients from the scratch buffers, through
// the lane kernel (LadderLanes).
void Filter::toLane(LadderLanes& lanes, int l) const {
    lanes.in[l] = inputs[kAudioInput];
    lanes.pass[l] = pass();
    lanes.g[l] = inputs[kCoefficientScratch];
    lanes.feedbackGain[l] = inputs[kFeedbackGainScratch];
    lanes.outputGain[l] = inputs[kOutputGainScratch];
    lanes.resonance[l] = inputs[kResonanceScratch];
    lanes.out[l] = outputs[kAudioOutput];
    lanes.inputGain[l] = inputGain;
    lanes.memory[l] = feedbackMemory;
    lanes.blockResonance[l] = blockResonance;
    for (int s = 0; s < 4; ++s) {
        lanes.value[s][l] = stages[s].GetValue();
        lanes.offset[s][l] = stages[s].GetOffset();
    }
}

void Filter::fromLane(const LadderLanes& lanes, int l) {
    feedbackMemory = lanes.memory[l];
    for (int s = 0; s < 4; ++s) stages[s].SetState(lanes.value[s][l], lanes.offset[s][l]);
}

// Filters of one mode, kMaxGroup at a time; lags only with one group.
void Filter::runLanes(Filter* const* filters, int count, long n, const Lags* lags, bool inLoop) {
    const int m = filters[0]->mode;
    for (int first = 0; first < count; first += kMaxGroup) {
        LadderLanes lanes;
        lanes.literalStages = filters[0]->stageForm == kLiteralStages;
        lanes.coefficientsInLoop = inLoop;
        lanes.count = count - first >= kMaxGroup ? kMaxGroup : count - first;
        for (int l = 0; l < lanes.count; ++l) filters[first + l]->toLane(lanes, l);
        lanes.lags = lags != nullptr;
        if (lags) {
            lanes.lagCoefficient = lags->coefficient;
            for (int l = 0; l < lanes.count; ++l) {
                lanes.lagSignal[l] = lags->signal[l];
                lanes.lagValue[l] = lags->state[l]->GetValue();
                lanes.lagOffset[l] = lags->state[l]->GetOffset();
            }
        }
        ladder::runLanes(m, lanes, n);
        for (int l = 0; l < lanes.count; ++l) filters[first + l]->fromLane(lanes, l);
        if (lags)
            for (int l = 0; l < lanes.count; ++l) lags->state[l]->SetState(lanes.lagValue[l], lanes.lagOffset[l]);
    }
}

void Filter::runFromCoefficients(long n) {
    Filter* self = this;
    runLanes(&self, 1, n);
}

// Modes 0, 1 and 5 (and the earlier form's Euler mode) work from the control
// voltages directly: the resonance dips while the cutoff moves fast.
inline Filter::InlineGains Filter::inlineGains(float cv, float g) {
    const float follower = cutoffFollower.QIntegrate(cv, 0.1f);
    const float k = resonance * (1.0f - std::fabs(cv - follower));
    return {k, 4.0f * feedbackCurve(g), outputGainCurve(g) * k + (1.0f - k) * 0.8f};
}

template <int M, bool Literal>
void Filter::runInline(long n) {
    const float* in = inputs[kAudioInput];
    const float* cutoff = inputs[kCutoffInput];
    const float* gs = inputs[kCoefficientScratch];   // the same coefficient, already computed
    float* out = outputs[kAudioOutput];
    for (long i = 0; i < n; ++i) {
        const float g = gs[i];
        const InlineGains c = inlineGains(cutoff[i], g);
        const LadderOut s =
            ladderStep<Literal>(inputGain * in[i], feedbackMemory * c.k * c.feedback, g, TIntegrator<float>::RungeKuttaFactor(g));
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
template <bool Literal>
void Filter::runOversampled(long n) {
    const float* in = inputs[kAudioInput];
    const float* cutoff = inputs[kCutoffInput];
    const float* gs = inputs[kCoefficientScratch];
    float* out = outputs[kAudioOutput];
    for (long i = 0; i < n; ++i) {
        const float g = 0.5f * gs[i];
        const InlineGains c = inlineGains(cutoff[i], g);
        const double step = TIntegrator<float>::RungeKuttaFactor(g);

        const float u1 = static_cast<float>(2.0 * upSampler.Process33(inputGain * in[i]));
        LadderOut s = ladderStep<Literal>(u1, feedbackMemory * c.k * c.feedback, g, step);
        feedbackMemory = mixedFeedback(g, s.y4);
        downSampler.Process33(lowpassBlend(g, s.y3, s.y4));

        const float u2 = static_cast<float>(2.0 * upSampler.Process33(0.0));
        s = ladderStep<Literal>(u2, feedbackMemory * c.k * c.feedback, g, step);
        feedbackMemory = mixedFeedback(g, s.y4);
        out[i] = static_cast<float>(downSampler.Process33(lowpassBlend(g, s.y3, s.y4)) * c.output);
    }
}

// Modes 0, 1, 2, 3 and 5 are the same in both forms.
bool Filter::runCommonMode(long n) {
    const bool literal = stageForm == kLiteralStages;
    switch (mode) {
        case kLowpass24: literal ? runInline<kLowpass24, true>(n) : runInline<kLowpass24, false>(n); return true;
        case kLowpass18: literal ? runInline<kLowpass18, true>(n) : runInline<kLowpass18, false>(n); return true;
        case kLowpass18BlockResonance:
        case kSaturatedLowpass: runFromCoefficients(n); return true;
        case kOversampledLowpass: literal ? runOversampled<true>(n) : runOversampled<false>(n); return true;
        default: return false;
    }
}

void Filter::blockProcess(long n) {
    if (!coefficientPass(n) || runCommonMode(n)) return;
    // Any other mode has no kernel: the output is left as it is.
    if (mode >= 0 && mode < kModeCount) runFromCoefficients(n);
}

bool Filter::laneMode(int mode) {
    return mode >= 0 && mode < kModeCount && mode != kLowpass24 && mode != kLowpass18 && mode != kOversampledLowpass;
}

void Filter::blockProcessGroup(Filter* const* filters, int count, long n) { runGroup(filters, count, n, nullptr); }

bool Filter::blockProcessGroup(Filter* const* filters, int count, long n, const Lags& lags) {
    return count <= kMaxGroup && runGroup(filters, count, n, &lags);
}

// Filters of one mode that works from the coefficients run in lanes (one
// alone too); any other set runs one filter after the other. True when they
// ran in lanes.
bool Filter::runGroup(Filter* const* filters, int count, long n, const Lags* lags) {
    if (count <= 0) return false;
    const int m = filters[0]->mode;
    bool together = true;
    for (int l = 0; l < count && together; ++l)
        together = filters[l]->mode == m && filters[l]->stageForm == filters[0]->stageForm &&
                   filters[l]->outputs[kAudioOutput] != nullptr;
    if (!together || !laneMode(m)) {
        for (int l = 0; l < count; ++l) filters[l]->blockProcess(n);
        return false;
    }
    // The coefficients in the lanes' loop, unless a filter's settle: its
    // pass then works out two samples.
    bool inLoop = true;
    for (int l = 0; l < count && inLoop; ++l) inLoop = filters[l]->coefficientsInLoop && !filters[l]->settledInputs(n);
    for (int l = 0; l < count; ++l) {
        Filter& f = *filters[l];
        if (!inLoop)
            f.coefficientPass(n);
        else if (n > 0)
            f.blockResonance = f.inputs[kResonanceInput][n - 1];   // as the pass leaves it
    }
    runLanes(filters, count, n, lags, inLoop);
    return true;
}

void Filter::blockProcessOld(long n) {
    if (!coefficientPass(n) || runCommonMode(n)) return;
    if (mode != kOldEuler) return;
    if (stageForm == kLiteralStages)
        runInline<kInlineEuler, true>(n);
    else
        runInline<kInlineEuler, false>(n);
}
