#pragma once
// The body of the lane kernel, compiled once per copy (LadderLanes.cpp,
// LadderLanesAvx2.cpp). Everything here has internal linkage, and each
// kernel is flattened: all it calls is inlined into its own copy.

#include "tarvon2/dsp/base/CpuDispatch.h"
#include "tarvon2/dsp/base/TIntegrator.h"
#include "tarvon2/dsp/filter/Filter.h"
#include "tarvon2/dsp/filter/LadderLanes.h"
#include "tarvon2/dsp/filter/FilterCurves.h"
#include "tarvon2/dsp/filter/LadderMath.h"
#include "tarvon2/dsp/tables/LookupTables.h"

namespace ladder {
namespace {

template <int M>
[[gnu::always_inline]] inline float modeOutput(float x, float y3, float y4, float g, float A) {
    if constexpr (M == Filter::kLowpass18BlockResonance) {
        return y3 * A * (1.0f + 0.52f * g);
    } else if constexpr (M == Filter::kSaturatedLowpass) {
        return lowpassBlend(g, y3, y4) * A;
    } else if constexpr (M == Filter::kSaturatedBandpass) {
        return 3.0f * (y3 - y4) * A;
    } else if constexpr (M == Filter::kSaturatedHighpass) {
        return (x - y4) * A;
    } else if constexpr (M == Filter::kSaturatedBandstop) {
        return (x - 3.0f * (y3 - y4)) * A;
    } else if constexpr (M == Filter::kHighToLowpass) {
        return ((1.0f - g) * (x - y4) + g * lowpassBlend(g, y3, y4)) * A;
    } else {
        static_assert(M == Filter::kBandToLowpass, "no such mode");
        return ((1.0f - g) * 3.0f * (y3 - y4) + g * lowpassBlend(g, y3, y4)) * A;
    }
}

// State is held in locals while the loop runs (the output stores cannot
// touch it) and stored back after.
// Literal: each stage by the four-evaluation Runge-Kutta step, the
// reference the collapsed step is held to.
template <int M, int L, bool Literal>
[[gnu::flatten]] void stepLanes(LadderLanes& s, long n) {
    const float* in[L];
    const float* gs[L];
    const float* fbs[L];
    const float* amps[L];
    const float* ks[L];
    float* out[L];
    double* lagged[L];
    TIntegrator<double> lag[L];
    float gain[L], memory[L], blockK[L];
    float value[4][L], offset[4][L];
    for (int l = 0; l < L; ++l) {
        in[l] = s.in[l];
        gs[l] = s.g[l];
        fbs[l] = s.feedbackGain[l];
        amps[l] = s.outputGain[l];
        ks[l] = s.resonance[l];
        out[l] = s.out[l];
        lagged[l] = s.lagSignal[l];
        lag[l].SetState(s.lagValue[l], s.lagOffset[l]);
        gain[l] = s.inputGain[l];
        memory[l] = s.memory[l];
        blockK[l] = s.blockResonance[l];
        for (int st = 0; st < 4; ++st) {
            value[st][l] = s.value[st][l];
            offset[st][l] = s.offset[st][l];
        }
    }
    const bool lags = s.lags;
    const double lagCoefficient = s.lagCoefficient;
    for (long i = 0; i < n; ++i) {
        float g[L], x[L], y[L], y3[L], u[L], kf[L];
        double arg[L];
        for (int l = 0; l < L; ++l) {
            u[l] = gain[l] * in[l][i];
            g[l] = gs[l][i];
            const float k = M == Filter::kLowpass18BlockResonance ? blockK[l] : ks[l][i];
            if constexpr (Literal)
                x[l] = u[l] - memory[l] * k * fbs[l][i];
            else
                kf[l] = k * fbs[l][i];
        }
        if (lags)
            for (int l = 0; l < L; ++l) lagged[l][i] = lag[l].QIntegrate(lagged[l][i], lagCoefficient);
        if constexpr (!Literal) {
            // The feedback gain apart from the memory, and the saturation's
            // argument (the fourth stage times a factor of g) from the
            // memory in one multiply and one subtraction: the rest is known
            // before the feedback is.
            for (int l = 0; l < L; ++l) {
                const LadderStep p = prepareLadder<L>(&value[0][l], &offset[0][l], TIntegrator<float>::RungeKuttaFactor(g[l]));
                const double h = saturationFactor(g[l]);
                const double c4h = p.power[3] * h;
                arg[l] = (p.b[3] * h + c4h * static_cast<double>(u[l])) -
                         (c4h * static_cast<double>(kf[l])) * static_cast<double>(memory[l]);
                x[l] = u[l] - memory[l] * kf[l];
                finishLadder<L>(p, &value[0][l], x[l]);
                y3[l] = value[2][l];
                y[l] = value[3][l];
            }
        }
        if constexpr (Literal) {
            for (int l = 0; l < L; ++l) y[l] = x[l];
            auto stage = [&](int st) {
                for (int l = 0; l < L; ++l) {
                    const float xo = y[l] + offset[st][l];   // as TIntegrator::Integrate
                    offset[st][l] = -offset[st][l];
                    value[st][l] = TIntegrator<float>::RungeKuttaStep(xo, value[st][l], g[l]);
                    y[l] = value[st][l];
                }
            };
            stage(0);
            stage(1);
            stage(2);
            for (int l = 0; l < L; ++l) y3[l] = y[l];
            stage(3);
        }
        if constexpr (M != Filter::kLowpass18BlockResonance && !Literal && L >= 4) {
            // Four lanes at a time; the last four overlap the ones before
            // when L is no multiple of four (they compute the same again).
            for (int l0 = 0; l0 < L; l0 += 4) {
                const int at = l0 + 4 <= L ? l0 : L - 4;
                Doubles4 args;
                for (int j = 0; j < 4; ++j) args[j] = arg[at + j];
                const Floats4 fb = rtanh4(__builtin_convertvector(args, Floats4));
                for (int j = 0; j < 4; ++j) memory[at + j] = fb[j];
            }
        }
        for (int l = 0; l < L; ++l) {
            if constexpr (M == Filter::kLowpass18BlockResonance)
                memory[l] = plainFeedback(y[l]);
            else if constexpr (Literal)
                memory[l] = saturatedFeedback(g[l], y[l]);
            else if constexpr (L < 4)
                memory[l] = rtanh(static_cast<float>(arg[l]));
            out[l][i] = modeOutput<M>(x[l], y3[l], y[l], g[l], amps[l][i]);
        }
    }
    for (int l = 0; l < L; ++l) {
        s.lagValue[l] = lag[l].GetValue();
        s.lagOffset[l] = lag[l].GetOffset();
        s.memory[l] = memory[l];
        for (int st = 0; st < 4; ++st) {
            s.value[st][l] = value[st][l];
            s.offset[st][l] = offset[st][l];
        }
    }
}

template <int M, bool Literal>
void stepMode(LadderLanes& s, long n) {
    switch (s.count) {
        case 1: stepLanes<M, 1, Literal>(s, n); break;
        case 2: stepLanes<M, 2, Literal>(s, n); break;
        case 3: stepLanes<M, 3, Literal>(s, n); break;
        case 4: stepLanes<M, 4, Literal>(s, n); break;
        case 5: stepLanes<M, 5, Literal>(s, n); break;
        case 6: stepLanes<M, 6, Literal>(s, n); break;
        case 7: stepLanes<M, 7, Literal>(s, n); break;
        case 8: stepLanes<M, 8, Literal>(s, n); break;
        default: break;
    }
}

template <bool Literal>
void stepAnyMode(int mode, LadderLanes& s, long n) {
    switch (mode) {
        case Filter::kLowpass18BlockResonance: stepMode<Filter::kLowpass18BlockResonance, Literal>(s, n); break;
        case Filter::kSaturatedLowpass: stepMode<Filter::kSaturatedLowpass, Literal>(s, n); break;
        case Filter::kSaturatedBandpass: stepMode<Filter::kSaturatedBandpass, Literal>(s, n); break;
        case Filter::kSaturatedHighpass: stepMode<Filter::kSaturatedHighpass, Literal>(s, n); break;
        case Filter::kSaturatedBandstop: stepMode<Filter::kSaturatedBandstop, Literal>(s, n); break;
        case Filter::kHighToLowpass: stepMode<Filter::kHighToLowpass, Literal>(s, n); break;
        case Filter::kBandToLowpass: stepMode<Filter::kBandToLowpass, Literal>(s, n); break;
        default: break;
    }
}

// interp1 (DspMath.h) for the coefficient pass: the same clamps, reads and
// rounding. Of the two products frac x t1 is exact (two floats), so fusing
// it with the sum rounds once, as the separate form does.
[[gnu::always_inline]] inline float interpolate(float x, const float* table, int size, int entries) {
    const float pos = static_cast<float>(size) * x;
    const float last = static_cast<float>(entries - 1);
    float at = pos, frac;
    int i;
    if (!(pos > -1.0f)) {   // NaN too
        i = 0;
        frac = 0.0f;
    } else if (!(pos < last)) {
        i = entries - 2;
        frac = 1.0f;
    } else {
        i = static_cast<int>(at);   // toward zero: -1 < pos < 0 gives 0
        frac = pos - static_cast<float>(i);
    }
    return static_cast<float>(
        dsp::mulAddExact(frac, table[i + 1], (1.0 - static_cast<double>(frac)) * static_cast<double>(table[i])));
}

// One sample of the pass.
[[gnu::always_inline]] inline void coefficientsAt(const LadderCoefficients& c, long i) {
    const float k = c.resonance[i];
    const double kd = k;
    // Stage coefficient for the cutoff voltage (the factor is 0.7 x 2).
    const float g = static_cast<float>(1.4 * interpolate(c.cutoff[i], antilogtab, antilogtabsize, kAntilogTabEntries));
    // 4 x the curve and the curve itself are floats times a power of two:
    // their products with k are exact.
    const double fb = interpolate(g, tarvon_septab, tarvon_septabsize, kFilterCurveEntries);
    const double amp = interpolate(g, tarvon_amptab, tarvon_septabsize, kFilterCurveEntries);
    c.g[i] = g;
    c.feedbackGain[i] = static_cast<float>(dsp::mulAddExact(4.0 * fb, kd, 1.0 - kd));
    c.outputGain[i] = static_cast<float>(dsp::mulAddExact(amp, kd, (1.0 - kd) * 1.2));
    c.k[i] = k;
}

[[gnu::flatten]] void coefficientPass(const LadderCoefficients& c, long from, long n) {
    for (long i = from; i < n; ++i) coefficientsAt(c, i);
}

}  // namespace
}  // namespace ladder
