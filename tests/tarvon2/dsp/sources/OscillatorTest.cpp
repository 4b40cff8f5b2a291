/*
 * Exercises Oscillator in both its band-limited table mode and its parabola mode, mostly through
 * OscRig from the shared support. It checks pitch, aliasing, pulse width and its clamp, hard sync,
 * bass boost, fallbacks without tables, unusable frequencies, missing buffers, skew and phase
 * keeping. A frequency input holds one value per two output steps, so audio is measured at twice
 * the rate: 88200 for 44100. Two tests are bit-exact references: PhaseReference models the phase
 * stage step by step to check the shortcut paths, and a pair test compares blockProcessPair with
 * two separate blockProcess calls.
 */
#include "tarvon2/dsp/sources/Oscillator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "SourcesTestSupport.h"
#include "support/SignalMeasure.h"
#include "tarvon2/dsp/base/DspMath.h"

namespace {

using sourcetest::OscRig;
using sourcetest::tail;

using sourcetest::SampleRate;

// Used only in failure messages; there are five names, so w must stay below five.
const char* waveName(int w) {
    static const char* names[] = {"Saw", "Square", "Pulse", "Triangle", "Sine"};
    return names[w];
}

struct PitchCase {
    float rate;
    float hz;
};

class OscillatorPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(OscillatorPitch, EveryWaveformInBothModesPlaysItsFrequency) {
    const PitchCase c = GetParam();
    SampleRate rate(c.rate);
    for (bool bandLimited : {true, false}) {
        for (int w = 0; w < Oscillator::kWaveformCount; ++w) {
            OscRig rig(bandLimited);
            rig.osc.setWaveform(w);
            rig.setWidth(0.3f);
            // The tail skips the onset; it is measured at 2 x c.rate because the rendered values
            // are oversampled steps.
            const auto audio = tail(rig.render(c.hz, static_cast<long>(c.rate / 2)), static_cast<std::size_t>(c.rate / 10));
            const double f = testsupport::zeroCrossingFrequency(audio, 2.0 * c.rate);
            EXPECT_NEAR(testsupport::centsBetween(f, c.hz), 0.0, 3.0)
                << waveName(w) << (bandLimited ? " band-limited" : " parabola") << " at " << c.hz << " Hz, rate "
                << c.rate << ": measured " << f;
            EXPECT_TRUE(testsupport::allFinite(audio));
            // A peak below 1.5 bounds the overshoot in either mode.
            EXPECT_LT(testsupport::peak(audio), 1.5);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Notes, OscillatorPitch,
                         ::testing::Values(PitchCase{44100.0f, 41.2f}, PitchCase{44100.0f, 220.0f},
                                           PitchCase{44100.0f, 1760.0f}, PitchCase{48000.0f, 110.0f},
                                           PitchCase{96000.0f, 55.0f}, PitchCase{96000.0f, 3520.0f}),
                         [](const ::testing::TestParamInfo<PitchCase>& info) {
                             // Names keep the truncated frequency, so 41.2 Hz at 44100 becomes
                             // 44100_41Hz.
                             return std::to_string(static_cast<int>(info.param.rate)) + "_" +
                                    std::to_string(static_cast<int>(info.param.hz)) + "Hz";
                         });

// Energy at frequencies that are not harmonics of the note, within the base
// band 0 .. rate / 2 that survives decimation: what aliasing leaves behind.
// The skew's alternating cycle lengths put sidebands at the half-harmonics,
// so those count as signal.
double aliasToSignal(const std::vector<float>& audio, double hz, double oversampledRate) {
    // 65536 points over the oversampled rate: at 88200 a bin is about 1.35 Hz, and the loop stops
    // at 22050 Hz.
    const std::size_t n = 1 << 16;
    const auto power = sourcetest::powerSpectrum(audio, n);
    const double binHz = oversampledRate / static_cast<double>(n);
    double alias = 0.0, signal = 0.0;
    for (std::size_t k = 1; k < power.size(); ++k) {
        const double f = static_cast<double>(k) * binHz;
        if (f > oversampledRate / 4.0) break;   // the base Nyquist
        // Nearest multiple of half the note: at 1318.5 Hz, a bin at 2000 Hz rounds to 3 x 659.25 =
        // 1977.75. That is 22 Hz away, beyond six bins (about 8 Hz), so it counts as alias. Bins
        // near 0 Hz round to 0 and also count as alias.
        const double nearest = std::round(2.0 * f / hz) * hz / 2.0;
        (std::fabs(f - nearest) <= 6.0 * binHz && nearest > 0.0 ? signal : alias) += power[k];
    }
    return alias / signal;
}

TEST(Oscillator, BandLimitedSawLeavesFarLessAliasingThanTheParabolaSaw) {
    for (float hz : {1318.5f, 2793.8f}) {
        OscRig tables(true), parabola(false);
        const auto a = tail(tables.render(hz, 40000), 4000);
        const auto b = tail(parabola.render(hz, 40000), 4000);
        // Both renders are measured against 88200, the oversampled rate for 44100.
        const double ratioTables = aliasToSignal(a, hz, 88200.0);
        const double ratioParabola = aliasToSignal(b, hz, 88200.0);
        // The tables must leave under a hundredth of the parabola saw's alias ratio.
        EXPECT_LT(ratioTables, ratioParabola / 100.0) << hz << " Hz: tables " << ratioTables << ", parabola "
                                                       << ratioParabola;
    }
}

// Fraction of the cycle spent in the upper half of the waveform's range.
double dutyCycle(const std::vector<float>& x) {
    // The threshold sits halfway between the observed extremes; x must be non-empty, and a
    // constant x gives 0 because no value exceeds mid.
    float lo = x[0], hi = x[0];
    for (float v : x) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    const float mid = 0.5f * (lo + hi);
    std::size_t above = 0;
    for (float v : x) above += v > mid;
    return static_cast<double>(above) / static_cast<double>(x.size());
}

TEST(Oscillator, PulseWidthSetsTheDutyCycleInBothModes) {
    for (bool bandLimited : {true, false}) {
        for (float width : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f}) {
            OscRig rig(bandLimited);
            rig.osc.setWaveform(Oscillator::kPulse);
            rig.setWidth(width);
            const auto audio = tail(rig.render(110.0f, 22050), 4410);
            // The duty cycle must be within 0.02 of the width: a width of 0.25 means a quarter of
            // the steps above the midpoint.
            EXPECT_NEAR(dutyCycle(audio), width, 0.02) << (bandLimited ? "tables" : "parabola") << " width " << width;
        }
    }
}

TEST(Oscillator, PulseWidthsOutsideTheCycleAreClampedToIt) {
    struct Case {
        float width, sameAs;
    };
    for (bool bandLimited : {true, false}) {
        // The expected clamps: below 0, NaN and infinity give width 0, and above 1 gives 1; each
        // must render bit for bit like the clamped width.
        for (Case c : {Case{-0.7f, 0.0f}, Case{1.8f, 1.0f}, Case{37.0f, 1.0f}, Case{std::nanf(""), 0.0f},
                       Case{std::numeric_limits<float>::infinity(), 0.0f}}) {
            OscRig odd(bandLimited), plain(bandLimited);
            odd.osc.setWaveform(Oscillator::kPulse);
            plain.osc.setWaveform(Oscillator::kPulse);
            odd.setWidth(c.width);
            plain.setWidth(c.sameAs);
            const auto a = odd.render(220.0f, 4410), b = plain.render(220.0f, 4410);
            EXPECT_TRUE(testsupport::allFinite(a));
            EXPECT_EQ(a, b) << "width " << c.width;
        }
    }
}

TEST(Oscillator, ABandLimitedPulseOfWidthZeroOrOneIsSilent) {
    for (float width : {0.0f, 1.0f}) {
        OscRig rig(true);
        rig.osc.setWaveform(Oscillator::kPulse);
        rig.setWidth(width);
        // A band-limited pulse at either end of the range must stay exactly silent.
        EXPECT_EQ(testsupport::peak(rig.render(220.0f, 2000)), 0.0);
    }
}

// A master and a slave oscillator wired like a voice: the master's sync
// pulses reach the slave's sync input.
struct SyncPair {
    // The frequency vectors hold half as many values as there are steps, one per two steps.
    static constexpr long kSteps = 256;   // oversampled steps per block
    Oscillator master, slave;
    std::vector<float> freqM = std::vector<float>(kSteps / 2), freqS = std::vector<float>(kSteps / 2);
    std::vector<float> outM = std::vector<float>(kSteps), outS = std::vector<float>(kSteps);
    // Both oscillators write the same period buffer, so after block() it holds the slave's
    // periods; pulses is the master's sync output and the slave's sync input.
    std::vector<float> pulses = std::vector<float>(kSteps), phaseM = std::vector<float>(kSteps),
                       phaseS = std::vector<float>(kSteps), period = std::vector<float>(kSteps);

