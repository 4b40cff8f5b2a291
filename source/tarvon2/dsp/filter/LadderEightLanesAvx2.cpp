// Five to eight ladders of the lane kernel in AVX2 registers, eight lanes
// to a register of floats and four to one of doubles (built with -mavx2
// -mfma -ffp-contract=off, run only where the processor has AVX2). Left to
// the compiler, the kernel's lanes spend most of their time on loads,
// stores and moves between single lanes; here every lane is a slot of one
// register, the same float and double operations in the same order as the
// kernel takes them (LadderLanesKernel.h, LadderMath.h), so each lane's
// results are the plain copy's bit for bit.
//
// The buffers are read and written eight samples at a time and turned
// between lane-major and sample-major in registers. Fewer than eight lanes
// compute the missing ones on lane 0's buffers and store nothing for them.
// Only intrinsics here: a header's inline helper compiled for AVX2 could
// be the copy the linker hands to the plain code.
#include <immintrin.h>

#include "tarvon2/dsp/filter/Filter.h"
#include "tarvon2/dsp/filter/LadderCoefficientsAvx2.h"
#include "tarvon2/dsp/filter/LadderLanes.h"

namespace ladder {
namespace {

// The ladders' state, lane l in slot l: the stages' values and offsets,
// floats all, kept as doubles (lanes 0..3 and 4..7), the form each step
// reads them in; the feedback memory both ways.
struct EightLadders {
    __m256 gain, memory, blockK;
    __m256d memoryd[2];
    __m256d value[4][2], offset[4][2];
};

// Four doubles from each half of eight floats.
[[gnu::always_inline]] inline __m256d low(__m256 v) { return _mm256_cvtps_pd(_mm256_castps256_ps128(v)); }
[[gnu::always_inline]] inline __m256d high(__m256 v) { return _mm256_cvtps_pd(_mm256_extractf128_ps(v, 1)); }
[[gnu::always_inline]] inline __m256 join(__m128 lo, __m128 hi) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1);
}

// Rows r[0..7] become columns.
[[gnu::always_inline]] inline void transpose(__m256 r[8]) {
    const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
    const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
    const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
    const __m256 s0 = _mm256_shuffle_ps(t0, t2, 0x44), s1 = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 s2 = _mm256_shuffle_ps(t1, t3, 0x44), s3 = _mm256_shuffle_ps(t1, t3, 0xEE);
    const __m256 s4 = _mm256_shuffle_ps(t4, t6, 0x44), s5 = _mm256_shuffle_ps(t4, t6, 0xEE);
    const __m256 s6 = _mm256_shuffle_ps(t5, t7, 0x44), s7 = _mm256_shuffle_ps(t5, t7, 0xEE);
    r[0] = _mm256_permute2f128_ps(s0, s4, 0x20);
    r[1] = _mm256_permute2f128_ps(s1, s5, 0x20);
    r[2] = _mm256_permute2f128_ps(s2, s6, 0x20);
    r[3] = _mm256_permute2f128_ps(s3, s7, 0x20);
    r[4] = _mm256_permute2f128_ps(s0, s4, 0x31);
    r[5] = _mm256_permute2f128_ps(s1, s5, 0x31);
    r[6] = _mm256_permute2f128_ps(s2, s6, 0x31);
    r[7] = _mm256_permute2f128_ps(s3, s7, 0x31);
}

// Samples i .. i+7 of eight lane buffers, sample j across the lanes in r[j].
[[gnu::always_inline]] inline void loadEight(const float* const* lanes, long i, __m256 r[8]) {
    for (int l = 0; l < 8; ++l) r[l] = _mm256_loadu_ps(lanes[l] + i);
    transpose(r);
}

// Sample i across the lanes.
[[gnu::always_inline]] inline __m256 loadOne(const float* const* lanes, long i) {
    return _mm256_setr_ps(lanes[0][i], lanes[1][i], lanes[2][i], lanes[3][i], lanes[4][i], lanes[5][i],
                          lanes[6][i], lanes[7][i]);
}

// rtanh of four arguments in double, as rtanh4: clamped to +-3 (a NaN
// passes: max and min return it as their second operand), the numerator
// in float, the denominator and the quotient in double; as floats.
[[gnu::always_inline]] inline __m128 rtanh4(__m256d arg) {
    __m128 x = _mm256_cvtpd_ps(arg);
    x = _mm_max_ps(_mm_set1_ps(-3.0f), x);
    x = _mm_min_ps(_mm_set1_ps(3.0f), x);
    const __m128 x2 = _mm_mul_ps(x, x);
    const __m128 numerator = _mm_mul_ps(x, _mm_add_ps(x2, _mm_set1_ps(27.0f)));
    const __m256d denominator = _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(9.0), _mm256_cvtps_pd(x2)), _mm256_set1_pd(27.0));
    return _mm256_cvtpd_ps(_mm256_div_pd(_mm256_cvtps_pd(numerator), denominator));
}

