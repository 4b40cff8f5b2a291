// The lane kernel's copies: the AVX2 and AVX-512 ones give the plain one's
// floats bit for bit, in every mode and for every number of lanes, and the
// filter group runs the same whichever copy the dispatch picks.
#include "tarvon2/dsp/filter/LadderLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "FilterRig.h"
#include "tarvon2/dsp/base/CpuDispatch.h"
#include "tarvon2/dsp/base/DspMath.h"
#include "tarvon2/dsp/base/TIntegrator.h"
#include "tarvon2/dsp/filter/FilterCurves.h"
#include "tarvon2/dsp/tables/LookupTables.h"

namespace {

constexpr long kSamples = 700;

// Buffers for eight lanes, each with its own signal and coefficients: g up
// to where the render loop's cutoff limit puts it, feedback gains and
// resonances up to full, inputs loud enough to drive the saturation.
struct LaneSignals {
    std::vector<float> in[LadderLanes::kMax], g[LadderLanes::kMax], fb[LadderLanes::kMax], amp[LadderLanes::kMax],
        k[LadderLanes::kMax];

    LaneSignals() {
        for (int l = 0; l < LadderLanes::kMax; ++l) {
            for (std::vector<float>* v : {&in[l], &g[l], &fb[l], &amp[l], &k[l]}) v->resize(kSamples);
            for (long i = 0; i < kSamples; ++i) {
                const double t = static_cast<double>(i);
                in[l][i] = static_cast<float>((1.0 + l) * std::sin(t * (0.02 + 0.013 * l)) + 0.3 * std::sin(t * 0.7));
                g[l][i] = static_cast<float>(0.02 + 1.3 * std::fabs(std::sin(t * (0.004 + 0.001 * l))));
                k[l][i] = static_cast<float>(std::fabs(std::cos(t * 0.003 + l)));
                fb[l][i] = static_cast<float>(4.0 * 3.7 * k[l][i] + (1.0 - k[l][i]));
                amp[l][i] = static_cast<float>(0.8 + 2.5 * k[l][i]);
            }
        }
    }

