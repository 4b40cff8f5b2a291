#include "tarvon2/dsp/sources/Oscillator.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "tarvon2/dsp/base/DspMath.h"
#include "tarvon2/dsp/base/RepeatingPairs.h"
#include "tarvon2/dsp/sources/Wavetable.h"

namespace {
// Period written for a standing oscillator (frequency 0): finite, so the
// parabola products stay finite, and far past every map, so the band
// tables clamp to their richest band.
constexpr float kStandingPeriod = 1.0e7f;
constexpr int kMaxPeriodIndex = 1 << 24;
constexpr float kSkew = 1.0015f;
constexpr double kFadeCoef = 0.005;
constexpr double kPulseWidthCoef = 0.007;
constexpr double kBassBoostCoef = 0.2;
constexpr float kSquareWidth = 0.45f;
constexpr float kSawParabolaGain = 1.3f;
constexpr float kPlainShapeMaxIncrement = 0.1f;
// Runs of steps with one increment at least this long skip the phase chain.
constexpr long kShortestRun = 8;

inline float squared(float x) { return x * x; }
}  // namespace

Oscillator::Oscillator()
    : bandLimited(true),
      waveform(kSaw),
      phase(0.0),
      skew(kSkew),
      pulseWidth(0.0f),
      increment(0.0f),
      bassBoost(0.0f),
      previousParabola1(0.0f),
      previousParabola2(0.0f),
      parabolaPrimed(false),
      tables{nullptr, nullptr, nullptr} {
    Reset();
}

Oscillator::~Oscillator() = default;

void Oscillator::setWaveform(int w) {
    const bool changed = w != waveform;
    waveform = w;
    if (changed) Reset();
}

void Oscillator::setWavetable(long slot, Wavetable* table) {
    if (slot >= 0 && slot < kTableSlots) tables[slot] = table;
}

void Oscillator::Reset() {
    phase = 0.0;
    fadeIn.Load(0.0);
    switch (waveform) {
        case kSaw:
        case kSquare:
            previousParabola1 = squared(0.0f - 0.5f);
            previousParabola2 = squared(0.0f + kSquareWidth - 0.5f);
            break;
        case kPulse:
            previousParabola1 = squared(0.0f - 0.5f);
            previousParabola2 = squared(pulseWidth - 0.5f);
            break;
        default:
            break;
    }
    parabolaPrimed = true;
}

bool Oscillator::useTables(int w) const {
    const Wavetable* t = nullptr;
    switch (w) {
        case kSaw:
        case kPulse: t = tables[kSawTable]; break;
        case kSquare: t = tables[kSquareTable]; break;
        default: return true;   // triangle and sine only exist as tables
    }
    return t && t->IsLoaded();
}

// The phase chain of one oscillator over a block, in locals while the loop
// runs: the output stores could otherwise alias the state and force every
// step through memory.
struct Oscillator::PhaseChain {
    Oscillator& osc;
    const float* reset;
    float* syncOut;
    float* phaseOut;
    double ph;
    float sk;

    explicit PhaseChain(Oscillator& o)
        : osc(o),
          reset(o.inputs[kSyncInput]),
          syncOut(o.outputs[kSyncOutput]),
          phaseOut(o.outputs[kPhaseOutput]),
          ph(o.phase),
          sk(o.skew) {}

    // Step i: the phase output, then the advance by the half increment
    // that the preparation parked in the phase output.
    [[gnu::always_inline]] void step(long i) {
        const float half = phaseOut[i];
        if (reset && reset[i] != 0.0f) ph = 0.0;   // NaN counts as a pulse
        phaseOut[i] = static_cast<float>(ph);
        ph += static_cast<double>(half * sk);
        if (ph > 1.0) {
            // The remainder is kept even when a slave listens: dropping it
            // would lengthen every cycle by up to one step and flatten the
            // master audibly at high notes.
            ph -= 1.0;
            sk = 1.0f / sk;
            if (syncOut) syncOut[i] = 1.0f;
        }
    }