    SyncPair(float masterHz, float slaveHz) {
        std::fill(freqM.begin(), freqM.end(), masterHz);
        std::fill(freqS.begin(), freqS.end(), slaveHz);
        for (Oscillator* o : {&master, &slave}) {
            o->setWavetable(Oscillator::kSawTable, &sourcetest::generated().saw);
            o->setWavetable(Oscillator::kTriangleTable, &sourcetest::generated().tri);
            o->setWavetable(Oscillator::kSquareTable, &sourcetest::generated().squ);
            o->setOutput(Oscillator::kPeriodOutput, period.data());
        }
        master.setInput(Oscillator::kFrequencyInput, freqM.data());
        master.setOutput(Oscillator::kAudioOutput, outM.data());
        master.setOutput(Oscillator::kSyncOutput, pulses.data());
        master.setOutput(Oscillator::kPhaseOutput, phaseM.data());
        slave.setInput(Oscillator::kFrequencyInput, freqS.data());
        slave.setInput(Oscillator::kSyncInput, pulses.data());
        slave.setOutput(Oscillator::kAudioOutput, outS.data());
        slave.setOutput(Oscillator::kPhaseOutput, phaseS.data());
    }
    void block() {
        // The master runs first because the slave reads the pulses the master has just written for
        // this block.
        master.blockProcess(kSteps);
        slave.blockProcess(kSteps);
    }
};

TEST(Oscillator, HardSyncRestartsTheSlaveAtEveryMasterCycle) {
    SyncPair pair(220.0f, 367.0f);
    // 700 blocks of 256 steps are 179200 steps, about 2.03 s at 88200, so about 447 master wraps
    // are expected.
    long masterWraps = 0, slaveRestarts = 0, stepsChecked = 0;
    float previousPhase = 0.0f;
    std::vector<float> slaveAudio;
    for (int b = 0; b < 700; ++b) {
        pair.block();
        for (long i = 0; i < SyncPair::kSteps; ++i) {
            ++stepsChecked;
            if (pair.pulses[static_cast<std::size_t>(i)] == 1.0f) {
                ++masterWraps;
                // A pulse of 1.0 marks the master's wrap step, and the slave's phase output at
                // that same step must already be 0.
                EXPECT_EQ(pair.phaseS[static_cast<std::size_t>(i)], 0.0f);
            }
            const float phase = pair.phaseS[static_cast<std::size_t>(i)];
            // A drop in phase is a restart, whether a natural wrap or a sync reset; previousPhase
            // starts at 0, so the first step never counts.
            if (phase < previousPhase) ++slaveRestarts;
            previousPhase = phase;
        }
        slaveAudio.insert(slaveAudio.end(), pair.outS.begin(), pair.outS.end());
    }
    // ~2 s: in every master cycle the slave wraps once by itself (367 Hz is
    // below twice 220 Hz) and is restarted once by the master.
    EXPECT_NEAR(static_cast<double>(masterWraps), 220.0 * stepsChecked / 88200.0, 1.0);
    EXPECT_NEAR(static_cast<double>(slaveRestarts), 2.0 * static_cast<double>(masterWraps), 3.0);
    // The slave sounds at the master's pitch.
    const double f0 = 220.0;
    // The magnitude at 220 Hz must be over five times that at the slave's own 367 Hz.
    EXPECT_GT(testsupport::toneMagnitude(slaveAudio, f0, 88200.0),
              5.0 * testsupport::toneMagnitude(slaveAudio, 367.0, 88200.0));
}

TEST(Oscillator, AMasterFeedingSyncKeepsItsPitch) {
    // A dropped remainder at every wrap would lengthen each cycle by up to
    // one step: tens of cents flat at high notes.
    for (float hz : {440.0f, 1760.0f, 3520.0f}) {
        // The slave at 1000 Hz only consumes pulses; only the master's audio is measured.
        SyncPair pair(hz, 1000.0f);
        std::vector<float> audio;
        for (int b = 0; b < 400; ++b) {
            pair.block();
            audio.insert(audio.end(), pair.outM.begin(), pair.outM.end());
        }
        // 400 blocks give 102400 steps; the last 8820, a tenth of a second at 88200, must be
        // within 1 cent.
        const double f = testsupport::zeroCrossingFrequency(tail(audio, 8820), 88200.0);
        EXPECT_NEAR(testsupport::centsBetween(f, hz), 0.0, 1.0) << hz << " Hz measured " << f;
    }
}

TEST(Oscillator, ASyncInputHighOnEveryStepHoldsThePhaseAtZero) {
    OscRig rig(true);
    // 2 x kBlock values, one per rendered step, all high.
    std::vector<float> high(2 * OscRig::kBlock, 1.0f);
    rig.osc.setInput(Oscillator::kSyncInput, high.data());
    rig.render(440.0f, OscRig::kBlock);
    // A sync that fires on every step resets the phase on every step, so no step advances it.
    for (float p : rig.phase) EXPECT_EQ(p, 0.0f);
}

TEST(Oscillator, SyncedParabolaModeBelowATenthOfTheRateUsesThePlainSaw) {
    OscRig rig(false);
    // All zeros: a sync input is attached but never fires.
    std::vector<float> none(2 * OscRig::kBlock, 0.0f);
    rig.osc.setInput(Oscillator::kSyncInput, none.data());
    const auto audio = rig.render(440.0f, OscRig::kBlock);
    // Each audio step must equal phase - 0.5 exactly, the plain saw taken from the phase output.
    for (std::size_t i = 0; i < audio.size(); ++i) EXPECT_EQ(audio[i], rig.phase[i] - 0.5f);
}

TEST(Oscillator, BassBoostRaisesTheFundamentalOnlyWhenPositive) {
    auto fundamental = [](float boost) {
        OscRig rig(true);
        rig.osc.setBassBoost(boost);
        // The fundamental's magnitude at 55 Hz over the last 4410 oversampled values.
        return testsupport::toneMagnitude(tail(rig.render(55.0f, 22050), 4410), 55.0, 88200.0);
    };
    const double plain = fundamental(0.0f);
    EXPECT_GT(fundamental(1.0f), 1.5 * plain);
    // A negative boost must equal no boost exactly, not merely cut the fundamental.
    EXPECT_EQ(fundamental(-1.0f), plain);
}

TEST(Oscillator, WithoutItsTablesASawFallsBackOnParabolasAndATriangleIsSilent) {
    Wavetable empty1, empty2, empty3;
    // With all three tables empty, the saw must still play 220 Hz with an rms over 0.3.
    OscRig saw(true, &empty1, &empty2, &empty3);
    const auto audio = tail(saw.render(220.0f, 22050), 4410);
    EXPECT_NEAR(testsupport::centsBetween(testsupport::zeroCrossingFrequency(audio, 88200.0), 220.0), 0.0, 3.0);
    EXPECT_GT(testsupport::rms(audio), 0.3);

    OscRig tri(true, &empty1, &empty2, &empty3);
    tri.osc.setWaveform(Oscillator::kTriangle);
    EXPECT_EQ(testsupport::peak(tri.render(220.0f, 4410)), 0.0);
    // Null tables with the sine must give exact silence.
    OscRig unwired(true, nullptr, nullptr, nullptr);
    unwired.osc.setWaveform(Oscillator::kSine);
    EXPECT_EQ(testsupport::peak(unwired.render(220.0f, 4410)), 0.0);
}

TEST(Oscillator, SwitchingToParabolasMidNoteMakesNoSpike) {
    for (int w : {Oscillator::kSaw, Oscillator::kSquare, Oscillator::kPulse}) {
        OscRig rig(true);
        rig.osc.setWaveform(w);
        rig.setWidth(0.3f);
        // 3001 values, an odd count, leave the 41.2 Hz note mid-cycle when the mode switches.
        rig.render(41.2f, 3001);
        rig.osc.setAliasingFree(false);
        // The switch must not produce a sample at or above 1.
        EXPECT_LT(testsupport::peak(rig.render(41.2f, 4410)), 1.0) << waveName(w);
    }
}

TEST(Oscillator, UnusableFrequenciesKeepThePhaseInItsCycle) {
    // NaN, negative, zero, 1e9 Hz and infinity, each tried in both modes.
    for (float hz : {std::nanf(""), -300.0f, 0.0f, 1.0e9f, std::numeric_limits<float>::infinity()}) {
        for (bool bandLimited : {true, false}) {
            OscRig rig(bandLimited);
            const auto audio = rig.render(hz, 2000);
            EXPECT_TRUE(testsupport::allFinite(audio)) << hz;
            EXPECT_GE(rig.osc.getPhase(), 0.0);
            EXPECT_LE(rig.osc.getPhase(), 1.0);
            // A sane frequency afterwards plays normally again.
            const auto after = tail(rig.render(220.0f, 22050), 4410);
            EXPECT_NEAR(testsupport::centsBetween(testsupport::zeroCrossingFrequency(after, 88200.0), 220.0), 0.0, 3.0);
        }
    }
}

TEST(Oscillator, MissingBuffersGiveSilenceOrNothing) {
    Oscillator osc;
    // out starts at 7, so only values written by blockProcess read as zero; freq has 32 values for
    // 64 steps.
    std::vector<float> out(64, 7.0f), freq(32, 220.0f);
    osc.blockProcess(64);   // nothing attached: nothing to write
    osc.setOutput(Oscillator::kAudioOutput, out.data());
    osc.setInput(Oscillator::kFrequencyInput, freq.data());
    osc.blockProcess(64);   // no phase and period scratch
    // With audio and frequency attached but no phase or period buffer, every output sample must be
    // zero.
    for (float v : out) EXPECT_EQ(v, 0.0f);
}

TEST(Oscillator, SkewAlternatesSuccessiveCycleLengths) {
    OscRig rig(true);
    // 2 x kBlock values, one sync value per rendered step.
    std::vector<float> pulses(2 * OscRig::kBlock);
    rig.osc.setOutput(Oscillator::kSyncOutput, pulses.data());
    std::vector<long> wraps;
    long step = 0;
    for (int b = 0; b < 400; ++b) {
        rig.render(100.0f, OscRig::kBlock);
        for (float p : pulses) {
            // step counts every step across blocks, so wraps holds absolute step indices.
            if (p == 1.0f) wraps.push_back(step);
            ++step;
        }
    }
    ASSERT_GE(wraps.size(), 5u);
    // At 100 Hz a cycle is 882 steps; 0.15 % is 1.3 steps: first cycle short, second long.
    const long first = wraps[0] + 1, second = wraps[1] - wraps[0], third = wraps[2] - wraps[1];
    EXPECT_LT(first, 882);
    EXPECT_GT(second, 882);
    EXPECT_LT(third, 882);
}

TEST(Oscillator, ChoosingTheSameWaveformKeepsThePhase) {
    OscRig rig(true);
    rig.render(220.0f, 100);
    const double phase = rig.osc.getPhase();
    rig.osc.setWaveform(Oscillator::kSaw);
    // Setting the waveform the oscillator already has keeps the phase; a different one resets it
    // to 0.
    EXPECT_EQ(rig.osc.getPhase(), phase);
    rig.osc.setWaveform(Oscillator::kSquare);
    EXPECT_EQ(rig.osc.getPhase(), 0.0);
}

// The band-limited pulse reads its two phases in blocks through a scratch
// buffer when it has one; without it, sample by sample. Both must give the
// same audio bit for bit, with a fixed and a moving width and at several
// pitches.
TEST(Oscillator, ThePulseSoundsTheSameWithAndWithoutItsScratchBuffer) {
    for (float hz : {27.5f, 220.0f, 3520.0f}) {
        for (bool moving : {false, true}) {
            // Two rigs, identical except for the scratch buffer attached to scratched's spare
            // output.
            OscRig plain, scratched;
            std::vector<float> spare(2 * OscRig::kBlock);
            std::vector<float> a, b;
            for (int block = 0; block < 40; ++block) {
                // The moving width, 0.5 + 0.45 sin(0.3 x block), stays within 0.05..0.95, and the
                // pitch rises 1 Hz per block, so every block differs.
                const float w = moving ? 0.5f + 0.45f * std::sin(0.3f * static_cast<float>(block)) : 0.3f;
                for (OscRig* r : {&plain, &scratched}) {
                    r->osc.setWaveform(Oscillator::kPulse);
                    r->setWidth(w);
                }
                scratched.osc.setOutput(Oscillator::kSpareOutput, spare.data());
                const std::vector<float> x = plain.render(hz + static_cast<float>(block), OscRig::kBlock);
                const std::vector<float> y = scratched.render(hz + static_cast<float>(block), OscRig::kBlock);
                a.insert(a.end(), x.begin(), x.end());
                b.insert(b.end(), y.begin(), y.end());
            }
            ASSERT_EQ(a.size(), b.size());
            // memcmp compares raw bits, so even a difference in the last place fails.
            EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float))) << hz << " Hz";
            float peak = 0.0f;
            for (float v : a) peak = std::fmax(peak, std::fabs(v));
            // Rules out a match between two silences.
            EXPECT_GT(peak, 0.1f);
        }
    }
}