    LadderLanes lanes(int count, std::vector<float>* out) {
        LadderLanes s;
        s.count = count;
        for (int l = 0; l < count; ++l) {
            out[l].assign(kSamples, 0.0f);
            s.in[l] = in[l].data();
            s.g[l] = g[l].data();
            s.feedbackGain[l] = fb[l].data();
            s.outputGain[l] = amp[l].data();
            s.resonance[l] = k[l].data();
            s.out[l] = out[l].data();
            s.inputGain[l] = 2.0f;
            s.memory[l] = 0.1f * static_cast<float>(l);
            s.blockResonance[l] = 0.9f;
            for (int st = 0; st < 4; ++st) {
                s.value[st][l] = 0.01f * static_cast<float>(st - l);
                s.offset[st][l] = (st + l) % 2 ? 1e-5f : -1e-5f;
            }
        }
        return s;
    }
};

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

namespace {

// The wide copies this processor runs, each with its name.
struct WideCopy {
    const char* name;
    void (*run)(int mode, LadderLanes& lanes, long n);
};

std::vector<WideCopy> wideCopies() {
    std::vector<WideCopy> copies;
    if (dsp::cpuHasAvx2()) copies.push_back({"AVX2", ladder::runLanesAvx2});
    if (dsp::cpuHasAvx512()) copies.push_back({"AVX-512", ladder::runLanesAvx512});
    return copies;
}

}  // namespace

TEST(LadderLanes, WideCopiesGiveThePlainCopysBitsInEveryModeAndLaneCount) {
    if (!dsp::cpuHasAvx2()) GTEST_SKIP() << "this processor has no AVX2";
    LaneSignals signals;
    for (const WideCopy& copy : wideCopies()) {
        for (int mode : {2, 3, 4, 6, 7, 8, 9}) {
            for (int count = 1; count <= LadderLanes::kMax; ++count) {
                std::vector<float> plainOut[LadderLanes::kMax], wideOut[LadderLanes::kMax];
                LadderLanes plain = signals.lanes(count, plainOut);
                LadderLanes wide = signals.lanes(count, wideOut);
                // Two blocks: the state carried between them must match too.
                for (long from : {0L, kSamples / 2}) {
                    for (int l = 0; l < count; ++l) {
                        for (LadderLanes* s : {&plain, &wide}) {
                            s->in[l] = signals.in[l].data() + from;
                            s->g[l] = signals.g[l].data() + from;
                            s->feedbackGain[l] = signals.fb[l].data() + from;
                            s->outputGain[l] = signals.amp[l].data() + from;
                            s->resonance[l] = signals.k[l].data() + from;
                        }
                        plain.out[l] = plainOut[l].data() + from;
                        wide.out[l] = wideOut[l].data() + from;
                    }
                    ladder::runLanesPlain(mode, plain, kSamples / 2);
                    copy.run(mode, wide, kSamples / 2);
                }
                for (int l = 0; l < count; ++l) {
                    for (long i = 0; i < kSamples; ++i)
                        ASSERT_TRUE(sameBits(plainOut[l][i], wideOut[l][i]))
                            << copy.name << ", mode " << mode << ", " << count << " lanes, lane " << l << ", sample " << i << ": "
                            << plainOut[l][i] << " vs " << wideOut[l][i];
                    EXPECT_TRUE(sameBits(plain.memory[l], wide.memory[l])) << "mode " << mode << " lane " << l;
                    for (int st = 0; st < 4; ++st) {
                        EXPECT_TRUE(sameBits(plain.value[st][l], wide.value[st][l])) << "mode " << mode << " stage " << st;
                        EXPECT_TRUE(sameBits(plain.offset[st][l], wide.offset[st][l])) << "mode " << mode << " stage " << st;
                    }
                }
                EXPECT_GT(std::fabs(plainOut[count - 1][kSamples - 1]), 0.0f) << "the lanes ran";
            }
        }
    }
}

namespace {

// One run of the lanes over two blocks: the coefficients from each lane's
// cutoff and resonance, and a lag per lane on a signal of its own, either
// as separate passes (the pass, the lags each alone, then the kernel) or
// handed to the kernel (coefficientsInLoop, lags).
struct PassesAndLags {
    std::vector<float> cv[LadderLanes::kMax], g[LadderLanes::kMax], fb[LadderLanes::kMax], amp[LadderLanes::kMax],
        k[LadderLanes::kMax], out[LadderLanes::kMax];
    std::vector<double> lagged[LadderLanes::kMax];
    TIntegrator<double> lag[LadderLanes::kMax];
    LadderLanes lanes;

    PassesAndLags(LaneSignals& signals, int count) {
        lanes = signals.lanes(count, out);
        for (int l = 0; l < count; ++l) {
            for (std::vector<float>* v : {&cv[l], &g[l], &fb[l], &amp[l], &k[l]}) v->assign(kSamples, 0.0f);
            lagged[l].resize(kSamples);
            for (long i = 0; i < kSamples; ++i) {
                const double t = static_cast<double>(i);
                // Past both ends of the table now and then, as the render loop's limit never lets it.
                cv[l][i] = static_cast<float>(0.5 + 0.55 * std::sin(t * (0.003 + 0.0007 * l)));
                lagged[l][i] = std::sin(t * 0.01 * (l + 1)) > 0.0 ? 0.8 : 0.1 * l;
            }
            lag[l].SetState(0.05 * l, l % 2 ? 1e-5 : -1e-5);
        }
    }

