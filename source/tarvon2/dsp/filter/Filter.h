#pragma once
// The voice's four-pole ladder: four one-pole stages, each advanced by one
// Runge-Kutta step per sample, and a feedback path from the last stage back
// to the input. Ten modes differ in how the feedback is saturated and which
// stage outputs make the result; mode 5 runs the ladder at twice the rate
// between two half-band filters.
//
// The render loop attaches every input whenever out 0 is attached: the four
// scratch inputs are buffers the filter writes its per-sample coefficients
// into before the mode loop reads them back.

#include "mycommon/dsp/FIRfilter.h"
#include "tarvon2/dsp/base/IOModule.h"
#include "tarvon2/dsp/base/TIntegrator.h"

struct LadderLanes;
struct LadderCoefficients;

// Saturation of the feedback: x (x^2 + 27) / (9 x^2 + 27) inside +-3, +-1
// outside; it meets +-1 at +-3 with zero slope. Inline: it sits in the
// ladder's feedback path, on the chain every sample waits for, and the
// AVX2 copy of the lane kernel must have it inlined (CpuDispatch.h).
[[gnu::always_inline]] inline float rtanh(float x) {
    if (x < -3.0f) return -1.0f;
    if (x > 3.0f) return 1.0f;
    const float x2 = x * x;
    return static_cast<float>(x * (x2 + 27.0f) / (9.0 * x2 + 27.0));
}

class Filter : public IOModule {
public:
    enum InputId {
        kAudioInput = 0,
        kCutoffInput = 1,            // 0..1; the render loop keeps it within 0..0.966
        kCoefficientScratch = 2,     // written: stage coefficient g per sample
        kFeedbackGainScratch = 3,    // written: feedback gain per sample
        kOutputGainScratch = 4,      // written: output gain per sample
        kResonanceScratch = 5,       // written: resonance factor per sample
        kResonanceInput = 6,         // smoothed resonance, 0..1
    };
    enum OutputId { kAudioOutput = 0 };

    enum Mode {
        kLowpass24 = 0,              // plain feedback, fourth stage
        kLowpass18 = 1,              // plain, third/fourth stage blend
        kLowpass18BlockResonance = 2,// plain, third stage, resonance of the block's last sample
        kSaturatedLowpass = 3,       // the default
        kSaturatedBandpass = 4,
        kOversampledLowpass = 5,     // twice the rate between half-band filters
        kSaturatedHighpass = 6,
        kSaturatedBandstop = 7,
        kHighToLowpass = 8,          // crossfade over the cutoff
        kBandToLowpass = 9,
        kModeCount = 10,
    };
    // Modes of the earlier six-mode form (blockProcessOld); all but 4 are the
    // same-numbered modes above.
    enum OldMode { kOldEuler = 4, kOldModeCount = 6 };

    Filter();
    ~Filter() override;

    void setFilterMode(int mode) { this->mode = mode; }
    void setResonance(float r) { resonance = r; }
    void setPreGain(float gain) { inputGain = gain; }

    // How the stages step: by the Runge-Kutta step collapsed into one
    // evaluation (TIntegrator::IntegrateCollapsed), or by its four
    // evaluations (TIntegrator::Integrate), the reference the tests hold
    // the collapsed form to. Same mathematics; only the rounding differs.
    enum StageForm { kCollapsedStages = 0, kLiteralStages = 1 };
    void setStageForm(StageForm form) { stageForm = form; }

    // Whether a block whose cutoff and resonance inputs only repeat one
    // pair of values (a held note on settled smoothers and envelopes) takes
    // its coefficients from the first two samples instead of working out
    // every sample's again: the same values, bit for bit.
    void setSettledCoefficients(bool on) { settledShortcut = on; }
    // Whether, in a group that runs in lanes, the coefficients are worked
    // out in the lanes' own loop where the kernel can (LadderLanes::
    // coefficientsInLoop) instead of in a pass ahead of it: the same values.
    void setCoefficientsInLoop(bool on) { coefficientsInLoop = on; }

    void blockProcess(long n) override;
    // blockProcess for several filters at once: filters that share a mode
    // which works from the scratch coefficients (2, 3, 4, 6..9) run side by
    // side (LadderLanes), up to kMaxGroup at a time, each with exactly the
    // results it would have alone; any other set runs one filter after the
    // other.
    static constexpr int kMaxGroup = 8;
    static void blockProcessGroup(Filter* const* filters, int count, long n);

    // One-pole lags that run beside a group's ladders, one per filter, each
    // in place on its signal (TIntegrator::QIntegrate), all with one
    // coefficient: alone, every step of a lag waits on the one before.
    struct Lags {
        TIntegrator<double>* state[kMaxGroup] = {};
        double* signal[kMaxGroup] = {};
        double coefficient = 0.0;
    };
    // blockProcessGroup for at most kMaxGroup filters that also steps their
    // lags where the filters run side by side; false when they did not and
    // the lags are left to the caller.
    static bool blockProcessGroup(Filter* const* filters, int count, long n, const Lags& lags);
    // The earlier six-mode form; nothing in the instrument calls it.
    void blockProcessOld(long n);

private:
    struct LadderOut {
        float x;    // the first stage's input, u - feedback
        float y3;
        float y4;
    };

    struct InlineGains {
        float k;          // resonance, dipped while the cutoff moves
        float feedback;   // feedback gain at full resonance
        float output;     // output gain
    };

    LadderCoefficients pass() const;
    bool settledInputs(long n) const;
    bool coefficientPass(long n);
    InlineGains inlineGains(float cv, float g);
    bool runCommonMode(long n);
    template <bool Literal> LadderOut ladderStep(float u, float feedback, float g, double c);
    // Modes 2, 3, 4 and 6..9, one filter or a group of them.
    void runFromCoefficients(long n);
    static bool laneMode(int mode);
    static bool runGroup(Filter* const* filters, int count, long n, const Lags* lags);
    static void runLanes(Filter* const* filters, int count, long n, const Lags* lags = nullptr, bool inLoop = false);
    void toLane(LadderLanes& lanes, int l) const;
    void fromLane(const LadderLanes& lanes, int l);
    template <int M, bool Literal> void runInline(long n);
    template <bool Literal> void runOversampled(long n);

    FIRfilter upSampler;
    FIRfilter downSampler;
    TIntegrator<float> stages[4];
    TIntegrator<float> cutoffFollower;
    float resonance;
    float feedbackMemory;
    float blockResonance;
    int mode;
    float inputGain;
    StageForm stageForm = kCollapsedStages;
    bool settledShortcut = false;
    bool coefficientsInLoop = false;
};