    // Runs of steps with one half increment, the usual case of a held
    // note, need no chain: there the phase before step j of the run is the
    // phase plus j times the step, bit for bit what j additions give, as
    // long as every addition is exact. A step that is a float of at least
    // 2^-29 is a whole multiple of 2^-52, and so is the phase (checked), and
    // so is every sum of them below 2; a step below 1 keeps the sums there
    // until the wrap, where 1 is taken off exactly. j times the step is
    // exact too (at most 35 significant bits).
    bool exactPhase() const {
        return ph >= 0.0 && ph <= 1.0 && std::ldexp(std::trunc(std::ldexp(ph, 52)), -52) == ph;
    }

    // The end of the run of halves equal (bit for bit) to the one at i.
    long runEnd(long i, long n) const {
        std::uint32_t first;
        std::memcpy(&first, &phaseOut[i], sizeof first);
        long e = i + 1;
        for (; e + 8 <= n; e += 8) {
            std::uint32_t bits[8], differ = 0;
            std::memcpy(bits, &phaseOut[e], sizeof bits);
            for (std::uint32_t b : bits) differ |= b ^ first;
            if (differ != 0) break;
        }
        for (; e < n; ++e) {
            std::uint32_t bits;
            std::memcpy(&bits, &phaseOut[e], sizeof bits);
            if (bits != first) break;
        }
        return e;
    }

    // Steps i .. end-1, which share one half increment, without the chain.
    void stepRun(long i, long end) {
        const float half = phaseOut[i];
        while (i < end) {
            const float product = half * sk;   // as step() takes it
            if (!(product == 0.0f || (product >= 0x1p-29f && product < 1.0f))) break;
            const double d = product;
            // Steps to the first wrap: the first k with ph + k d above 1.
            long wrap = end - i + 1;   // none in the run
            if (d > 0.0 && ph + static_cast<double>(end - i) * d > 1.0) {
                long k = static_cast<long>((1.0 - ph) / d);
                while (k > 1 && ph + static_cast<double>(k - 1) * d > 1.0) --k;
                while (!(ph + static_cast<double>(k) * d > 1.0)) ++k;
                wrap = k;
            }
            const long m = wrap <= end - i ? wrap : end - i;
            float* __restrict out = phaseOut + i;
            const double at = ph;
            const int steps = static_cast<int>(m);   // an int count: converted to double several at a time
            for (int j = 0; j < steps; ++j) out[j] = static_cast<float>(at + static_cast<double>(j) * d);
            ph += static_cast<double>(m) * d;
            i += m;
            if (wrap == m) {
                ph -= 1.0;
                sk = 1.0f / sk;
                if (syncOut) syncOut[i - 1] = 1.0f;
            }
        }
        for (; i < end; ++i) step(i);
    }

    void run(long n) {
        if (!osc.phaseRunsShortcut || reset) {
            for (long i = 0; i < n; ++i) step(i);
            return;
        }
        for (long i = 0; i < n;) {
            const long end = runEnd(i, n);
            // Steps too small to add exactly may have left the phase off
            // the grid: checked at every run.
            if (end - i >= kShortestRun && exactPhase()) {
                stepRun(i, end);
            } else {
                for (long j = i; j < end; ++j) step(j);
            }
            i = end;
        }
    }

    void end() {
        osc.phase = ph;
        osc.skew = sk;
    }
};

bool Oscillator::readyToRun(long n) {
    float* out = outputs[kAudioOutput];
    if (!out || n <= 0) return false;
    if (!inputs[kFrequencyInput] || !outputs[kPhaseOutput] || !outputs[kPeriodOutput]) {
        for (long i = 0; i < n; ++i) out[i] = 0.0f;
        return false;
    }
    return true;
}

void Oscillator::blockProcess(long n) {
    if (!readyToRun(n)) return;
    preparePhases(n);
    PhaseChain chain(*this);
    chain.run(n);
    chain.end();
    renderWaveform(n);
}

void Oscillator::blockProcessPair(Oscillator& a, Oscillator& b, long n) {
    const bool runA = a.readyToRun(n), runB = b.readyToRun(n);
    if (!runA || !runB) {
        if (runA) a.blockProcess(n);
        if (runB) b.blockProcess(n);
        return;
    }
    a.preparePhases(n);
    b.preparePhases(n);
    PhaseChain chainA(a), chainB(b);
    if (a.phaseRunsShortcut || b.phaseRunsShortcut) {
        chainA.run(n);
        chainB.run(n);
    } else {
        for (long i = 0; i < n; ++i) {
            chainA.step(i);
            chainB.step(i);
        }
    }
    chainA.end();
    chainB.end();
    a.renderWaveform(n);
    b.renderWaveform(n);
}

