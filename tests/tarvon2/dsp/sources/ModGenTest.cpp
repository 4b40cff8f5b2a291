/*
 * Renders ModGen through MgRig, which attaches the generated saw, triangle and square tables and
 * sets the waveform, frequency and smoothing. It points the control and audio outputs at two
 * 64-sample buffers and appends each block to controlAll and audioAll, so every check sees the
 * whole render. The tests cover each waveform's range, the saw's shape, the rate at several sample
 * rates, the band-limited audio output, sample-and-hold steps, retriggering, a detached amount
 * input, the decay envelope, and unusable rates or empty tables. Tests that call render more than
 * once rely on the same generator carrying its phase and held values between calls.
 */
#include "tarvon2/dsp/sources/ModGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "SourcesTestSupport.h"
#include "support/SignalMeasure.h"

namespace {

using sourcetest::SampleRate;

// A generator wired like the voice's: both outputs, the generated tables,
// rendered in blocks of 64.
struct MgRig {
    // render never asks blockProcess for more than this, since the output buffers are only kBlock
    // samples long.
    static constexpr long kBlock = 64;
    ModGen mg;
    // blockProcess writes here and each block overwrites the last, so rig.control and rig.audio
    // hold only the most recent block; setOutput is given their data pointers, so they must never
    // be resized.
    std::vector<float> control = std::vector<float>(kBlock), audio = std::vector<float>(kBlock);
    // The whole render so far; a test clears one of these to measure only what follows.
    std::vector<float> controlAll, audioAll;

