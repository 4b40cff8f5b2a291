/*
 * Drives Sequencer through Rig, which owns a patch's 128 patterns and records every output sample
 * by sample. Before each block, Rig re-applies the sample rate, tempo, start, pattern memory,
 * output buffers, gate time and pattern, as the render loop does. Note starts are read as the
 * nonzero samples of the trigger output. The tests check that the step length holds without drift
 * at any block size, and cover the prescale and triplet factors, gate time, ties, slides, rests,
 * wrapping at the pattern length and octave flags. They also cover stop and reset, missing
 * buffers, and that one long block matches sample-by-sample processing bit for bit.
 */
#include "tarvon2/sequencer/Sequencer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "tarvon2/pattern/TarvonPattern.h"

namespace {

// A sequencer with its patch's 128 patterns, rendered in blocks into six
// recorded signals.
struct Rig {
    // Handed to the sequencer by pointer before every block; pattern() returns the one at
    // patternIndex.
    TarvonPattern patterns[Sequencer::kNumPatterns];
    Sequencer seq;
    // One vector per output, each growing by every rendered block.
    std::vector<float> signal[Sequencer::kNumOutputs];
    double rate = 44100.0;
    double bpm = 120.0;
    double gateTime = 1.0;
    int patternIndex = 0;

    TarvonPattern& pattern() { return patterns[patternIndex]; }

    // Renders total samples in blocks of the given size, configuring the
    // sequencer before each block the way the render loop does.
    void run(int total, int block) {
        // Per-block buffers the sequencer writes into; they are sized once, and a shorter last
        // block uses only its first n samples.
        std::vector<float> buf[Sequencer::kNumOutputs];
        for (auto& b : buf) b.resize(block);
        for (int done = 0; done < total; done += block) {
            const int n = std::min(block, total - done);
            // Because StartSequencer is called before every block, the even trigger spacing in the
            // timing tests requires that calling it on a running sequencer keeps its position.
            seq.setSampleRate(rate);
            seq.setTempo(bpm);
            seq.StartSequencer();
            seq.setPatternMemory(patterns);
            for (int k = 0; k < Sequencer::kNumOutputs; ++k) seq.setOutput(k, buf[k].data());
            seq.setGateTime(gateTime);
            seq.setPattern(patternIndex);
            seq.Process(n);
            // Only the n samples rendered in this block are appended.
            for (int k = 0; k < Sequencer::kNumOutputs; ++k) signal[k].insert(signal[k].end(), buf[k].begin(), buf[k].begin() + n);
        }
    }

    // Sample indexes where the trigger output is nonzero: one for each note start.
    std::vector<int> triggers() const {
        std::vector<int> at;
        const auto& t = signal[Sequencer::kTriggerOut];
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] != 0.0f) at.push_back(static_cast<int>(i));
        }
        return at;
    }
    float at(int output, long i) const { return signal[output][static_cast<size_t>(i)]; }
};

// The pattern becomes exactly these steps.
void setSteps(TarvonPattern& p, std::initializer_list<step_t> steps) {
    // The length is set before the steps are stored, starting at step 0.
    p.setLength(static_cast<int>(steps.size()));
    int i = 0;
    for (const step_t& s : steps) p.StoreNote(i++, s);
}

// Every step is gated, with notes cycling 0 to 12.
void fillGated(TarvonPattern& p, int length) {
    p.setLength(length);
    for (int i = 0; i < length; ++i) p.StoreNote(i, step_t(static_cast<unsigned char>(i % 13), step_t::kGate));
}

}  // namespace