template <int M>
[[gnu::always_inline]] inline __m256 modeOutput8(__m256 x, __m256 y3, __m256 y4, __m256 g, __m256 a) {
    const __m256 one = _mm256_set1_ps(1.0f), three = _mm256_set1_ps(3.0f);
    const __m256 rest = _mm256_sub_ps(one, g);
    // lowpassBlend: g y3 + (1 - g) y4
    const __m256 blend = _mm256_add_ps(_mm256_mul_ps(g, y3), _mm256_mul_ps(rest, y4));
    if constexpr (M == Filter::kLowpass18BlockResonance) {
        return _mm256_mul_ps(_mm256_mul_ps(y3, a), _mm256_add_ps(one, _mm256_mul_ps(_mm256_set1_ps(0.52f), g)));
    } else if constexpr (M == Filter::kSaturatedLowpass) {
        return _mm256_mul_ps(blend, a);
    } else if constexpr (M == Filter::kSaturatedBandpass) {
        return _mm256_mul_ps(_mm256_mul_ps(three, _mm256_sub_ps(y3, y4)), a);
    } else if constexpr (M == Filter::kSaturatedHighpass) {
        return _mm256_mul_ps(_mm256_sub_ps(x, y4), a);
    } else if constexpr (M == Filter::kSaturatedBandstop) {
        return _mm256_mul_ps(_mm256_sub_ps(x, _mm256_mul_ps(three, _mm256_sub_ps(y3, y4))), a);
    } else if constexpr (M == Filter::kHighToLowpass) {
        return _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(rest, _mm256_sub_ps(x, y4)), _mm256_mul_ps(g, blend)), a);
    } else {
        static_assert(M == Filter::kBandToLowpass, "no such mode");
        const __m256 band = _mm256_mul_ps(_mm256_mul_ps(rest, three), _mm256_sub_ps(y3, y4));
        return _mm256_mul_ps(_mm256_add_ps(band, _mm256_mul_ps(g, blend)), a);
    }
}

// What one ladder step works out for four lanes in double before its input
// is known (prepareLadder, saturationFactor), and the stages after.
struct HalfStep {
    __m256d b[4];
    __m256d power[4];
    __m256d arg;
};

template <int M>
[[gnu::always_inline]] inline HalfStep prepareHalf(__m256d gd, const __m256d v[4], const __m256d o[4], __m256d u,
                                                   __m256d kf, __m256d memory) {
    const __m256d one = _mm256_set1_pd(1.0);
    // TIntegrator::RungeKuttaFactor
    __m256d c = _mm256_mul_pd(gd, _mm256_set1_pd(-1.0 / 24.0));
    c = _mm256_add_pd(_mm256_set1_pd(1.0 / 6.0), c);
    c = _mm256_mul_pd(gd, c);
    c = _mm256_add_pd(_mm256_set1_pd(-0.5), c);
    c = _mm256_mul_pd(gd, c);
    c = _mm256_add_pd(one, c);
    c = _mm256_mul_pd(gd, c);
    const __m256d keep = _mm256_sub_pd(one, c);
    __m256d a[4];
    for (int s = 0; s < 4; ++s) a[s] = _mm256_add_pd(_mm256_mul_pd(v[s], keep), _mm256_mul_pd(c, o[s]));
    HalfStep p;
    p.power[0] = c;
    p.power[1] = _mm256_mul_pd(c, c);
    p.power[2] = _mm256_mul_pd(p.power[1], c);
    p.power[3] = _mm256_mul_pd(p.power[1], p.power[1]);
    p.b[0] = a[0];
    p.b[1] = _mm256_add_pd(a[1], _mm256_mul_pd(c, a[0]));
    p.b[2] = _mm256_add_pd(_mm256_add_pd(a[2], _mm256_mul_pd(c, a[1])), _mm256_mul_pd(p.power[1], a[0]));
    p.b[3] = _mm256_add_pd(_mm256_add_pd(a[3], _mm256_mul_pd(c, a[2])),
                           _mm256_add_pd(_mm256_mul_pd(p.power[1], a[1]), _mm256_mul_pd(p.power[2], a[0])));
    if constexpr (M != Filter::kLowpass18BlockResonance) {
        // saturationFactor: (2 - g)(1 - g) + 1.032 g
        const __m256d h = _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(_mm256_set1_pd(2.0), gd), _mm256_sub_pd(one, gd)),
                                        _mm256_mul_pd(_mm256_set1_pd(1.032), gd));
        const __m256d c4h = _mm256_mul_pd(p.power[3], h);
        p.arg = _mm256_sub_pd(_mm256_add_pd(_mm256_mul_pd(p.b[3], h), _mm256_mul_pd(c4h, u)),
                              _mm256_mul_pd(_mm256_mul_pd(c4h, kf), memory));
    } else {
        p.arg = _mm256_setzero_pd();
    }
    return p;
}

