#pragma once
// Up to kMax ladders of one mode, stepped side by side: the filters of the
// modes that work from the coefficient pass (2, 3, 4, 6..9) hand their
// buffers and state over here, the kernel runs the block, and they take
// their state back. Each lane's arithmetic is its own and unchanged; the
// lanes only share the loop, so the independent chains fill each other's
// waiting time and the compiler can step several lanes in one vector
// instruction.
//
// The kernel exists twice, plain and for AVX2 (CpuDispatch.h), with the
// same results bit for bit.

// The coefficient pass of one filter: per sample, from the cutoff voltage
// and the resonance, the stage coefficient g, the feedback gain, the output
// gain and the resonance factor k, into the four scratch buffers.
struct LadderCoefficients {
    const float* cutoff = nullptr;
    const float* resonance = nullptr;
    float* g = nullptr;
    float* feedbackGain = nullptr;
    float* outputGain = nullptr;
    float* k = nullptr;
};

struct LadderLanes {
    static constexpr int kMax = 8;

    int count = 0;                      // lanes in use, 1..kMax
    bool literalStages = false;         // Filter::kLiteralStages: the plain copy only
    const float* in[kMax] = {};         // audio input
    const float* g[kMax] = {};          // stage coefficient per sample
    const float* feedbackGain[kMax] = {};
    const float* outputGain[kMax] = {};
    const float* resonance[kMax] = {};  // resonance factor k per sample
    float* out[kMax] = {};
    float inputGain[kMax] = {};
    float memory[kMax] = {};            // feedback memory, carried from block to block
    float blockResonance[kMax] = {};    // mode 2's k: the last of the coefficient pass
    float value[4][kMax] = {};          // stage by stage, the lanes side by side
    float offset[4][kMax] = {};
    // Set: the coefficient pass of each lane is still to run (pass[l], into
    // the buffers g, feedbackGain, outputGain and resonance point at). A
    // copy that can work the coefficients out in its own loop, across the
    // lanes, reads only pass[l].cutoff and pass[l].resonance; any other runs
    // the passes first.
    bool coefficientsInLoop = false;
    LadderCoefficients pass[kMax];
    // A one-pole lag per lane (TIntegrator::QIntegrate), stepped in the same
    // loop, in place on its signal: alone its chain would wait on every
    // step, here it fills the ladder's waiting. All lanes or none.
    bool lags = false;
    double* lagSignal[kMax] = {};
    double lagValue[kMax] = {};
    double lagOffset[kMax] = {};
    double lagCoefficient = 0.0;
};

namespace ladder {

// n samples of the coefficient pass, on the copy the processor runs best.
void coefficients(const LadderCoefficients& c, long n);
void coefficientsPlain(const LadderCoefficients& c, long n);
void coefficientsAvx2(const LadderCoefficients& c, long n);

// n samples of every lane in `mode` (2, 3, 4 or 6..9; any other mode does
// nothing), on the copy the processor runs best.
void runLanes(int mode, LadderLanes& lanes, long n);

// The copies, for the dispatch above and for tests that compare them. The
// AVX-512 copy has five to eight lanes of its own and leaves the rest to
// the AVX2 copy.
void runLanesPlain(int mode, LadderLanes& lanes, long n);
void runLanesAvx2(int mode, LadderLanes& lanes, long n);
void runLanesAvx512(int mode, LadderLanes& lanes, long n);
// Within the AVX2 and AVX-512 copies: five to eight lanes of the collapsed
// stages in whole registers; false (nothing run) for any other set.
bool stepEightLanesAvx2(int mode, LadderLanes& lanes, long n);
bool stepEightLanesAvx512(int mode, LadderLanes& lanes, long n);

}  // namespace ladder