// A step lasts 5512.5 samples, so over 200 steps there are 201 triggers, counting step 0. Each
// lies within one sample of k × 5512.5, the spacing alternates between 5512 and 5513, and the
// trigger times match exactly for blocks of 1, 64 and 1000.
TEST(Sequencer, StepLengthHoldsExactlyOverManyStepsWhateverTheBlockSize) {
    const double samplesPerStep = 44100.0 * 60.0 / (120.0 * 4.0);  // 5512.5
    std::vector<int> reference;
    for (int block : {1, 64, 1000}) {
        Rig rig;
        fillGated(rig.pattern(), 16);
        const int steps = 200;
        // The extra 10 samples make sure the 200th boundary falls inside the render.
        rig.run(static_cast<int>(steps * samplesPerStep) + 10, block);
        EXPECT_DOUBLE_EQ(rig.seq.getSamplesPerStep(), samplesPerStep);
        const std::vector<int> t = rig.triggers();
        ASSERT_EQ(static_cast<int>(t.size()), steps + 1) << "block " << block;
        for (int k = 0; k <= steps; ++k) {
            // each boundary within one sample of the exact time: no drift
            EXPECT_NEAR(t[k], k * samplesPerStep, 1.0) << "block " << block << " step " << k;
        }
        for (int k = 1; k <= steps; ++k) {
            const int len = t[k] - t[k - 1];
            EXPECT_TRUE(len == 5512 || len == 5513) << len;
        }
        if (reference.empty()) reference = t;
        EXPECT_EQ(t, reference) << "block " << block;
    }
}

// Byte 1 holds the prescale and the top bit of byte 0 the triplet flag, and their factors
// multiply: prescale 2 with triplet gives 4/3 × 4/3 = 16/9. At 133 bpm and 44100 Hz a plain step
// is 44100 × 60 / 532 ≈ 4973.7 samples. The mean of 39 intervals must be within 0.05 samples of
// that times the factor.
TEST(Sequencer, PrescaleAndTripletScaleTheStepLength) {
    struct Case { int prescale; bool triplet; double factor; };
    const Case cases[] = {{0, false, 1.0},          {1, false, 0.5},         {2, false, 4.0 / 3.0},
                          {3, false, 2.0 / 3.0},    {0, true, 4.0 / 3.0},    {1, true, 2.0 / 3.0},
                          {2, true, 16.0 / 9.0},    {3, true, 8.0 / 9.0}};
    for (double rate : {44100.0, 96000.0}) {
        for (const auto& c : cases) {
            Rig rig;
            rig.rate = rate;
            rig.bpm = 133.0;
            fillGated(rig.pattern(), 16);
            unsigned char bytes[TarvonPattern::kByteSize];
            rig.pattern().getBytes(bytes);
            bytes[0] = c.triplet ? 0x80 : 0;
            bytes[1] = static_cast<unsigned char>(c.prescale);
            rig.pattern().setBytes(bytes);
            const double stepLength = rate * 60.0 / (133.0 * 4.0) * c.factor;
            rig.run(static_cast<int>(40 * stepLength) + 5, 256);
            const std::vector<int> t = rig.triggers();
            ASSERT_GE(t.size(), 40u);
            EXPECT_NEAR((t[39] - t[0]) / 39.0, stepLength, 0.05) << c.prescale << " " << c.triplet << " " << rate;
        }
    }
}

// Counts gate-high samples from each trigger to the next, which must be g × 0.999 of a step within
// two samples; the gate is high on the trigger sample itself.
TEST(Sequencer, GateClosesAfterTheGateTimeFractionOfTheStep) {
    for (double g : {1.0, 0.5, 0.25}) {
        Rig rig;
        rig.gateTime = g;
        fillGated(rig.pattern(), 4);
        rig.run(4 * 5513, 100);
        const std::vector<int> t = rig.triggers();
        ASSERT_GE(t.size(), 4u);
        for (int k = 0; k < 3; ++k) {
            int open = 0;
            for (int i = t[k]; i < t[k + 1]; ++i) open += rig.at(Sequencer::kGateOut, i) != 0.0f;
            EXPECT_NEAR(open, g * 0.999 * 5512.5, 2.0) << "gate time " << g;
            EXPECT_EQ(rig.at(Sequencer::kGateOut, t[k]), 1.0f);
        }
    }
}

// With gate time 0 the gate output stays zero while each step still triggers. The eight steps
// start at or before 7 × 5512.5, inside the 44096 samples rendered.
TEST(Sequencer, GateTimeZeroLeavesOnlyTheTrigger) {
    Rig rig;
    rig.gateTime = 0.0;
    fillGated(rig.pattern(), 4);
    rig.run(8 * 5512, 64);
    for (float v : rig.signal[Sequencer::kGateOut]) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(rig.triggers().size(), 8u);
}