// One sample of the eight ladders for coefficient g (also as doubles, gd);
// returns the output.
template <int M>
[[gnu::always_inline]] inline __m256 step(EightLadders& s, __m256 in, __m256 g, const __m256d gd[2],
                                          __m256 feedbackGain, __m256 amp, __m256 k) {
    const __m256 u = _mm256_mul_ps(s.gain, in);
    const __m256 kf = _mm256_mul_ps(M == Filter::kLowpass18BlockResonance ? s.blockK : k, feedbackGain);
    const __m256d ud[2] = {low(u), high(u)}, kfd[2] = {low(kf), high(kf)};
    HalfStep p[2];
    for (int h = 0; h < 2; ++h) {
        const __m256d v[4] = {s.value[0][h], s.value[1][h], s.value[2][h], s.value[3][h]};
        const __m256d o[4] = {s.offset[0][h], s.offset[1][h], s.offset[2][h], s.offset[3][h]};
        p[h] = prepareHalf<M>(gd[h], v, o, ud[h], kfd[h], s.memoryd[h]);
        for (int st = 0; st < 4; ++st) s.offset[st][h] = _mm256_xor_pd(s.offset[st][h], _mm256_set1_pd(-0.0));
    }
    const __m256 x = _mm256_sub_ps(u, _mm256_mul_ps(s.memory, kf));
    const __m256d xd[2] = {low(x), high(x)};
    __m128 y[4][2];   // the stages' new values as floats
    for (int h = 0; h < 2; ++h)
        for (int st = 0; st < 4; ++st) {
            y[st][h] = _mm256_cvtpd_ps(_mm256_add_pd(p[h].b[st], _mm256_mul_pd(p[h].power[st], xd[h])));
            s.value[st][h] = _mm256_cvtps_pd(y[st][h]);
        }
    const __m256 y3 = join(y[2][0], y[2][1]), y4 = join(y[3][0], y[3][1]);
    if constexpr (M == Filter::kLowpass18BlockResonance) {
        // plainFeedback: the rails at +-16
        s.memory = _mm256_max_ps(_mm256_set1_ps(-16.0f), _mm256_min_ps(_mm256_set1_ps(16.0f), y4));
        s.memoryd[0] = low(s.memory);
        s.memoryd[1] = high(s.memory);
    } else {
        const __m128 m[2] = {rtanh4(p[0].arg), rtanh4(p[1].arg)};
        s.memory = join(m[0], m[1]);
        s.memoryd[0] = _mm256_cvtps_pd(m[0]);
        s.memoryd[1] = _mm256_cvtps_pd(m[1]);
    }
    return modeOutput8<M>(x, y3, y4, g, amp);
}

// Eight floats of lane l's array, the slots past count taken from lane 0.
[[gnu::always_inline]] inline __m256 padded(const float* values, int count) {
    alignas(32) float v[8];
    for (int l = 0; l < 8; ++l) v[l] = values[l < count ? l : 0];
    return _mm256_load_ps(v);
}

