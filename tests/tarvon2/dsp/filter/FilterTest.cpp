// The ladder measured from outside: small-signal response against the
// linear model of its stages, ringing after an impulse, stability at full
// resonance, and the earlier six-mode form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <vector>

#include "FilterRig.h"
#include "support/SignalMeasure.h"
#include "tarvon2/dsp/base/DspMath.h"
#include "tarvon2/dsp/base/TIntegrator.h"
#include "tarvon2/dsp/filter/FilterCurves.h"

using filtertest::FilterRig;

namespace {

constexpr double kRate = 44100.0;

std::vector<float> sine(double freq, int length, float amplitude) {
    std::vector<float> x(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) x[static_cast<std::size_t>(i)] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * freq * i / kRate));
    return x;
}

// Steady-state gain of the filter for a small sine (linear region).
double measuredGain(int mode, float cv, float resonance, double freq) {
    FilterRig rig(mode);
    const float amplitude = 0.001f;
    const int length = 16384 + 8192;
    const std::vector<float> y = rig.render(sine(freq, length, amplitude), cv, resonance);
    const std::vector<float> tail(y.end() - 8192, y.end());
    const std::vector<float> ref = sine(freq, 8192, amplitude);
    return testsupport::toneMagnitude(tail, freq, kRate) / testsupport::toneMagnitude(ref, freq, kRate);
}

float coefficientFor(float cv) {
    computeLookupTables();
    return static_cast<float>(1.4 * interp1(cv, antilogtab, antilogtabsize));
}

// Linear model of the ladder: each stage moves by c = g - g^2/2 + g^3/6 -
// g^4/24 of its distance per step (one Runge-Kutta step), the feedback is
// delayed by one step, and `steps` ladder steps make one sample.
struct LadderModel {
    double g;
    double feedbackGain;   // k x 4 x feedback curve
    int steps = 1;

    std::complex<double> stage(double freq) const {
        const double c = g - g * g / 2.0 + g * g * g / 6.0 - g * g * g * g / 24.0;
        return c / (1.0 - (1.0 - c) * std::polar(1.0, -2.0 * M_PI * freq / (kRate * steps)));
    }
    // Transfer from the ladder input to the fourth stage.
    std::complex<double> fourth(double freq) const {
        const std::complex<double> s = stage(freq);
        const std::complex<double> open = s * s * s * s;
        return open / (1.0 + feedbackGain * std::polar(1.0, -2.0 * M_PI * freq / (kRate * steps)) * open);
    }
    double minus3dB() const {
        double lo = 1.0, hi = kRate / 2.0 * 0.999;
        const double dc = std::abs(fourth(0.0));
        for (int it = 0; it < 60; ++it) {
            const double mid = std::sqrt(lo * hi);
            (std::abs(fourth(mid)) > dc / std::sqrt(2.0) ? lo : hi) = mid;
        }
        return lo;
    }
    double peak() const {
        double best = 1.0, bestGain = 0.0;
        for (double f = 1.0; f < kRate / 2.0; f *= 1.001) {
            const double a = std::abs(fourth(f));
            if (a > bestGain) { bestGain = a; best = f; }
        }
        return best;
    }
};

double toDb(double ratio) { return 20.0 * std::log10(ratio); }

}  // namespace

TEST(Filter, MinusThreeDbPointFollowsTheStageCoefficient) {
    // Mode 0 without resonance: no feedback, output gain 0.8 x (1 + 0.52 g)
    // after the input gain of 2.
    double previous = 0.0;
    for (float cv : {0.3f, 0.5f, 0.7f, 0.85f}) {
        const float g = coefficientFor(cv);
        const LadderModel model{g, 0.0};
        const double f3 = model.minus3dB();
        const double passband = 2.0 * 0.8 * (1.0 + 0.52 * g);
        EXPECT_NEAR(toDb(measuredGain(Filter::kLowpass24, cv, 0.0f, f3) / passband), -3.01, 0.2) << "cv " << cv;
        EXPECT_NEAR(toDb(measuredGain(Filter::kLowpass24, cv, 0.0f, f3 / 4.0) / passband),
                    toDb(std::abs(model.fourth(f3 / 4.0))), 0.2) << "cv " << cv;
        EXPECT_GT(f3, previous * 1.5) << "each step of the voltage moves the cutoff up";
        previous = f3;
    }
}

