// The instrument played through tarvon-host: notes, both MIDI modes,
// legato, voice stealing, bend, sustain, controllers, MIDI output, cords
// and awkward event timing, each judged by measuring the rendered audio.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "e2e/RenderE2eSupport.h"
#include "support/SignalMeasure.h"

namespace {

using namespace e2e;
using testsupport::centsBetween;
using testsupport::rms;
using testsupport::toneMagnitude;
using testsupport::zeroCrossingFrequency;

// Plain oscillator shapes need no wavetable files in the fresh data folder.
const char* kPlainConfig = "OscModel = 0\n";

// Equal-tempered frequency with note 69 at 440 Hz; note 57 gives 440 * 2^-1 = 220 Hz, and note 36
// about 65.4 Hz.
double noteHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// The start-up patch of the data folder.
void startupPatch(const testsupport::TempDir& dir, const PatchText& patch) {
    // Writes the patch into Tarvon Patches/Test.tarv and names that file, in quotes, in
    // StartupPatch.ini of the same data folder.
    std::filesystem::create_directories(dir.path() / "Tarvon Patches");
    writeText(dir.file("Tarvon Patches/Test.tarv"), patch.str());
    writeText(dir.file("StartupPatch.ini"), "\"Test.tarv\"\n");
}

PatchText mono() { return PatchText().state("MidiMode", 1).state("NoteMode", 0); }
PatchText poly() { return PatchText().state("MidiMode", 1).state("NoteMode", 1); }

// Frequency from the zero crossings of the left channel between two times given in seconds.
double pitchOf(const Stereo& a, double from, double to) {
    return zeroCrossingFrequency(range(a.left, from, to, a.rate), a.rate);
}

TEST(PlayThroughHost, ANoteSoundsAtItsPitch) {
    // Runs at both rates to show the pitch does not depend on the sample rate; 10 cents is the
    // allowed error.
    for (int rate : {44100, 48000}) {
        testsupport::TempDir dir;
        startupPatch(dir, poly());
        RenderJob job;
        job.config = kPlainConfig;
        job.score = "0 on 57 100\n";
        job.options = "--rate " + std::to_string(rate);
        const RenderResult r = render(dir, job);
        ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
        ASSERT_EQ(r.audio.rate, rate);
        EXPECT_GT(rms(range(r.audio.left, 0.3, 1.0, rate)), 0.02);
        EXPECT_NEAR(centsBetween(pitchOf(r.audio, 0.3, 1.0), noteHz(57)), 0.0, 10.0) << rate;
        EXPECT_EQ(r.audio.left, r.audio.right);   // the factory patch has no delay
    }
}

TEST(PlayThroughHost, InPatternModeAKeyRunsThePatternUntilReleased) {
    testsupport::TempDir dir;   // no start-up patch: MidiMode 0, cleared patterns of gated steps
    RenderJob job;
    job.config = kPlainConfig;
    job.score = "0 on 40 100\n66150 off 40\n";   // held for 1.5 s
    job.seconds = 3.0;
    const RenderResult r = render(dir, job);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    const std::vector<float> held = range(r.audio.left, 0.2, 1.4, 44100);
    EXPECT_GT(rms(held), 0.02);
    // Every step plays note 36 of the sequencer's voice, not the key's note
    // 40 (four semitones up). Each sixteenth (5512.5 samples at 120 BPM)
    // restarts the note, so the pitch is taken step by step.
    std::vector<double> steps;
    // Windows of 5512 samples step through the held part; a window may straddle a restart, so the
    // median of the sorted step pitches is compared, with 150 cents allowed.
    for (size_t at = 0; at + 5512 <= held.size(); at += 5512)
        steps.push_back(zeroCrossingFrequency(std::vector<float>(held.begin() + static_cast<long>(at),
                                                                 held.begin() + static_cast<long>(at) + 5512), 44100));
    std::sort(steps.begin(), steps.end());
    ASSERT_FALSE(steps.empty());
    EXPECT_NEAR(centsBetween(steps[steps.size() / 2], noteHz(36)), 0.0, 150.0);
    // The key was let go at 1.5 s, so by 2.5 to 3 s the pattern must have stopped.
    EXPECT_LT(rms(range(r.audio.left, 2.5, 3.0, 44100)), 0.002);
}

TEST(PlayThroughHost, MonoLegatoSlidesToTheNewKeyAndBack) {
    testsupport::TempDir dir;
    startupPatch(dir, mono().parameter("Glide time", 1.0));
    RenderJob job;
    job.config = kPlainConfig;
    job.score = "0 on 57 100\n22050 on 69 100\n176400 off 69\n";   // A3, then A4 at 0.5 s, let go at 4 s
    job.seconds = 7.0;
    const RenderResult r = render(dir, job);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    EXPECT_NEAR(centsBetween(pitchOf(r.audio, 0.2, 0.5), noteHz(57)), 0.0, 10.0);
    // Between 0.6 and 0.7 s the glide is under way: more than 5% above A3 (231 Hz) and more than
    // 5% below A4 (418 Hz).
    const double sliding = pitchOf(r.audio, 0.6, 0.7);
    EXPECT_GT(sliding, noteHz(57) * 1.05);
    EXPECT_LT(sliding, noteHz(69) * 0.95);
    EXPECT_NEAR(centsBetween(pitchOf(r.audio, 3.0, 4.0), noteHz(69)), 0.0, 10.0);
    // Letting go of the newer key slides back to the one still held.
    EXPECT_NEAR(centsBetween(pitchOf(r.audio, 6.0, 7.0), noteHz(57)), 0.0, 10.0);
}

TEST(PlayThroughHost, KeysBeyondThePolyphonyLimitAreDroppedUntilAVoiceIsFree) {
    testsupport::TempDir dir;
    startupPatch(dir, poly().parameter("VCA Release", 0.0));
    RenderJob job;
    // Two voices only, and release 0 so the voice of key 45 frees soon after it is let go at 1 s.
    job.config = std::string(kPlainConfig) + "MaxPolyphony = 2\n";
    job.score = "0 on 45 100\n0 on 50 100\n0 on 56 100\n"   // the third key is dropped
                "44100 off 45\n52920 on 56 100\n";          // a free voice takes it at 1.2 s
    job.seconds = 2.0;
    const RenderResult r = render(dir, job);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    const std::vector<float> first = range(r.audio.left, 0.3, 0.95, 44100);
    const std::vector<float> later = range(r.audio.left, 1.4, 2.0, 44100);
    const double a45 = toneMagnitude(first, noteHz(45), 44100);
    EXPECT_GT(a45, 0.005);
    // Before 1 s, key 56 must be under a tenth of key 45's level; afterwards it must be above half
    // of it, while key 45 has fallen below a tenth.
    EXPECT_LT(toneMagnitude(first, noteHz(56), 44100), 0.1 * a45);
    EXPECT_GT(toneMagnitude(later, noteHz(56), 44100), 0.5 * a45);
    EXPECT_LT(toneMagnitude(later, noteHz(45), 44100), 0.1 * a45);
}

TEST(PlayThroughHost, PitchBendSpansTheBendRange) {
    struct Case { int range; int bend; double semitones; };
    // A full bend up (16383) with range 7 must raise A3 by 700 cents; a full bend down (0) with
    // range 2 must lower it by 200.
    for (const Case c : {Case{7, 16383, 7.0}, Case{2, 0, -2.0}}) {
        testsupport::TempDir dir;
        startupPatch(dir, poly().state("BendRange", c.range));
        RenderJob job;
        job.config = kPlainConfig;
        job.score = "0 on 57 100\n0 bend " + std::to_string(c.bend) + "\n";
        const RenderResult r = render(dir, job);
        ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
        EXPECT_NEAR(centsBetween(pitchOf(r.audio, 0.3, 1.0), noteHz(57)), 100.0 * c.semitones, 12.0) << c.range;
    }
}

TEST(PlayThroughHost, SustainHoldsAReleasedKeyUntilThePedalLifts) {
    testsupport::TempDir dir;
    startupPatch(dir, poly().parameter("VCA Sustain", 1.0).parameter("VCA Release", 0.0));
    RenderJob job;
    job.config = kPlainConfig;
    job.score = "0 cc 64 127\n0 on 57 100\n8820 off 57\n44100 cc 64 0\n";   // key up at 0.2 s, pedal at 1 s
    job.seconds = 1.5;
    const RenderResult r = render(dir, job);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    // Between 0.6 and 0.95 s the key is up but the pedal holds it; after 1.2 s, with release 0, it
    // must be silent.
    EXPECT_GT(rms(range(r.audio.left, 0.6, 0.95, 44100)), 0.02);
    EXPECT_LT(rms(range(r.audio.left, 1.2, 1.5, 44100)), 0.002);
}

TEST(PlayThroughHost, ControllersSetTheirMappedParameters) {
    testsupport::TempDir dir;
    startupPatch(dir, poly());
    // A binding as MIDI learn leaves it in the controller map file.
    writeText(dir.file("MidiCC.ini"), "MidiCC.Master_Volume = 20\n");
    RenderJob job;
    job.config = kPlainConfig;
    // Controller 20 at value 0 arrives at 0.5 s and must turn the volume down to silence.
    job.score = "0 on 57 100\n22050 cc 20 0\n";
    const RenderResult r = render(dir, job);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    // The host's log must show parameter 8 set to 0 by the controller.
    EXPECT_NE(r.run.output.find("automate 8 0.000000"), std::string::npos) << r.run.output;
    EXPECT_GT(rms(range(r.audio.left, 0.2, 0.5, 44100)), 0.02);
    EXPECT_LT(rms(range(r.audio.left, 0.8, 1.0, 44100)), 0.002);
}

TEST(PlayThroughHost, AllNotesOffGoesToTheHostWhenMidiOutputIsOn) {
    for (int on : {0, 1}) {
        testsupport::TempDir dir;
        RenderJob job;
        // Channel 10 makes the control-change status byte 0xB0 + 9 = b9, and controller 123 is All
        // Notes Off.
        job.config = std::string(kPlainConfig) + "MidiOutput = " + std::to_string(on) + "\nMidiOutputChannel = 10\n";
        job.score = "0 on 40 100\n11025 off 40\n";   // the last key up stops the pattern
        job.seconds = 0.5;
        const RenderResult r = render(dir, job);
        ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
        const bool sent = r.run.output.find(" b9 123 0") != std::string::npos;
        EXPECT_EQ(sent, on == 1) << r.run.output;
    }
}

TEST(PlayThroughHost, ACordFromTheModulationGeneratorIntoTheFilterIsHeard) {
    // Difference between the loudest and quietest 2205-sample window (50 ms at 44100 Hz); a filter
    // swept by the modulation generator makes it large.
    auto loudnessSpread = [](const std::vector<float>& x) {
        double lo = 1e9, hi = 0.0;
        for (size_t s = 0; s + 2205 <= x.size(); s += 2205) {
            lo = std::fmin(lo, rms(x.data() + s, 2205));
            hi = std::fmax(hi, rms(x.data() + s, 2205));
        }
        return hi - lo;
    };
    double spread[2];
    for (int cord = 0; cord < 2; ++cord) {
        testsupport::TempDir dir;
        PatchText patch = poly();
        patch.parameter("MG Wave", 0.0).parameter("MG Frequency", 0.35).parameter("MG Amount", 1.0);
        // With MG VCF Dest at 0 in both renders, the cord from output 4 to input 34 is the only
        // difference between them.
        patch.parameter("MG VCF Dest", 0.0);
        if (cord) patch.cord(4, 34);   // MG CV output -> VCF CV input
        startupPatch(dir, patch);
        RenderJob job;
        job.config = kPlainConfig;
        job.score = "0 on 45 100\n";
        job.seconds = 2.5;
        const RenderResult r = render(dir, job);
        ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
        spread[cord] = loudnessSpread(range(r.audio.left, 0.5, 2.5, 44100));
    }
    // The cord must triple the spread and add at least 0.01.
    EXPECT_GT(spread[1], 3.0 * spread[0] + 0.01);
}

TEST(PlayThroughHost, EventsAtTheFirstAndLastSampleOfABlock) {
    struct Case { int offset; bool soundInFirstBlock; };
    // With 512-sample blocks, a note at offset 0 must sound within the first 511 samples, and one
    // at offset 511, the block's last sample, must leave them silent.
    for (const Case c : {Case{0, true}, Case{511, false}}) {
        testsupport::TempDir dir;
        // VCA Attack 0 so the first block is measured without a slow rise.
        startupPatch(dir, poly().parameter("VCA Attack", 0.0));
        RenderJob job;
        job.config = kPlainConfig;
        job.score = std::to_string(c.offset) + " on 57 127\n";
        job.options = "--block 512";
        job.seconds = 0.5;
        const RenderResult r = render(dir, job);
        ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
        const double first = rms(r.audio.left.data(), 511);
        if (c.soundInFirstBlock) {
            EXPECT_GT(first, 0.001);
        } else {
            EXPECT_LT(first, 1e-4);
        }
        EXPECT_GT(rms(range(r.audio.left, 0.1, 0.5, 44100)), 0.02) << c.offset;
    }
}

TEST(PlayThroughHost, SeventyEventsInOneBlockApplyTheFirstSixtyFour) {
    testsupport::TempDir dir;
    startupPatch(dir, poly().state("BendRange", 2));
    // All 70 bends fall in the third block, samples 1024 to 1535, and rise by 100 each from the
    // centre 8192.
    std::string score = "0 on 57 100\n";
    for (int i = 0; i < 70; ++i)   // all inside the block from 1024 to 1535
        score += std::to_string(1024 + i) + " bend " + std::to_string(8192 + 100 * i) + "\n";
    RenderJob job;
    job.config = kPlainConfig;
    job.score = score;
    job.options = "--block 512";
    job.seconds = 1.5;
    const RenderResult r = render(dir, job);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    // Only events up to the 64th count: 8192 + 6300 = 14492, 14492 / 16383 ≈ 0.885, and (0.885 -
    // 0.5) * 2 * 2 ≈ 1.54 semitones, about 154 cents; all 70 would give about 169 cents, outside
    // the 4-cent tolerance.
    const double applied = (8192.0 + 100.0 * 63) / 16383.0;   // the 64th event
    const double semitones = (applied - 0.5) * 2.0 * 2.0;
    EXPECT_NEAR(centsBetween(pitchOf(r.audio, 0.4, 1.5), noteHz(57)), 100.0 * semitones, 4.0);
}

}  // namespace