// The phase stage step by step, as a reference: the increment, the phase
// and period outputs, the skewed advance and the wrap with its sync pulse.
struct PhaseReference {
    double phase = 0.0;
    // Multiplies each advance and is inverted at every wrap, so cycles alternate short and long.
    float skew = 1.0015f;

    void run(const float* freq, const float* reset, float* phaseOut, float* periodOut, float* syncOut, long n) {
        const double ooRate = 1.0 / 44100.0;
        for (long i = 0; i < n; ++i) {
            // One frequency value per two steps; the increment is rounded to float and bounded to
            // 0..1 by dsp::sanitize before any use.
            const float inc = dsp::sanitize(static_cast<float>(freq[i / 2] * ooRate), 0.0f, 1.0f);
            // The reset acts before the step's outputs, so a reset step reports phase 0.
            if (reset && reset[i] != 0.0f) phase = 0.0;
            phaseOut[i] = static_cast<float>(phase);
            // Period in frequency-rate samples: 441 Hz at 44100 gives an increment of 0.01 and a
            // period of 100; a zero increment reports 1e7.
            periodOut[i] = inc > 0.0f ? 1.0f / inc : 1.0e7f;
            // Half the increment per step, formed in float and only then widened: at 0.01 and skew
            // 1.0015 the advance is 0.0050075. The bit-exact comparison depends on this order of
            // rounding.
            phase += static_cast<double>(inc * 0.5f * skew);
            if (syncOut) syncOut[i] = 0.0f;
            // Strictly above 1, so a phase of exactly 1 waits one more step; subtracting 1 keeps
            // the remainder for the next cycle.
            if (phase > 1.0) {
                phase -= 1.0;
                skew = 1.0f / skew;
                if (syncOut) syncOut[i] = 1.0f;
            }
        }
    }
};