TEST(Filter, ResonantPeakSitsWhereTheLinearModelPutsIt) {
    const float resonance = 0.8f;
    double previousPeak = 0.0;
    for (float cv : {0.5f, 0.7f, 0.8f}) {
        const float g = coefficientFor(cv);
        const double fb = 4.0 * interp1(g, tarvon_septab, tarvon_septabsize);
        const LadderModel model{g, resonance * fb};
        const double fp = model.peak();
        const double a = interp1(g, tarvon_amptab, tarvon_septabsize) * resonance + (1.0 - resonance) * 0.8;
        const double outGain = 2.0 * a * (1.0 + 0.52 * g);
        const double atPeak = measuredGain(Filter::kLowpass24, cv, resonance, fp);
        EXPECT_NEAR(toDb(atPeak), toDb(outGain * std::abs(model.fourth(fp))), 0.5) << "cv " << cv;
        EXPECT_GT(atPeak, measuredGain(Filter::kLowpass24, cv, resonance, fp / 1.15)) << "cv " << cv;
        EXPECT_GT(atPeak, measuredGain(Filter::kLowpass24, cv, resonance, fp * 1.15)) << "cv " << cv;
        EXPECT_GT(atPeak, 2.0 * measuredGain(Filter::kLowpass24, cv, 0.0f, fp)) << "resonance lifts the peak";
        EXPECT_GT(fp, previousPeak);
        previousPeak = fp;
    }
}

TEST(Filter, OversampledModeCutsOffWhereTheSaturatedModeDoes) {
    // Mode 5 runs its ladder at twice the rate with half the coefficient, so
    // its -3 dB point matches mode 3's (same slope blend, no resonance).
    for (float cv : {0.3f, 0.5f, 0.7f, 0.85f}) {
        const float g = coefficientFor(cv);
        LadderModel base{g, 0.0};
        LadderModel doubled{0.5 * g, 0.0, 2};
        const double f3 = base.minus3dB();
        EXPECT_NEAR(doubled.minus3dB() / f3, 1.0, 0.1) << "cv " << cv;
        const double dc3 = measuredGain(Filter::kSaturatedLowpass, cv, 0.0f, 20.0);
        const double dc5 = measuredGain(Filter::kOversampledLowpass, cv, 0.0f, 20.0);
        const double drop3 = toDb(measuredGain(Filter::kSaturatedLowpass, cv, 0.0f, f3) / dc3);
        const double drop5 = toDb(measuredGain(Filter::kOversampledLowpass, cv, 0.0f, f3) / dc5);
        EXPECT_NEAR(drop5, drop3, 1.0) << "cv " << cv;
        EXPECT_LT(drop5, -1.5) << "cv " << cv;
    }
}

namespace {

struct Ringing {
    double peak;
    long lastAbovePercent;   // last sample whose magnitude exceeds 1 % of the peak
    double tailRms;          // of the last 4096 samples, around their mean
};

Ringing ringAfterImpulse(int mode, float resonance, bool old = false) {
    FilterRig rig(mode);
    std::vector<float> x(32768, 0.0f);
    x[0] = 1.0f;
    const std::vector<float> y = rig.render(x, 0.55f, resonance, old);
    Ringing r{testsupport::peak(y), 0, 0.0};
    for (std::size_t i = 0; i < y.size(); ++i)
        if (std::fabs(y[i]) > 0.01 * r.peak) r.lastAbovePercent = static_cast<long>(i);
    std::vector<float> tail(y.end() - 4096, y.end());
    double mean = 0.0;
    for (float v : tail) mean += v;
    mean /= static_cast<double>(tail.size());
    for (float& v : tail) v = static_cast<float>(v - mean);
    r.tailRms = testsupport::rms(tail);
    return r;
}

}  // namespace

TEST(Filter, ImpulseRingingDecaysInEveryModeAndLastsLongerWithResonance) {
    for (int mode = 0; mode < Filter::kModeCount; ++mode) {
        const Ringing low = ringAfterImpulse(mode, 0.1f);
        const Ringing high = ringAfterImpulse(mode, 0.4f);
        EXPECT_GT(high.peak, 0.0) << "mode " << mode;
        EXPECT_LT(high.tailRms, 1e-4 * high.peak) << "mode " << mode;
        EXPECT_LT(high.lastAbovePercent, 8000) << "mode " << mode;
        EXPECT_GT(high.lastAbovePercent, low.lastAbovePercent) << "mode " << mode;
    }
    // The earlier form's table puts tanh's zero half an entry off centre, so
    // its Euler mode settles on a small constant instead of 0.
    const Ringing euler = ringAfterImpulse(Filter::kOldEuler, 0.4f, true);
    EXPECT_LT(euler.tailRms, 1e-4 * euler.peak);
}