    void run(int mode, bool handedOver, void (*kernel)(int, LadderLanes&, long)) {
        for (long from : {0L, kSamples / 2}) {
            const long n = kSamples / 2;
            lanes.coefficientsInLoop = handedOver;
            lanes.lags = handedOver;
            lanes.lagCoefficient = 0.08;
            for (int l = 0; l < lanes.count; ++l) {
                LadderCoefficients& c = lanes.pass[l];
                c.cutoff = cv[l].data() + from;
                c.resonance = k[l].data() + from;   // k is the resonance
                c.g = g[l].data() + from;
                c.feedbackGain = fb[l].data() + from;
                c.outputGain = amp[l].data() + from;
                c.k = k[l].data() + from;
                lanes.g[l] = c.g;
                lanes.feedbackGain[l] = c.feedbackGain;
                lanes.outputGain[l] = c.outputGain;
                lanes.resonance[l] = c.k;
                lanes.out[l] = out[l].data() + from;
                lanes.lagSignal[l] = lagged[l].data() + from;
                lanes.lagValue[l] = lag[l].GetValue();
                lanes.lagOffset[l] = lag[l].GetOffset();
                if (!handedOver) {
                    ladder::coefficientsPlain(c, n);
                    for (long i = 0; i < n; ++i) lanes.lagSignal[l][i] = lag[l].QIntegrate(lanes.lagSignal[l][i], 0.08);
                }
            }
            kernel(mode, lanes, n);
            if (handedOver)
                for (int l = 0; l < lanes.count; ++l) lag[l].SetState(lanes.lagValue[l], lanes.lagOffset[l]);
            for (int l = 0; l < lanes.count; ++l) lanes.in[l] += n;
        }
    }
};

}  // namespace

// The coefficient pass and the lags handed to the kernel, which may work
// them out in its own loop (the AVX2 copy does so for five lanes or more):
// the same coefficients, ladders and lags, bit for bit, in both copies.
TEST(LadderLanes, CoefficientsAndLagsInTheKernelGiveTheSeparatePassesBits) {
    computeLookupTables();
    LaneSignals signals;
    std::vector<WideCopy> copies = wideCopies();
    copies.insert(copies.begin(), {"plain", ladder::runLanesPlain});
    for (int mode : {2, 3, 4, 6, 7, 8, 9}) {
        for (int count = 1; count <= LadderLanes::kMax; ++count) {
            for (const WideCopy& copy : copies) {
                PassesAndLags separate(signals, count), handed(signals, count);
                // Resonances from the signals; the k buffers are the pass's input here.
                for (int l = 0; l < count; ++l) separate.k[l] = handed.k[l] = signals.k[l];
                separate.run(mode, false, copy.run);
                handed.run(mode, true, copy.run);
                for (int l = 0; l < count; ++l) {
                    ASSERT_EQ(0, std::memcmp(separate.out[l].data(), handed.out[l].data(), kSamples * sizeof(float)))
                        << "mode " << mode << ", " << count << " lanes, lane " << l << ", " << copy.name;
                    ASSERT_EQ(0, std::memcmp(separate.lagged[l].data(), handed.lagged[l].data(), kSamples * sizeof(double)))
                        << "lag of lane " << l << ", " << count << " lanes, " << copy.name;
                    EXPECT_EQ(separate.lag[l].GetValue(), handed.lag[l].GetValue());
                    EXPECT_TRUE(sameBits(separate.lanes.memory[l], handed.lanes.memory[l]));
                    for (int st = 0; st < 4; ++st)
                        EXPECT_TRUE(sameBits(separate.lanes.value[st][l], handed.lanes.value[st][l]));
                }
                EXPECT_GT(std::fabs(handed.out[count - 1][kSamples - 1]), 0.0f) << "the lanes ran";
            }
        }
    }
}

TEST(LadderLanes, ForcedPlainPathGivesTheDispatchedOutput) {
    // Eleven filters in mode 3: a full group of eight and a group of three.
    constexpr int kFilters = 11;
    constexpr long kBlock = 64;
    auto render = [&](bool plain) {
        dsp::forcePlainKernels(plain);
        std::vector<std::unique_ptr<filtertest::FilterRig>> rigs;
        std::vector<Filter*> group;
        for (int f = 0; f < kFilters; ++f) {
            rigs.push_back(std::make_unique<filtertest::FilterRig>(Filter::kSaturatedLowpass, kBlock));
            group.push_back(&rigs.back()->filter);
        }
        std::vector<float> all;
        for (long pos = 0; pos < 40 * kBlock; pos += kBlock) {
            for (int f = 0; f < kFilters; ++f) {
                std::vector<float> x(static_cast<std::size_t>(pos + kBlock));
                for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(std::sin(i * (0.05 + 0.01 * f)));
                rigs[static_cast<std::size_t>(f)]->load(x, [f](long i) { return 0.3f + 0.6f * static_cast<float>(std::fabs(std::sin(i * 0.001 * (f + 1)))); },
                                                        0.95f, pos, kBlock);
            }
            Filter::blockProcessGroup(group.data(), kFilters, kBlock);
            for (auto& r : rigs) all.insert(all.end(), r->output().begin(), r->output().end());
        }
        dsp::forcePlainKernels(false);
        return all;
    };
    const std::vector<float> plain = render(true);
    const std::vector<float> dispatched = render(false);
    ASSERT_EQ(plain.size(), dispatched.size());
    EXPECT_EQ(0, std::memcmp(plain.data(), dispatched.data(), plain.size() * sizeof(float)));
}

namespace {

// Cutoff voltages over the whole table and past both ends, the stretch just
// below 0 that extrapolates, and what a broken cord may carry.
std::vector<float> coefficientTestVoltages() {
    std::vector<float> cv;
    for (int i = 0; i < 1500; ++i) cv.push_back(-0.01f + 2.1f * static_cast<float>(i) / 1500.0f);
    for (float v : {-1.0f / 1024.0f, -0.5f / 1024.0f, -1e-30f, -0.0f, 0.0f, 1e-30f, 0.966f, 1.999f, 2.0f, 1e30f, -1e30f,
                    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()})
        cv.push_back(v);
    cv.push_back(0.5f);   // the count no multiple of eight: the last few run one at a time
    return cv;
}

struct CoefficientBuffers {
    std::vector<float> cv, res, g, fb, amp, k;
    explicit CoefficientBuffers(const std::vector<float>& voltages) : cv(voltages) {
        const std::size_t n = cv.size();
        res.resize(n);
        for (std::size_t i = 0; i < n; ++i) res[i] = static_cast<float>(i % 101) / 100.0f;
        g.assign(n, 0.0f);
        fb.assign(n, 0.0f);
        amp.assign(n, 0.0f);
        k.assign(n, 0.0f);
    }
    LadderCoefficients pass() {
        LadderCoefficients c;
        c.cutoff = cv.data();
        c.resonance = res.data();
        c.g = g.data();
        c.feedbackGain = fb.data();
        c.outputGain = amp.data();
        c.k = k.data();
        return c;
    }
};

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace

// The pass as the filter first computed it, one lookup at a time through
// interp1: the reference both copies are held to.
TEST(LadderLanes, CoefficientPassGivesTheBitsOfTheLookupByLookupForm) {
    computeLookupTables();
    CoefficientBuffers b(coefficientTestVoltages());
    ladder::coefficientsPlain(b.pass(), static_cast<long>(b.cv.size()));
    for (std::size_t i = 0; i < b.cv.size(); ++i) {
        const float g = static_cast<float>(1.4 * interp1(b.cv[i], antilogtab, antilogtabsize));
        const double kd = b.res[i];
        const InterpPoint at = interpPoint(g, tarvon_septabsize, kFilterCurveEntries);
        const float fb = static_cast<float>(4.0 * interpAt(at, tarvon_septab) * kd + (1.0 - kd));
        const float amp = static_cast<float>(interpAt(at, tarvon_amptab) * kd + (1.0 - kd) * 1.2);
        ASSERT_TRUE(sameBits(b.g[i], g)) << "cv " << b.cv[i];
        ASSERT_TRUE(sameBits(b.fb[i], fb)) << "cv " << b.cv[i];
        ASSERT_TRUE(sameBits(b.amp[i], amp)) << "cv " << b.cv[i];
        ASSERT_TRUE(sameBits(b.k[i], b.res[i]));
    }
}

TEST(LadderLanes, CoefficientPassAvx2CopyGivesThePlainCopysBits) {
    if (!dsp::cpuHasAvx2()) GTEST_SKIP() << "this processor has no AVX2";
    computeLookupTables();
    CoefficientBuffers plain(coefficientTestVoltages()), avx2(coefficientTestVoltages());
    ladder::coefficientsPlain(plain.pass(), static_cast<long>(plain.cv.size()));
    ladder::coefficientsAvx2(avx2.pass(), static_cast<long>(avx2.cv.size()));
    EXPECT_TRUE(sameBits(plain.g, avx2.g));
    EXPECT_TRUE(sameBits(plain.fb, avx2.fb));
    EXPECT_TRUE(sameBits(plain.amp, avx2.amp));
    EXPECT_TRUE(sameBits(plain.k, avx2.k));
}