// The phase stage works out the periods and increments first and then runs
// the phase alone; its phase, period and sync outputs must be those of the
// step-by-step reference, bit for bit: gliding, jumping, zero, negative,
// NaN and above-Nyquist frequencies, a sync input, odd block lengths; then
// held notes, low and high, and frequencies that repeat a pair, which the
// shortcuts for a repeating frequency and for runs of one increment take,
// also after a few steps too small to add exactly.
TEST(Oscillator, ThePhaseStageMatchesTheStepByStepReferenceBitForBit) {
    // Runs with the shortcuts off and then on; both must match the same reference.
    for (bool shortcuts : {false, true}) {
        SampleRate rate(44100.0f);
        Oscillator osc;
        // Parabola mode; only the phase, period and sync outputs are compared.
        osc.setAliasingFree(false);
        osc.setRepeatingFrequencyShortcut(shortcuts);
        osc.setPhaseRunsShortcut(shortcuts);
        PhaseReference ref;
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> hz(20.0f, 5000.0f), unit(0.0f, 1.0f);
        // freq has 65 values, so a 129-step block reads indices up to 128 / 2 = 64.
        std::vector<float> freq(65), reset(129), out(129), phase(129), period(129), sync(129);
        std::vector<float> refPhase(129), refPeriod(129), refSync(129);
        osc.setInput(Oscillator::kFrequencyInput, freq.data());
        osc.setOutput(Oscillator::kAudioOutput, out.data());
        osc.setOutput(Oscillator::kPhaseOutput, phase.data());
        osc.setOutput(Oscillator::kPeriodOutput, period.data());
        for (int block = 0; block < 520; ++block) {
            // Every ninth block (block % 9 == 4) feeds these, cycling through them value by value.
            const float special[] = {0.0f, -30.0f, std::nanf(""), 60000.0f, 22050.0f};
            const float held[] = {27.5f, 110.0f, 440.0f, 3520.0f, 13000.0f, 20000.0f, 1.0f};
            const float note = held[block % 7];
            // Below block 300: random, gliding and special values. From 300 to 499: held notes,
            // alternating with blocks that mix a note and its neighbouring float. From 500 on:
            // three tiny values, then the held note.
            for (std::size_t j = 0; j < freq.size(); ++j) {
                if (block < 300)
                    freq[j] = block % 9 == 4 ? special[j % 5] : (block % 3 == 0 ? hz(rng) : 110.0f + static_cast<float>(block + j));
                else if (block >= 500)
                    freq[j] = j < 3 ? 1e-5f : note;                          // off the grid of exact sums, then held
                else if (block % 2 == 0)
                    freq[j] = note;                                          // held
                else
                    freq[j] = j % 2 == 0 ? note : std::nextafter(note, 0.0f);   // a pair, as settled smoothers ripple
            }
            // A sync input every fourth block and a sync output every other block; the reference
            // gets the same wiring.
            const bool synced = block % 4 == 1;
            for (float& r : reset) r = unit(rng) < 0.02f ? 1.0f : 0.0f;
            osc.setInput(Oscillator::kSyncInput, synced ? reset.data() : nullptr);
            osc.setOutput(Oscillator::kSyncOutput, block % 2 == 0 ? sync.data() : nullptr);
            // Lengths: block 2 gives 129, block 7 gives 128, and block 6 gives 128 - 12 = 116.
            const long n = block % 5 == 2 ? 129 : 128 - block % 7 * 2;
            osc.blockProcess(n);
            ref.run(freq.data(), synced ? reset.data() : nullptr, refPhase.data(), refPeriod.data(),
                    block % 2 == 0 ? refSync.data() : nullptr, n);
            const auto bytes = static_cast<std::size_t>(n) * sizeof(float);
            // ASSERT stops at the first block that differs and names it.
            ASSERT_EQ(0, std::memcmp(phase.data(), refPhase.data(), bytes)) << "block " << block;
            ASSERT_EQ(0, std::memcmp(period.data(), refPeriod.data(), bytes)) << "block " << block;
            if (block % 2 == 0) {
                ASSERT_EQ(0, std::memcmp(sync.data(), refSync.data(), bytes)) << "block " << block;
            }
        }
    }
}