void Oscillator::renderWaveform(long n) {
    // Without its band tables (file missing or malformed) a saw, square or
    // pulse falls back on the differentiated parabolas.
    if (bandLimited && useTables(waveform)) {
        renderTables(n);
        parabolaPrimed = false;
    } else {
        renderParabolas(n);
    }
}

// What needs no phase, once per base sample for its two steps: the period,
// and half the increment parked in the phase output, which the phase chain
// reads before it writes the phase there. The chain of additions then
// carries nothing else.
void Oscillator::preparePhases(long n) {
    const float* freq = inputs[kFrequencyInput];
    float* syncOut = outputs[kSyncOutput];
    float* phaseOut = outputs[kPhaseOutput];
    float* periodOut = outputs[kPeriodOutput];
    const double ooRate = sampleRateInverse();
    if (syncOut)
        for (long i = 0; i < n; ++i) syncOut[i] = 0.0f;
    const long inputs = (n + 1) / 2;
    // A frequency that only repeats a pair of values (a held note on
    // settled tunes) gives two periods and increments for the block.
    const bool pairs = repeatingShortcut && inputs > 2 && dsp::repeatsInPairs(freq, inputs);
    const long m = pairs ? 2 : inputs;
    float inc = increment;
    for (long j = 0; j < m; ++j) {
        // Up to the base sample rate: a step of at most half a cycle, so a
        // single subtraction always wraps the phase back into 0..1.
        inc = dsp::sanitize(static_cast<float>(freq[j] * ooRate), 0.0f, 1.0f);
        const float period = inc > 0.0f ? 1.0f / inc : kStandingPeriod;
        const float half = inc * 0.5f;
        periodOut[2 * j] = period;
        phaseOut[2 * j] = half;
        if (2 * j + 1 < n) {
            periodOut[2 * j + 1] = period;
            phaseOut[2 * j + 1] = half;
        }
    }
    if (pairs) {
        dsp::fillQuads(periodOut, n);
        dsp::fillQuads(phaseOut, n);
        if (inputs % 2 == 0) inc = dsp::sanitize(static_cast<float>(freq[1] * ooRate), 0.0f, 1.0f);
        else inc = dsp::sanitize(static_cast<float>(freq[0] * ooRate), 0.0f, 1.0f);
    }
    increment = inc;
}

float Oscillator::pulseWidthAt(long i) const {
    const float* cv = inputs[kPulseWidthInput];
    // Clamped so that p + width folds back into one cycle with a single
    // subtraction: no read ever leaves the band.
    return dsp::sanitize(cv ? cv[i / 2] : pulseWidth, 0.0f, 1.0f);
}

void Oscillator::renderTables(long n) {
    float* out = outputs[kAudioOutput];
    const float* phaseOut = outputs[kPhaseOutput];
    const float* periodOut = outputs[kPeriodOutput];
    Wavetable* t = nullptr;
    switch (waveform) {
        case kSaw:
        case kPulse: t = tables[kSawTable]; break;
        case kSquare: t = tables[kSquareTable]; break;
        case kTriangle:
        case kSine: t = tables[kTriangleTable]; break;
        default: break;
    }
    if (!t) {
        for (long i = 0; i < n; ++i) out[i] = 0.0f;
        return;
    }
    float* second = outputs[kSpareOutput];
    switch (waveform) {
        case kSaw:
        case kSquare:
        case kTriangle: t->FetchMappedBlock(periodOut, phaseOut, out, n); break;
        case kPulse:
            // The saw at the phase and at the phase one width later, in
            // double so a width of 1 reads exactly the same point as 0.
            for (long i = 0; i < n; ++i) {
                double q = static_cast<double>(phaseOut[i]) + pulseWidthAt(i);
                if (q > 1.0) q -= 1.0;
                if (second) {
                    second[i] = static_cast<float>(q);
                } else {
                    const int period = dsp::safe_trunc(periodOut[i], 0, kMaxPeriodIndex);
                    out[i] = t->FetchMapped(period, phaseOut[i]) - t->FetchMapped(period, static_cast<float>(q));
                }
            }
            if (second) {
                t->FetchMappedBlock(periodOut, phaseOut, out, n);
                t->FetchMappedBlock(periodOut, second, second, n);
                for (long i = 0; i < n; ++i) out[i] -= second[i];
            }
            break;
        case kSine:   // the triangle set's pure-sine band
            for (long i = 0; i < n; ++i) out[i] = t->FetchMapped(0, phaseOut[i]);
            break;
        default:
            for (long i = 0; i < n; ++i) out[i] = 0.0f;
            break;
    }
    if (bassBoost > 0.0f) {
        for (long i = 0; i < n; ++i) {
            const double x = out[i];
            const double low = bassLowpass.QIntegrate(x, kBassBoostCoef);
            out[i] = static_cast<float>(x + bassBoost * low);
        }
    }
}