TEST(Filter, FullResonanceStaysFiniteOverTheWholeCutoffRange) {
    std::vector<float> square(8192);
    for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i % 200) < 100 ? 1.0f : -1.0f;
    const std::vector<float> silence(8192, 0.0f);
    for (int mode = 0; mode < Filter::kModeCount; ++mode) {
        for (int step = 0; step <= 40; ++step) {
            const float cv = step / 40.0f;
            for (const std::vector<float>* input : {static_cast<const std::vector<float>*>(&square), &silence}) {
                FilterRig rig(mode);
                const std::vector<float> y = rig.render(*input, cv, 1.0f);
                ASSERT_TRUE(testsupport::allFinite(y)) << "mode " << mode << " cv " << cv;
                EXPECT_LT(testsupport::peak(y), 100.0) << "mode " << mode << " cv " << cv;
            }
        }
    }
}

TEST(Filter, AudioRateCutoffModulationAtFullResonanceStaysFinite) {
    // A square wave on the cutoff, through the lag the render loop puts on
    // oscillator-to-filter modulation, drives the plain modes past
    // stability; they rail instead of overflowing.
    std::vector<float> square(22050);
    for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i % 200) < 100 ? 1.0f : -1.0f;
    for (int mode = 0; mode < Filter::kModeCount; ++mode) {
        for (double modRate : {220.0, 3000.0, 8000.0}) {
            for (float base : {0.6f, 0.9f, 0.95f}) {
                TIntegrator<float> lag;
                std::vector<float> cvs(square.size());
                for (std::size_t i = 0; i < cvs.size(); ++i) {
                    const float m = std::fmod(i * modRate / kRate, 1.0) < 0.5 ? 0.5f : -0.5f;
                    cvs[i] = dsp::sanitize(base + lag.QIntegrate(m, 0.15f), 0.0f, 0.966f);
                }
                FilterRig rig(mode);
                const std::vector<float> y = rig.render(square, [&](long i) { return cvs[static_cast<std::size_t>(i)]; }, 1.0f);
                ASSERT_TRUE(testsupport::allFinite(y)) << "mode " << mode << " rate " << modRate << " base " << base;
                EXPECT_LT(testsupport::peak(y), 2000.0) << "mode " << mode;
            }
        }
    }
}

TEST(Filter, EarlierFormMatchesTheTenModeFilterBitForBit) {
    std::vector<float> x(4000);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(std::sin(i * 0.05) + 0.3 * std::sin(i * 0.31));
    auto sweep = [](long i) { return 0.2f + 0.7f * static_cast<float>(std::fabs(std::sin(i * 0.002))); };
    for (int mode : {0, 1, 2, 3, 5}) {
        FilterRig now(mode), old(mode);
        EXPECT_EQ(now.render(x, sweep, 0.85f, false), old.render(x, sweep, 0.85f, true)) << "mode " << mode;
    }
}

// Filters run as a group give each one exactly what it gives alone, in every
// mode (those that cannot run together fall back to one at a time), for
// group sizes below, at and above the largest group, with each filter on its
// own signal, cutoff sweep and resonance; so also with the shortcuts for
// settled coefficients and for coefficients in the lanes' loop, over cutoffs
// that sweep and then hold (repeating a pair, as settled smoothers do).
TEST(Filter, GroupRenderingEqualsEachFilterAlone) {
    constexpr long kBlock = 64, kLength = 3000;
    for (bool shortcuts : {false, true}) {
        for (int mode = 0; mode < Filter::kModeCount; ++mode) {
            for (int count : {1, 3, 4, 6, Filter::kMaxGroup, Filter::kMaxGroup + 3}) {
                std::vector<std::unique_ptr<FilterRig>> alone, grouped;
                std::vector<Filter*> group;
                std::vector<std::vector<float>> inputs, expected, actual(static_cast<std::size_t>(count));
                std::vector<std::function<float(long)>> sweeps;
                for (int f = 0; f < count; ++f) {
                    alone.push_back(std::make_unique<FilterRig>(mode, kBlock));
                    grouped.push_back(std::make_unique<FilterRig>(mode, kBlock));
                    group.push_back(&grouped.back()->filter);
                    std::vector<float> x(kLength);
                    for (long i = 0; i < kLength; ++i)
                        x[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(i * (0.03 + 0.01 * f)) + 0.4 * std::sin(i * 0.37));
                    inputs.push_back(x);
                    sweeps.push_back([f, shortcuts](long i) {
                        const long held = 1500 + 64 * f;
                        if (shortcuts && i >= held) i = held + i % 2;
                        return 0.15f + 0.8f * static_cast<float>(std::fabs(std::sin(i * (0.001 + 0.0007 * f))));
                    });
                    const float resonance = 0.5f + 0.1f * static_cast<float>(f % 5);
                    expected.push_back(alone.back()->render(x, sweeps.back(), resonance));
                    grouped.back()->filter.setResonance(resonance);
                    grouped.back()->filter.setSettledCoefficients(shortcuts);
                    grouped.back()->filter.setCoefficientsInLoop(shortcuts);
                }
                for (long pos = 0; pos < kLength; pos += kBlock) {
                    const long len = std::min(kBlock, kLength - pos);
                    for (int f = 0; f < count; ++f)
                        grouped[static_cast<std::size_t>(f)]->load(inputs[static_cast<std::size_t>(f)], sweeps[static_cast<std::size_t>(f)],
                                                                   0.5f + 0.1f * static_cast<float>(f % 5), pos, len);
                    Filter::blockProcessGroup(group.data(), count, len);
                    for (int f = 0; f < count; ++f) {
                        const std::vector<float>& out = grouped[static_cast<std::size_t>(f)]->output();
                        actual[static_cast<std::size_t>(f)].insert(actual[static_cast<std::size_t>(f)].end(), out.begin(), out.begin() + len);
                    }
                }
                for (int f = 0; f < count; ++f)
                    EXPECT_EQ(actual[static_cast<std::size_t>(f)], expected[static_cast<std::size_t>(f)]) << "mode " << mode << ", " << count << " filters, filter " << f;
            }
        }
    }
}