// Two oscillators run as a pair step their phase chains together; each
// must give what it gives run alone, bit for bit: band-limited and
// parabola waveforms, moving pitches, a sync output on one of them.
TEST(Oscillator, APairSoundsAsTheTwoRunAloneBitForBit) {
    SampleRate rate(44100.0f);
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> hz(30.0f, 3000.0f);
    // 96 frequency values serve up to 192 steps.
    constexpr long kBase = 96;
    for (bool bandLimited : {true, false}) {
        Oscillator alone[2], paired[2];
        std::vector<float> freq[2] = {std::vector<float>(kBase), std::vector<float>(kBase)};
        // Outputs: audio, phase, period, sync, per oscillator and per copy.
        std::vector<float> bufs[2][2][4];
        // Zero-filled, so the sync buffers that oscillator 1 never writes compare equal.
        for (auto& copy : bufs)
            for (auto& osc : copy)
                for (auto& buf : osc) buf.assign(2 * kBase, 0.0f);
        // Both copies are wired identically: copy 0 runs alone, copy 1 runs as the pair.
        for (int copy = 0; copy < 2; ++copy)
            for (int o = 0; o < 2; ++o) {
                Oscillator& osc = copy == 0 ? alone[o] : paired[o];
                osc.setAliasingFree(bandLimited);
                osc.setWavetable(Oscillator::kSawTable, &sourcetest::generated().saw);
                osc.setWavetable(Oscillator::kTriangleTable, &sourcetest::generated().tri);
                osc.setWavetable(Oscillator::kSquareTable, &sourcetest::generated().squ);
                osc.setWaveform(o == 0 ? Oscillator::kSaw : Oscillator::kSquare);
                osc.setInput(Oscillator::kFrequencyInput, freq[o].data());
                osc.setOutput(Oscillator::kAudioOutput, bufs[copy][o][0].data());
                osc.setOutput(Oscillator::kPhaseOutput, bufs[copy][o][1].data());
                osc.setOutput(Oscillator::kPeriodOutput, bufs[copy][o][2].data());
                // Only oscillator 0 gets a sync output.
                if (o == 0) osc.setOutput(Oscillator::kSyncOutput, bufs[copy][o][3].data());
            }
        for (int block = 0; block < 50; ++block) {
            for (auto& f : freq) {
                // A fresh random glide from start toward end, per oscillator and per block.
                const float start = hz(rng), end = hz(rng);
                for (long j = 0; j < kBase; ++j) f[j] = start + (end - start) * static_cast<float>(j) / kBase;
            }
            // 192, 190 and 188 steps in turn.
            const long n = 2 * kBase - 2 * (block % 3);
            alone[0].blockProcess(n);
            alone[1].blockProcess(n);
            // The pair must give each oscillator exactly the buffers its solo twin gives.
            Oscillator::blockProcessPair(paired[0], paired[1], n);
            for (int o = 0; o < 2; ++o)
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(0, std::memcmp(bufs[0][o][k].data(), bufs[1][o][k].data(), static_cast<std::size_t>(n) * sizeof(float)))
                        << "oscillator " << o << " output " << k << " block " << block;
        }
    }
}

}  // namespace