// The first step's note, 5 semitones, holds with the gate open over both tied steps, although they
// store 9. Only then does step 3 trigger, and then the pattern returns to step 0.
TEST(Sequencer, TieHoldsOneNoteOverTheTiedSteps) {
    Rig rig;
    setSteps(rig.pattern(), {{5, step_t::kGate}, {9, step_t::kTie}, {9, step_t::kTie}, {7, step_t::kGate}});
    rig.run(8 * 5513, 1000);
    const std::vector<int> t = rig.triggers();
    ASSERT_GE(t.size(), 3u);
    EXPECT_NEAR(t[1] - t[0], 3 * 5512.5, 1.0);  // one note three steps long
    EXPECT_NEAR(t[2] - t[1], 5512.5, 1.0);      // then step 3, and back to step 0
    // The loop stops 10 samples short of the next trigger, keeping to the stretch where the held
    // note's gate is required open.
    for (int i = t[0]; i < t[1] - 10; ++i) {
        ASSERT_EQ(rig.at(Sequencer::kGateOut, i), 1.0f) << i;
        ASSERT_FLOAT_EQ(rig.at(Sequencer::kOctavesOut, i), 5.0f / 12.0f);
    }
    EXPECT_FLOAT_EQ(rig.at(Sequencer::kOctavesOut, t[1]), 7.0f / 12.0f);
    EXPECT_FLOAT_EQ(rig.at(Sequencer::kOctavesOut, t[2]), 5.0f / 12.0f);
}

// A slide on the first step keeps the gate open across the boundary with no new trigger, and the
// slide-in output rises exactly at step 1's first sample. Step 1 carries an accent if either step
// has one; with neither it stays 0. Step 2 is a rest, so one trigger is seen in all.
TEST(Sequencer, SlideKeepsTheGateOpenSetsSlideInAndCarriesTheAccent) {
    struct Case { int firstFlags, secondFlags; float accentInSecond; };
    const Case cases[] = {
        {step_t::kGate | step_t::kSlide | step_t::kAccent, step_t::kGate, 1.0f},
        {step_t::kGate | step_t::kSlide, step_t::kGate | step_t::kAccent, 1.0f},
        {step_t::kGate | step_t::kSlide, step_t::kGate, 0.0f},
    };
    for (const auto& c : cases) {
        Rig rig;
        setSteps(rig.pattern(), {{0, static_cast<unsigned char>(c.firstFlags)},
                                 {7, static_cast<unsigned char>(c.secondFlags)},
                                 {0, 0}});
        rig.run(3 * 5512, 64);
        const long second = 5513;  // first sample of step 1
        EXPECT_EQ(rig.at(Sequencer::kTriggerOut, 0), 1.0f);
        for (long i = 0; i < second + 5000; ++i) ASSERT_EQ(rig.at(Sequencer::kGateOut, i), 1.0f) << i;
        EXPECT_EQ(rig.at(Sequencer::kTriggerOut, second), 0.0f);
        EXPECT_EQ(rig.at(Sequencer::kSlideInOut, second - 1), 0.0f);
        EXPECT_EQ(rig.at(Sequencer::kSlideInOut, second), 1.0f);
        EXPECT_EQ(rig.at(Sequencer::kSlideInOut, second + 4000), 1.0f);
        EXPECT_EQ(rig.at(Sequencer::kAccentOut, second), c.accentInSecond);
        EXPECT_FLOAT_EQ(rig.at(Sequencer::kOctavesOut, second), 7.0f / 12.0f);
        EXPECT_EQ(rig.triggers().size(), 1u);
    }
}

