#pragma once
// Five to eight ladders of the lane kernel in whole registers, eight lanes
// to a register of floats and eight to an eight-double type V (two AVX2
// registers, EightDoublesAvx2.h, or one AVX-512 register, EightDoublesAvx512.h).
// Left to the compiler, the kernel's lanes spend most of their time on
// loads, stores and moves between single lanes; here every lane is a slot
// of a register, the same float and double operations in the same order as
// the kernel takes them (LadderLanesKernel.h, LadderMath.h), so each lane's
// results are the plain copy's bit for bit.
//
// The buffers are read and written eight samples at a time and turned
// between lane-major and sample-major in registers. Fewer than eight lanes
// compute the missing ones on lane 0's buffers and store nothing for them.
// Written once, compiled in each wide copy (LadderEightLanesAvx2.cpp,
// LadderEightLanesAvx512.cpp): include it only from files built for those
// instruction sets. Everything here has internal linkage.

#include <immintrin.h>

#include "tarvon2/dsp/filter/Filter.h"
#include "tarvon2/dsp/filter/LadderCoefficientsWide.h"
#include "tarvon2/dsp/filter/LadderLanes.h"

namespace ladder {
namespace {

// The ladders' state, lane l in slot l: the stages' values and offsets,
// floats all, kept as doubles, the form each step reads them in; the
// feedback memory both ways.
template <class V>
struct EightLadders {
    __m256 gain, memory, blockK;
    typename V::D memoryd;
    typename V::D value[4], offset[4];
};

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

// rtanh of eight arguments in double, as rtanh4: clamped to +-3 (a NaN
// passes: max and min return it as their second operand), the numerator
// in float, the denominator and the quotient in double; rounded to float,
// as doubles and into *f.
template <class V>
[[gnu::always_inline]] inline typename V::D rtanh8(typename V::D arg, __m256* f) {
    __m256 x = V::narrow(arg);
    x = _mm256_max_ps(_mm256_set1_ps(-3.0f), x);
    x = _mm256_min_ps(_mm256_set1_ps(3.0f), x);
    const __m256 x2 = _mm256_mul_ps(x, x);
    const __m256 numerator = _mm256_mul_ps(x, _mm256_add_ps(x2, _mm256_set1_ps(27.0f)));
    const typename V::D denominator = V::add(V::mul(V::set1(9.0), V::widen(x2)), V::set1(27.0));
    return V::rounded(V::div(V::widen(numerator), denominator), f);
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

// One sample of the eight ladders for coefficient g (also as doubles, gd);
// returns the output. Before the input is known: prepareLadder and
// saturationFactor (LadderMath.h); then the stages (finishLadder).
template <class V, int M>
[[gnu::always_inline]] inline __m256 step(EightLadders<V>& s, __m256 in, __m256 g, typename V::D gd,
                                          __m256 feedbackGain, __m256 amp, __m256 k) {
    using D = typename V::D;
    const __m256 u = _mm256_mul_ps(s.gain, in);
    const __m256 kf = _mm256_mul_ps(M == Filter::kLowpass18BlockResonance ? s.blockK : k, feedbackGain);
    const D one = V::set1(1.0);
    // TIntegrator::RungeKuttaFactor
    D c = V::mul(gd, V::set1(-1.0 / 24.0));
    c = V::add(V::set1(1.0 / 6.0), c);
    c = V::mul(gd, c);
    c = V::add(V::set1(-0.5), c);
    c = V::mul(gd, c);
    c = V::add(one, c);
    c = V::mul(gd, c);
    const D keep = V::sub(one, c);
    D a[4];
    for (int st = 0; st < 4; ++st) {
        a[st] = V::add(V::mul(s.value[st], keep), V::mul(c, s.offset[st]));
        s.offset[st] = V::negate(s.offset[st]);
    }
    const D power[4] = {c, V::mul(c, c), V::mul(V::mul(c, c), c), V::mul(V::mul(c, c), V::mul(c, c))};
    const D b[4] = {a[0], V::add(a[1], V::mul(c, a[0])), V::add(V::add(a[2], V::mul(c, a[1])), V::mul(power[1], a[0])),
                    V::add(V::add(a[3], V::mul(c, a[2])), V::add(V::mul(power[1], a[1]), V::mul(power[2], a[0])))};
    D arg = one;
    if constexpr (M != Filter::kLowpass18BlockResonance) {
        // saturationFactor: (2 - g)(1 - g) + 1.032 g
        const D h = V::add(V::mul(V::sub(V::set1(2.0), gd), V::sub(one, gd)), V::mul(V::set1(1.032), gd));
        const D c4h = V::mul(power[3], h);
        arg = V::sub(V::add(V::mul(b[3], h), V::mul(c4h, V::widen(u))), V::mul(V::mul(c4h, V::widen(kf)), s.memoryd));
    }
    const __m256 x = _mm256_sub_ps(u, _mm256_mul_ps(s.memory, kf));
    const D xd = V::widen(x);
    __m256 y3, y4;
    s.value[0] = V::rounded(V::add(b[0], V::mul(power[0], xd)));
    s.value[1] = V::rounded(V::add(b[1], V::mul(power[1], xd)));
    s.value[2] = V::rounded(V::add(b[2], V::mul(power[2], xd)), &y3);
    s.value[3] = V::rounded(V::add(b[3], V::mul(power[3], xd)), &y4);
    if constexpr (M == Filter::kLowpass18BlockResonance) {
        // plainFeedback: the rails at +-16
        s.memory = _mm256_max_ps(_mm256_set1_ps(-16.0f), _mm256_min_ps(_mm256_set1_ps(16.0f), y4));
        s.memoryd = V::widen(s.memory);
    } else {
        s.memoryd = rtanh8<V>(arg, &s.memory);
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
template <class V, int M, bool InLoop>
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
    EightLadders<V> s;
    s.gain = padded(lanes.inputGain, count);
    s.memory = padded(lanes.memory, count);
    s.memoryd = V::widen(s.memory);
    s.blockK = padded(lanes.blockResonance, count);
    for (int st = 0; st < 4; ++st) {
        s.value[st] = V::widen(padded(lanes.value[st], count));
        s.offset[st] = V::widen(padded(lanes.offset[st], count));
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
                const Coefficients8<V> c = coefficients8<V>(rcut[j], rk[j]);
                out[j] = step<V, M>(s, rin[j], c.g, c.gd, c.feedbackGain, c.outputGain, rk[j]);
            }
        } else {
            __m256 rg[8], rfb[8], ramp[8];
            loadEight(g, i, rg);
            loadEight(fb, i, rfb);
            loadEight(amp, i, ramp);
            for (int j = 0; j < 8; ++j) out[j] = step<V, M>(s, rin[j], rg[j], V::widen(rg[j]), rfb[j], ramp[j], rk[j]);
        }
        transpose(out);
        for (int l = 0; l < count; ++l) _mm256_storeu_ps(lanes.out[l] + i, out[l]);
    }
    for (; i < n; ++i) {
        const __m256 ki = loadOne(k, i);
        Coefficients8<V> c;
        if constexpr (InLoop) {
            c = coefficients8<V>(loadOne(cutoff, i), ki);
        } else {
            c.g = loadOne(g, i);
            c.gd = V::widen(c.g);
            c.feedbackGain = loadOne(fb, i);
            c.outputGain = loadOne(amp, i);
        }
        alignas(32) float out[8];
        _mm256_store_ps(out, step<V, M>(s, loadOne(in, i), c.g, c.gd, c.feedbackGain, c.outputGain, ki));
        for (int l = 0; l < count; ++l) lanes.out[l][i] = out[l];
    }
    alignas(32) float memory[8], value[4][8], offset[4][8];
    _mm256_store_ps(memory, s.memory);
    for (int st = 0; st < 4; ++st) {
        _mm256_store_ps(value[st], V::narrow(s.value[st]));
        _mm256_store_ps(offset[st], V::narrow(s.offset[st]));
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

template <class V, int M>
void stepEightIn(LadderLanes& lanes, long n) {
    if (lanes.coefficientsInLoop)
        stepEight<V, M, true>(lanes, n);
    else
        stepEight<V, M, false>(lanes, n);
}

// Five to eight lanes of the collapsed stages; false (nothing run) for any
// other set.
template <class V>
bool stepEightLanes(int mode, LadderLanes& lanes, long n) {
    if (lanes.count < 5 || lanes.count > 8 || lanes.literalStages) return false;
    switch (mode) {
        case Filter::kLowpass18BlockResonance: stepEightIn<V, Filter::kLowpass18BlockResonance>(lanes, n); break;
        case Filter::kSaturatedLowpass: stepEightIn<V, Filter::kSaturatedLowpass>(lanes, n); break;
        case Filter::kSaturatedBandpass: stepEightIn<V, Filter::kSaturatedBandpass>(lanes, n); break;
        case Filter::kSaturatedHighpass: stepEightIn<V, Filter::kSaturatedHighpass>(lanes, n); break;
        case Filter::kSaturatedBandstop: stepEightIn<V, Filter::kSaturatedBandstop>(lanes, n); break;
        case Filter::kHighToLowpass: stepEightIn<V, Filter::kHighToLowpass>(lanes, n); break;
        case Filter::kBandToLowpass: stepEightIn<V, Filter::kBandToLowpass>(lanes, n); break;
        default: return false;
    }
    if (lanes.lags) stepLags(lanes, n);
    return true;
}

}  // namespace
}  // namespace ladder