    explicit MgRig(int waveform, float hz, float smoothing = 1.0f) {
        mg.setWavetable(ModGen::kSawTable, &sourcetest::generated().mgsaw);
        mg.setWavetable(ModGen::kTriangleTable, &sourcetest::generated().tri);
        mg.setWavetable(ModGen::kSquareTable, &sourcetest::generated().mgsqu);
        mg.setWaveform(waveform);
        mg.setFrequency(hz);
        mg.setSmoothing(smoothing);
        mg.setOutput(ModGen::kControlOutput, control.data());
        mg.setOutput(ModGen::kAudioOutput, audio.data());
    }
    // Splits a request into full blocks and one short tail block: render(100) runs 64 then 36
    // samples, and only the first n values of each buffer are appended.
    void render(long samples) {
        for (long done = 0; done < samples; done += kBlock) {
            const long n = std::min(kBlock, samples - done);
            mg.blockProcess(n);
            controlAll.insert(controlAll.end(), control.begin(), control.begin() + n);
            audioAll.insert(audioAll.end(), audio.begin(), audio.begin() + n);
        }
    }
};

// Used only in failure messages; the array has five entries, so w must lie in 0..4.
const char* mgName(int w) {
    static const char* names[] = {"Saw", "Square", "Triangle", "Sample&Hold", "Decay"};
    return names[w];
}

struct RangeCase {
    int waveform;
    float hz;   // slow enough to sample the extremes closely, or fast for many held values
    // lo and hi are the expected extremes of the control output; tolerance is how near the
    // extremes must come, while the separate 1e-4 margin below bounds any overshoot.
    double lo, hi, tolerance;
};

TEST(ModGen, EachWaveformSpansItsRange) {
    for (RangeCase c : {RangeCase{ModGen::kSaw, 5.0f, -1.0, 1.0, 0.001},
                        RangeCase{ModGen::kSquare, 5.0f, -1.0, 1.0, 0.001},
                        RangeCase{ModGen::kTriangle, 5.0f, -1.0, 1.0, 0.001},
                        RangeCase{ModGen::kSampleHold, 4000.0f, -0.99997, 32772.0 / 32767.0, 0.005}}) {
        MgRig rig(c.waveform, c.hz);
        rig.render(44100);
        // Extremes over all 44100 samples: EXPECT_NEAR proves each end is reached, EXPECT_GE and
        // EXPECT_LE that neither is passed by more than 1e-4.
        const auto [lo, hi] = std::minmax_element(rig.controlAll.begin(), rig.controlAll.end());
        EXPECT_NEAR(*lo, c.lo, c.tolerance) << mgName(c.waveform);
        EXPECT_NEAR(*hi, c.hi, c.tolerance) << mgName(c.waveform);
        EXPECT_GE(*lo, c.lo - 1e-4) << mgName(c.waveform);
        EXPECT_LE(*hi, c.hi + 1e-4) << mgName(c.waveform);
    }
}

TEST(ModGen, SawStartsAtPlusOneAndFallsThroughZeroAtHalfACycle) {
    MgRig rig(ModGen::kSaw, 441.0f);   // 100 samples per cycle
    rig.render(100);
    EXPECT_NEAR(rig.controlAll[0], 1.0, 1e-4);
    EXPECT_NEAR(rig.controlAll[50], 0.0, 1e-4);
    // A linear fall from +1 at sample 0 reaches 1 - 2 x 99/100 = -0.98 at the last sample, which
    // clears the -0.97 bound.
    EXPECT_LT(rig.controlAll[99], -0.97);
}

struct RateCase {
    float sampleRate;
    float hz;
};

class ModGenRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(ModGenRate, PeriodicWaveformsRunAtTheRate) {
    const RateCase c = GetParam();
    // Kept alive for the whole loop; the measurement below assumes the rigs run at c.sampleRate.
    SampleRate rate(c.sampleRate);
    for (int w : {ModGen::kSaw, ModGen::kSquare, ModGen::kTriangle}) {
        MgRig rig(w, c.hz, 0.07f);
        // Eight cycles below 8 Hz and one second above: 0.5 Hz at 44100 renders 44100 x 8 / 0.5 =
        // 705600 samples, while 30 Hz at 48000 renders 48000 x 8 / 8 = 48000.
        rig.render(static_cast<long>(c.sampleRate * 8.0f / std::min(c.hz, 8.0f)));
        const double f = testsupport::zeroCrossingFrequency(rig.controlAll, c.sampleRate);
        EXPECT_NEAR(testsupport::centsBetween(f, c.hz), 0.0, 3.0) << mgName(w) << " measured " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, ModGenRate,
                         ::testing::Values(RateCase{44100.0f, 0.5f}, RateCase{44100.0f, 6.0f},
                                           RateCase{48000.0f, 30.0f}, RateCase{96000.0f, 2.5f},
                                           RateCase{44100.0f, 440.0f}),
                         [](const ::testing::TestParamInfo<RateCase>& info) {
                             // Names are in tenths of a hertz so fractional rates stay distinct:
                             // 0.5 Hz at 44100 becomes 44100_5dHz, and 2.5 Hz at 96000 becomes
                             // 96000_25dHz.
                             return std::to_string(static_cast<int>(info.param.sampleRate)) + "_" +
                                    std::to_string(static_cast<int>(info.param.hz * 10)) + "dHz";
                         });

TEST(ModGen, AudioOutputFollowsTheWaveformBandLimited) {
    for (int w : {ModGen::kSaw, ModGen::kSquare}) {
        MgRig rig(w, 220.0f);
        rig.mg.setAudioOutput(true);
        rig.render(44100);
        // Same shape as the control output away from the jumps...
        double diff = 0.0;
        for (std::size_t i = 0; i < rig.audioAll.size(); ++i) diff += std::fabs(rig.audioAll[i] - rig.controlAll[i]);
        // Mean absolute difference per sample, which stays small because the two outputs part only
        // near the jumps.
        EXPECT_LT(diff / static_cast<double>(rig.audioAll.size()), 0.1) << mgName(w);
        // ... with nothing above half the rate folded back: 220 Hz x k, and
        // no energy between the harmonics.
        const auto power = sourcetest::powerSpectrum(rig.audioAll, 1 << 15);
        // 2^15 bins over 44100 give about 1.35 Hz per bin, so a bin counts as harmonic within
        // about 8 Hz of a multiple of 220, including the lowest bins near 0.
        const double binHz = 44100.0 / (1 << 15);
        double between = 0.0, on = 0.0;
        for (std::size_t k = 1; k < power.size(); ++k) {
            const double f = static_cast<double>(k) * binHz;
            (std::fabs(f - std::round(f / 220.0) * 220.0) <= 6.0 * binHz ? on : between) += power[k];
        }
        // Folding about 22050 Hz maps 220k to 44100 - 220k, and 44100 / 220 = 200.45 is not whole,
        // so any aliased partial lands between harmonics and raises this ratio.
        EXPECT_LT(between / on, 1e-5) << mgName(w);
    }
}

// Without setAudioOutput(true), the audio buffer must read exactly zero for the saw and square,
// while the triangle fills it at about full scale.
TEST(ModGen, WithoutAudioOutputOnlyTheTriangleWritesOutputOne) {
    for (int w : {ModGen::kSaw, ModGen::kSquare, ModGen::kTriangle}) {
        MgRig rig(w, 100.0f);
        rig.render(1000);
        const double level = testsupport::peak(rig.audioAll);
        if (w == ModGen::kTriangle) {
            EXPECT_NEAR(level, 1.0, 0.01);
        } else {
            EXPECT_EQ(level, 0.0) << mgName(w);
        }
    }
}

TEST(ModGen, SampleAndHoldStepsOnlyAtWrapsAndTheControlOutputGlides) {
    MgRig rig(ModGen::kSampleHold, 441.0f, 0.07f);   // a new value every 100 samples
    // 10000 samples hold about 100 wraps; a wrap that draws the same value as before shows no
    // step, hence the margin of 95.
    rig.render(10000);
    long steps = 0;
    for (std::size_t i = 1; i < rig.audioAll.size(); ++i) {
        if (rig.audioAll[i] != rig.audioAll[i - 1]) {
            ++steps;
            EXPECT_EQ(i % 100, 1u) << "stepped at " << i;   // the wrap's new value shows on the next sample
            // The smoothed output lags the step.
            EXPECT_NE(rig.controlAll[i], rig.audioAll[i]);
        }
    }
    EXPECT_GE(steps, 95);
    std::set<float> distinct(rig.audioAll.begin(), rig.audioAll.end());
    // At least 95 different held values, so the steps are not repeats of a few values.
    EXPECT_GE(distinct.size(), 95u);
}

TEST(ModGen, RetriggerInputAndRetrigRestartThePhase) {
    MgRig rig(ModGen::kSaw, 3.0f);
    // One block long, with a single trigger at sample 10 of the next rendered block.
    std::vector<float> trig(MgRig::kBlock, 0.0f);
    trig[10] = 1.0f;
    rig.render(1000);
    // Attached only after 1000 samples, so the saw is mid-cycle when the trigger arrives.
    rig.mg.setInput(ModGen::kRetriggerInput, trig.data());
    rig.render(MgRig::kBlock);
    EXPECT_NEAR(rig.control[10], 1.0, 1e-4);   // raw saw value at phase 0

    // Detached before further renders, which would otherwise keep reading trig.
    rig.mg.setInput(ModGen::kRetriggerInput, nullptr);
    rig.render(500);
    const double phase = rig.mg.getPhase();
    rig.mg.Retrig();   // retrigger off
    // Retrig() changes nothing until setRetrigger(true) enables it, after which it puts the phase
    // at exactly 0.
    EXPECT_EQ(rig.mg.getPhase(), phase);
    rig.mg.setRetrigger(true);
    rig.mg.Retrig();
    EXPECT_EQ(rig.mg.getPhase(), 0.0);
}

TEST(ModGen, ADetachedAmountInputLeavesItsLastSampleAsTheAmount) {
    MgRig rig(ModGen::kSquare, 10.0f);
    std::vector<float> amount(MgRig::kBlock);
    // A ramp of 0, 0.01, ..., 0.63 over one block; its last sample is 0.63.
    for (long i = 0; i < MgRig::kBlock; ++i) amount[static_cast<std::size_t>(i)] = 0.01f * static_cast<float>(i);
    rig.mg.setInput(ModGen::kAmountInput, amount.data());
    rig.render(MgRig::kBlock);
    rig.mg.setInput(ModGen::kAmountInput, nullptr);
    // Clears the history so the peak covers only renders made after the input is detached.
    rig.controlAll.clear();
    rig.render(4410);
    // 4410 samples at 10 Hz make one full cycle, so the square's positive half reaches the held
    // amount, 0.63.
    EXPECT_NEAR(testsupport::peak(rig.controlAll), 0.63, 1e-3);
}

TEST(ModGen, DecayFallsFromTheAmountToItsNegativeWithinOnePeriod) {
    const float hz = 10.0f;
    // 2.30258509299405 is ln 10, so a decay of c per sample leaves a tenth after one period of
    // 44100 / hz samples: at 10 Hz, c is about 5.22e-4 and the first sample should read amount x
    // 0.99896.
    const double c = 2.30258509299405 * hz / 44100.0;
    for (float amount : {1.0f, 0.5f, 0.0f}) {
        MgRig rig(ModGen::kDecay, hz);
        rig.mg.setAmount(amount);
        rig.render(8820);
        EXPECT_NEAR(rig.controlAll[0], amount * (1.0 - 2.0 * c), 1e-4) << amount;
        // A tenth of the distance to the end is left after one period.
        EXPECT_NEAR(rig.controlAll[4410 - 1], amount * (-1.0 + 2.0 * 0.1), 2e-3) << amount;
        // After two periods, 8820 samples, a hundredth is left: amount x -0.98.
        EXPECT_NEAR(rig.controlAll.back(), amount * (-1.0 + 2.0 * 0.01), 2e-3) << amount;
        // The decay leaves the audio output at zero.
        EXPECT_EQ(testsupport::peak(rig.audioAll), 0.0);
    }
}

TEST(ModGen, DecayRestartsOnlyWhenRetriggered) {
    // At 20 Hz, 20000 samples are about nine periods, so the envelope has settled near -1.
    MgRig rig(ModGen::kDecay, 20.0f);
    rig.render(20000);
    EXPECT_LT(rig.control.back(), -0.99);
    std::vector<float> trig(MgRig::kBlock, 0.0f);
    trig[0] = 1.0f;
    rig.mg.setInput(ModGen::kRetriggerInput, trig.data());
    rig.render(MgRig::kBlock);
    // The trigger on the block's first sample restarts the decay, so that sample is back near +1.
    EXPECT_GT(rig.control[0], 0.99);
}

TEST(ModGen, UnusableRatesStopTheGeneratorInsteadOfCorruptingIt) {
    // NaN, a negative rate and 1e9 Hz, each tried for every waveform below kWaveformCount with
    // smoothing 0.07.
    for (float hz : {std::nanf(""), -5.0f, 1.0e9f}) {
        for (int w = 0; w < ModGen::kWaveformCount; ++w) {
            MgRig rig(w, hz, 0.07f);
            rig.render(2000);
            EXPECT_TRUE(testsupport::allFinite(rig.controlAll)) << mgName(w) << " " << hz;
            EXPECT_TRUE(testsupport::allFinite(rig.audioAll)) << mgName(w) << " " << hz;
            // The phase must stay within 0..1 whatever the rate.
            EXPECT_GE(rig.mg.getPhase(), 0.0);
            EXPECT_LE(rig.mg.getPhase(), 1.0);
        }
    }
}

TEST(ModGen, EmptyTablesGiveASilentTriangleAndAudioOutput) {
    Wavetable empty;
    MgRig rig(ModGen::kTriangle, 100.0f);
    // The triangle and saw tables are replaced by an empty Wavetable; the square table stays
    // attached.
    rig.mg.setWavetable(ModGen::kTriangleTable, &empty);
    rig.mg.setWavetable(ModGen::kSawTable, &empty);
    rig.render(1000);
    EXPECT_LT(testsupport::peak(rig.controlAll), 1e-4);   // only the smoother's anti-denormal ripple
    rig.mg.setWaveform(ModGen::kSaw);
    rig.mg.setAudioOutput(true);
    // Cleared so the check covers only the saw's audio output with empty tables.
    rig.audioAll.clear();
    rig.render(1000);
    EXPECT_EQ(testsupport::peak(rig.audioAll), 0.0);
}

}  // namespace