// A step with neither gate nor tie is a one-step rest: the gate is closed but the pitch stays at
// the previous step's. That step is 7 semitones plus 12 for kUp = 19, so the ratio is 2^(19/12).
// Blocks are one sample long.
TEST(Sequencer, RestLastsOneStepAndKeepsThePitch) {
    Rig rig;
    setSteps(rig.pattern(), {{7, step_t::kGate | step_t::kUp}, {2, 0}, {4, step_t::kGate}});
    rig.run(3 * 5512, 1);
    const std::vector<int> t = rig.triggers();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[1] - t[0], 2 * 5512.5, 1.0);
    const long rest = 5513 + 100;
    EXPECT_EQ(rig.at(Sequencer::kGateOut, rest), 0.0f);
    EXPECT_FLOAT_EQ(rig.at(Sequencer::kPitchRatioOut, rest), std::pow(2.0f, 19.0f / 12.0f));
    EXPECT_FLOAT_EQ(rig.at(Sequencer::kOctavesOut, rest), 19.0f / 12.0f);
}

// The ties after a rest lengthen the rest, not a note, so the next trigger comes four steps after
// step 0.
TEST(Sequencer, ARestFollowedByTiedStepsLastsOverThem) {
    Rig rig;
    setSteps(rig.pattern(),
             {{0, step_t::kGate}, {0, 0}, {0, step_t::kTie}, {0, step_t::kTie}, {2, step_t::kGate}});
    rig.run(6 * 5512, 512);
    const std::vector<int> t = rig.triggers();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NEAR(t[1] - t[0], 4 * 5512.5, 1.0);  // step 0, then the rest over steps 1 to 3
    EXPECT_NEAR(t[2] - t[1], 5512.5, 1.0);      // step 4, then the pattern starts again
    EXPECT_EQ(rig.at(Sequencer::kGateOut, 3 * 5513), 0.0f);
}

// All 64 steps are stored but the length is 5, so at trigger k the octave output is (k mod 5) / 12
// and steps 5 and beyond never play.
TEST(Sequencer, PositionWrapsAtThePatternLength) {
    Rig rig;
    TarvonPattern& p = rig.pattern();
    for (int i = 0; i < 64; ++i) p.StoreNote(i, step_t(static_cast<unsigned char>(i % 12), step_t::kGate));
    p.setLength(5);
    rig.run(12 * 5513, 1000);
    const std::vector<int> t = rig.triggers();
    ASSERT_GE(t.size(), 12u);
    for (int k = 0; k < 12; ++k) {
        EXPECT_FLOAT_EQ(rig.at(Sequencer::kOctavesOut, t[k]), (k % 5) / 12.0f) << k;
    }
}

// kUp adds 12 semitones and kDown subtracts 12, and the ratio is 2^(semitones/12): note 12 with
// kUp gives 24 semitones, ratio 4, 2 octaves, and note 0 with kDown gives ratio 0.5, -1 octave.
TEST(Sequencer, OctaveFlagsGiveThePitchRatioAndOctaves) {
    struct Case { int note, flags; float ratio, octaves; };
    const Case cases[] = {{12, step_t::kUp, 4.0f, 2.0f}, {0, step_t::kDown, 0.5f, -1.0f},
                          {0, 0, 1.0f, 0.0f}, {12, 0, 2.0f, 1.0f}, {35, 0, std::pow(2.0f, 35.0f / 12.0f), 35.0f / 12.0f}};
    for (const auto& c : cases) {
        Rig rig;
        rig.pattern().setLength(1);
        rig.pattern().StoreNote(0, step_t(static_cast<unsigned char>(c.note), static_cast<unsigned char>(c.flags | step_t::kGate)));
        rig.run(10, 10);
        EXPECT_FLOAT_EQ(rig.at(Sequencer::kPitchRatioOut, 5), c.ratio) << c.note;
        EXPECT_FLOAT_EQ(rig.at(Sequencer::kOctavesOut, 5), c.octaves) << c.note;
    }
}