// InLoop: the coefficients worked out here, across the lanes
// (LadderLanes::coefficientsInLoop).
template <int M, bool InLoop>
void stepEight(LadderLanes& lanes, long n) {
    const int count = lanes.count;
    const float* in[8];
    const float* g[8];
    const float* fb[8];
    const float* amp[8];
    const float* k[8];
    const float* cutoff[8];
    for (int l = 0; l < 8; ++l) {
        const int from = l < count ? l : 0;
        in[l] = lanes.in[from];
        g[l] = lanes.g[from];
        fb[l] = lanes.feedbackGain[from];
        amp[l] = lanes.outputGain[from];
        k[l] = InLoop ? lanes.pass[from].resonance : lanes.resonance[from];
        cutoff[l] = lanes.pass[from].cutoff;
    }
    EightLadders s;
    s.gain = padded(lanes.inputGain, count);
    s.memory = padded(lanes.memory, count);
    s.memoryd[0] = low(s.memory);
    s.memoryd[1] = high(s.memory);
    s.blockK = padded(lanes.blockResonance, count);
    for (int st = 0; st < 4; ++st) {
        const __m256 v = padded(lanes.value[st], count), o = padded(lanes.offset[st], count);
        s.value[st][0] = low(v);
        s.value[st][1] = high(v);
        s.offset[st][0] = low(o);
        s.offset[st][1] = high(o);
    }
    long i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256 rin[8], rk[8], out[8];
        loadEight(in, i, rin);
        loadEight(k, i, rk);
        if constexpr (InLoop) {
            __m256 rcut[8];
            loadEight(cutoff, i, rcut);
            for (int j = 0; j < 8; ++j) {
                const Coefficients8 c = coefficients8(rcut[j], rk[j]);
                out[j] = step<M>(s, rin[j], c.g, c.gd, c.feedbackGain, c.outputGain, rk[j]);
            }
        } else {
            __m256 rg[8], rfb[8], ramp[8];
            loadEight(g, i, rg);
            loadEight(fb, i, rfb);
            loadEight(amp, i, ramp);
            for (int j = 0; j < 8; ++j) {
                const __m256d gd[2] = {low(rg[j]), high(rg[j])};
                out[j] = step<M>(s, rin[j], rg[j], gd, rfb[j], ramp[j], rk[j]);
            }
        }
        transpose(out);
        for (int l = 0; l < count; ++l) _mm256_storeu_ps(lanes.out[l] + i, out[l]);
    }
    for (; i < n; ++i) {
        const __m256 ki = loadOne(k, i);
        Coefficients8 c;
        if constexpr (InLoop) {
            c = coefficients8(loadOne(cutoff, i), ki);
        } else {
            c.g = loadOne(g, i);
            c.gd[0] = low(c.g);
            c.gd[1] = high(c.g);
            c.feedbackGain = loadOne(fb, i);
            c.outputGain = loadOne(amp, i);
        }
        alignas(32) float out[8];
        _mm256_store_ps(out, step<M>(s, loadOne(in, i), c.g, c.gd, c.feedbackGain, c.outputGain, ki));
        for (int l = 0; l < count; ++l) lanes.out[l][i] = out[l];
    }
    alignas(32) float memory[8], value[4][8], offset[4][8];
    _mm256_store_ps(memory, s.memory);
    for (int st = 0; st < 4; ++st) {
        _mm256_store_ps(value[st], join(_mm256_cvtpd_ps(s.value[st][0]), _mm256_cvtpd_ps(s.value[st][1])));
        _mm256_store_ps(offset[st], join(_mm256_cvtpd_ps(s.offset[st][0]), _mm256_cvtpd_ps(s.offset[st][1])));
    }
    for (int l = 0; l < count; ++l) {
        lanes.memory[l] = memory[l];
        for (int st = 0; st < 4; ++st) {
            lanes.value[st][l] = value[st][l];
            lanes.offset[st][l] = offset[st][l];
        }
    }
}

// The lags of the lanes (LadderLanes::lags), side by side in a loop of
// their own: with this many lanes the loop is busy enough without them.
void stepLags(LadderLanes& lanes, long n) {
    const int count = lanes.count;
    const double coefficient = lanes.lagCoefficient;
    double value[LadderLanes::kMax], offset[LadderLanes::kMax];
    double* signal[LadderLanes::kMax];
    for (int l = 0; l < count; ++l) {
        value[l] = lanes.lagValue[l];
        offset[l] = lanes.lagOffset[l];
        signal[l] = lanes.lagSignal[l];
    }
    for (long i = 0; i < n; ++i) {
        for (int l = 0; l < count; ++l) {
            // TIntegrator::QIntegrate
            const double xo = signal[l][i] + offset[l];
            value[l] = value[l] + (xo - value[l]) * coefficient;
            offset[l] = -offset[l];
            signal[l][i] = value[l];
        }
    }
    for (int l = 0; l < count; ++l) {
        lanes.lagValue[l] = value[l];
        lanes.lagOffset[l] = offset[l];
    }
}

template <int M>
void stepEightIn(LadderLanes& lanes, long n) {
    if (lanes.coefficientsInLoop)
        stepEight<M, true>(lanes, n);
    else
        stepEight<M, false>(lanes, n);
}

}  // namespace

bool stepEightLanesAvx2(int mode, LadderLanes& lanes, long n) {
    if (lanes.count < 5 || lanes.count > 8 || lanes.literalStages) return false;
    switch (mode) {
        case Filter::kLowpass18BlockResonance: stepEightIn<Filter::kLowpass18BlockResonance>(lanes, n); break;
        case Filter::kSaturatedLowpass: stepEightIn<Filter::kSaturatedLowpass>(lanes, n); break;
        case Filter::kSaturatedBandpass: stepEightIn<Filter::kSaturatedBandpass>(lanes, n); break;
        case Filter::kSaturatedHighpass: stepEightIn<Filter::kSaturatedHighpass>(lanes, n); break;
        case Filter::kSaturatedBandstop: stepEightIn<Filter::kSaturatedBandstop>(lanes, n); break;
        case Filter::kHighToLowpass: stepEightIn<Filter::kHighToLowpass>(lanes, n); break;
        case Filter::kBandToLowpass: stepEightIn<Filter::kBandToLowpass>(lanes, n); break;
        default: return false;
    }
    if (lanes.lags) stepLags(lanes, n);
    return true;
}

}  // namespace ladder