void Oscillator::renderParabolas(long n) {
    float* out = outputs[kAudioOutput];
    const float* phaseOut = outputs[kPhaseOutput];
    const float* periodOut = outputs[kPeriodOutput];
    const float* widthCv = inputs[kPulseWidthInput];
    if (inputs[kSyncInput] && increment < kPlainShapeMaxIncrement) {
        renderPlainShapes(n);
        parabolaPrimed = false;
        return;
    }
    if (!parabolaPrimed) {
        // Coming from the tables or the plain shapes the memories are stale;
        // differencing against them would give one step of up to a quarter
        // times the period (hundreds at bass notes). Start from this phase.
        const float p = phaseOut[0];
        float q = p + (waveform == kPulse ? dsp::sanitize(pulseWidth, 0.0f, 1.0f) : kSquareWidth);
        if (q > 1.0f) q -= 1.0f;
        previousParabola1 = squared(p - 0.5f);
        previousParabola2 = squared(q - 0.5f);
        parabolaPrimed = true;
    }
    Wavetable* tri = tables[kTriangleTable];
    for (long i = 0; i < n; ++i) {
        const float period = periodOut[i];
        const float p = phaseOut[i];
        const double fade = fadeIn.QIntegrate(1.0, kFadeCoef);
        switch (waveform) {
            case kSaw: {
                const float a = squared(p - 0.5f);
                out[i] = static_cast<float>((a - previousParabola1) * kSawParabolaGain * period * fade);
                previousParabola1 = a;
                break;
            }
            case kSquare:
            case kPulse: {
                if (waveform == kPulse && widthCv)
                    pulseWidth = static_cast<float>(
                        pulseWidthSmoother.QIntegrate(dsp::sanitize(widthCv[i / 2], 0.0f, 1.0f), kPulseWidthCoef));
                const float width = waveform == kPulse ? dsp::sanitize(pulseWidth, 0.0f, 1.0f) : kSquareWidth;
                const float a = squared(p - 0.5f);
                float q = p + width;
                if (q > 1.0f) q -= 1.0f;
                const float b = squared(q - 0.5f);
                out[i] = static_cast<float>(period * ((a - previousParabola1) - (b - previousParabola2)) * fade);
                previousParabola1 = a;
                previousParabola2 = b;
                break;
            }
            case kTriangle:
                out[i] = tri ? tri->FetchMapped(dsp::safe_trunc(period, 0, kMaxPeriodIndex), p) : 0.0f;
                break;
            case kSine: out[i] = tri ? tri->FetchMapped(0, p) : 0.0f; break;
            default: out[i] = 0.0f; break;
        }
    }
}

void Oscillator::renderPlainShapes(long n) {
    float* out = outputs[kAudioOutput];
    const float* phaseOut = outputs[kPhaseOutput];
    const float* periodOut = outputs[kPeriodOutput];
    Wavetable* tri = tables[kTriangleTable];
    for (long i = 0; i < n; ++i) {
        const float p = phaseOut[i];
        switch (waveform) {
            case kSaw: out[i] = p - 0.5f; break;
            case kSquare: out[i] = p > kSquareWidth ? 0.5f : -0.5f; break;
            case kPulse: out[i] = p > pulseWidthAt(i) ? 0.5f : -0.5f; break;
            case kTriangle:
                out[i] = tri ? tri->FetchMapped(dsp::safe_trunc(periodOut[i], 0, kMaxPeriodIndex), p) : 0.0f;
                break;
            case kSine: out[i] = tri ? tri->FetchMapped(0, p) : 0.0f; break;
            default: out[i] = 0.0f; break;
        }
    }
}