// 16536 samples end inside step 2, which starts at 11025. After StopSequencer the outputs hold
// step 2's pitch of 2/12 with no triggers, and getPosition reports 3.
TEST(Sequencer, ResetRestartsAtStepZeroAndStopHoldsTheOutputs) {
    Rig rig;
    fillGated(rig.pattern(), 8);
    rig.run(3 * 5512, 500);  // now in step 2
    rig.seq.StopSequencer();
    float held[Sequencer::kNumOutputs][16];
    for (int k = 0; k < Sequencer::kNumOutputs; ++k) rig.seq.setOutput(k, held[k]);
    rig.seq.Process(16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(held[Sequencer::kOctavesOut][i], 2.0f / 12.0f);
        EXPECT_EQ(held[Sequencer::kTriggerOut][i], 0.0f);
    }
    EXPECT_EQ(rig.seq.getPosition(), 3);  // the position survives a stop

    // After Reset, the next run, which also calls StartSequencer, triggers on its first sample
    // with step 0's note 0.
    rig.seq.Reset();
    rig.signal[Sequencer::kTriggerOut].clear();
    rig.signal[Sequencer::kOctavesOut].clear();
    rig.run(100, 100);
    EXPECT_EQ(rig.at(Sequencer::kTriggerOut, 0), 1.0f);
    EXPECT_FLOAT_EQ(rig.at(Sequencer::kOctavesOut, 0), 0.0f);
}

// Pattern 127 is the last of the 128; its note 3 gives 3/12 = 0.25 octaves.
TEST(Sequencer, PlaysThePatternItIsPointedAtAndToleratesMissingBuffers) {
    Rig rig;
    rig.patternIndex = 127;
    rig.pattern().setLength(1);
    rig.pattern().StoreNote(0, step_t(3, step_t::kGate));
    rig.run(64, 64);
    EXPECT_FLOAT_EQ(rig.at(Sequencer::kOctavesOut, 0), 0.25f);

    Sequencer lone;  // no patterns, no buffers: nothing to play, nothing written
    lone.StartSequencer();
    lone.Process(32);
    // The gate buffer starts at 5, so the zero written at its end shows the lone sequencer wrote
    // into it; the call with index 99 is made only to show an out-of-range output index is
    // tolerated.
    float gate[8] = {5, 5, 5, 5, 5, 5, 5, 5};
    lone.setOutput(Sequencer::kGateOut, gate);
    lone.setOutput(99, gate);
    lone.Process(8);
    EXPECT_EQ(gate[7], 0.0f);
}

// Within a block, the samples between two events (a new step, the gate
// closing, a reset) are taken in a quick run; every output must be what
// sample-by-sample processing gives, bit for bit: gates, rests, ties,
// slides, accents, octaves, a gate time below one, the prescale and the
// triplet timing, and a reset in the middle.
TEST(Sequencer, OneLongBlockPlaysAsSampleBySampleBlocks) {
    // One-letter shorthands for the step flags, so the pattern fits on two lines.
    const int G = step_t::kGate, A = step_t::kAccent, S = step_t::kSlide, T = step_t::kTie, U = step_t::kUp,
              D = step_t::kDown;
    // Two identical rigs: one renders in one-sample blocks, the other in 4096-sample blocks.
    Rig rigs[2];
    for (Rig& rig : rigs) {
        setSteps(rig.pattern(), {step_t(0, G | A), step_t(5, G | S), step_t(7, G | U), step_t(3, 0), step_t(3, T),
                                 step_t(10, G | D | A), step_t(2, G | S | A), step_t(9, G)});
        rig.gateTime = 0.37;
        rig.bpm = 133.0;
    }
    // Part 0 runs plain, part 1 with the triplet bit and prescale 1, and part 2 with prescale 2.
    // Each part renders 30000 samples and ends with a Reset, so resets between parts are compared
    // too.
    for (int part = 0; part < 3; ++part) {
        for (Rig& rig : rigs) {
            unsigned char bytes[TarvonPattern::kByteSize];
            rig.pattern().getBytes(bytes);
            bytes[0] = part == 1 ? TarvonPattern::kTripletBit : 0;
            bytes[1] = static_cast<unsigned char>(part);   // the prescale
            rig.pattern().setBytes(bytes);
        }
        rigs[0].run(30000, 1);
        rigs[1].run(30000, 4096);
        for (Rig& rig : rigs) rig.seq.Reset();
    }
    // Every output must match as whole vectors, sample for sample.
    for (int k = 0; k < Sequencer::kNumOutputs; ++k)
        EXPECT_EQ(rigs[0].signal[k], rigs[1].signal[k]) << "output " << k;
    // More than eight triggers shows the eight-step pattern played through more than once.
    EXPECT_GT(rigs[1].triggers().size(), 8u);
}