TEST(Filter, EarlierFormsEulerModeHoldsTheTableEndsOnHugeSignals) {
    // A large DC input drives the feedback's tanh table past either end; the
    // ladder settles where x = u - k fb tanh-end and every stage equals x.
    const float cv = 0.5f, resonance = 1.0f;
    const float g = coefficientFor(cv);
    const double fb = 4.0 * interp1(g, tarvon_septab, tarvon_septabsize);
    const double a = interp1(g, tarvon_amptab, tarvon_septabsize);
    for (float dc : {100.0f, -100.0f}) {
        FilterRig rig(Filter::kOldEuler);
        const std::vector<float> y = rig.render(std::vector<float>(20000, dc), cv, resonance, true);
        const double end = dc > 0 ? tanhtab[kTanhTabEntries - 1] : tanhtab[0];
        EXPECT_NEAR(y.back(), (2.0 * dc - fb * end) * a, 1e-3 * std::fabs(2.0 * dc * a)) << dc;
    }
}

TEST(Filter, ModesOutsideTheRangeLeaveTheOutputAlone) {
    const std::vector<float> x(64, 0.5f);
    struct Case { int mode; bool old; };
    for (Case c : {Case{10, false}, Case{-1, false}, Case{6, true}, Case{9, true}, Case{-1, true}}) {
        FilterRig rig(c.mode);
        std::vector<float> out(64, 123.0f);
        rig.filter.setOutput(Filter::kAudioOutput, out.data());
        rig.render(x, 0.5f, 0.5f, c.old);
        for (float v : out) ASSERT_EQ(v, 123.0f) << "mode " << c.mode;
    }
}

TEST(Filter, BlockResonanceModeUsesTheBlocksLastResonanceForEverySample) {
    // Resonance 0 on every sample but the last: mode 2 already feeds back
    // through the block, mode 3 (per-sample resonance) does not.
    constexpr long n = 64;
    auto run = [](int mode, float lastResonance) {
        FilterRig rig(mode, n);
        std::vector<float> in(n, 1.0f), cv(n, 0.6f), res(n, 0.0f), out(n, 0.0f);
        res[n - 1] = lastResonance;
        rig.filter.setInput(Filter::kAudioInput, in.data());
        rig.filter.setInput(Filter::kCutoffInput, cv.data());
        rig.filter.setInput(Filter::kResonanceInput, res.data());
        rig.filter.setOutput(Filter::kAudioOutput, out.data());
        rig.filter.blockProcess(n);
        return out;
    };
    const std::vector<float> plain2 = run(Filter::kLowpass18BlockResonance, 0.0f);
    const std::vector<float> fed2 = run(Filter::kLowpass18BlockResonance, 1.0f);
    EXPECT_NE(plain2[n / 2], fed2[n / 2]);
    const std::vector<float> plain3 = run(Filter::kSaturatedLowpass, 0.0f);
    const std::vector<float> fed3 = run(Filter::kSaturatedLowpass, 1.0f);
    EXPECT_EQ(std::vector<float>(plain3.begin(), plain3.end() - 1), std::vector<float>(fed3.begin(), fed3.end() - 1));
}
