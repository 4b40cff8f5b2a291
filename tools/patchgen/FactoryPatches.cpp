/*
 * Defines each factory patch as a build function that fills a fresh TarvonPatch with parameter
 * values, sequencer state, a name and text, optional patch-bay cords and one or more step
 * patterns. The helpers apply, run_sequencer, describe and cord each write one part of the patch,
 * and write_pattern turns pattern text into steps. kFactoryPatches pairs each build function with
 * its file path, and kNumFactoryPatches is taken from the array size, so adding an entry needs no
 * other count. A build returns false when a cord does not fit or a pattern text cannot be read.
 */
#include "FactoryPatches.h"

#include <initializer_list>

#include "PatternNotation.h"
#include "tarvon2/patch/TarvonPatch.h"
#include "tarvon2/registry/TarvonRegistry.h"

using namespace tarvon;

namespace {

// One parameter index and the value apply passes to setParameter.
struct Setting {
    int parameter;
    float value;
};

// Parameter values for a tempo in beats per minute (value x 225 + 25).
float tempo(double bpm) { return static_cast<float>((bpm - 25.0) / 225.0); }

// Synchronised times and rates pick entry value x 14 of 1/8 ... 1, 2 ... 8;
// these values sit in the middle of an entry.
constexpr float kSyncHalf = 6.5f / 14;   // x 1/2
// Worked number: 7.5 / 14 ≈ 0.536, and x 14 gives 7.5 again, so a value that drifts slightly
// either way still lands on entry 7.
constexpr float kSyncOne = 7.5f / 14;    // x 1
constexpr float kSyncTwo = 8.5f / 14;    // x 2
constexpr float kSyncThree = 9.5f / 14;  // x 3
constexpr float kSyncFour = 10.5f / 14;  // x 4

// Waveform selectors: value x 4 truncated.
constexpr float kSaw = 0.0f;
// 0.3 x 4 = 1.2 truncates to 1, 0.55 x 4 = 2.2 to 2 and 0.8 x 4 = 3.2 to 3, each a little above
// its boundary rather than on it.
constexpr float kSquare = 0.3f;
constexpr float kMgTriangle = 0.55f;
constexpr float kMgSampleHold = 0.8f;

// Sets each listed parameter in list order; parameters not in the list are not touched here.
void apply(TarvonPatch& patch, std::initializer_list<Setting> settings) {
    for (const Setting& s : settings) patch.setParameter(s.parameter, s.value);
}

// The sequencer plays pattern 0 from the start, driven by its own clock.
void run_sequencer(TarvonPatch& patch, int filterMode) {
    patch.setState(kStateRunStop, 1);
    patch.setState(kStateCurrentPattern, 0);
    patch.setState(kStateMidiMode, 0);
    patch.setState(kStateBendRange, 12);
    // The filter mode is the only state that differs between the patches: 3 for most, 5 for Night
    // Drive.
    patch.setState(kStateFilterMode, filterMode);
}

void describe(TarvonPatch& patch, const char* name, const char* text) {
    patch.getInfo()->setName(name);
    patch.getInfo()->setText(text);
}

// Appends one output-to-input connection; when the table already holds kMaxConnections it returns
// false instead of writing past connection[].
bool cord(TarvonPatch& patch, int output, int input) {
    TarvonRouting* routing = patch.getRouting();
    if (routing->count >= TarvonRouting::kMaxConnections) return false;
    // count is incremented only after the bound check, so it never exceeds kMaxConnections.
    routing->connection[routing->count++] = connection_s{output, input};
    return true;
}

// A classic line: one saw, high resonance, a short filter decay, accents
// that open the filter, slides that glide into the next note.
bool squelch_line(TarvonPatch& p) {
    // tempo(128) gives (128 − 25) / 225 ≈ 0.458, and 0.458 x 225 + 25 is 128 again.
    apply(p, {{kTempo, tempo(128)}, {kFilterCutoff, 0.27f}, {kFilterResonance, 0.86f}, {kEnvelopeMod, 0.62f},
              {kAccentAmount, 0.8f}, {kVco1Waveform, kSaw}, {kVco1Level, 1.0f}, {kVcfTracking, 0.1f},
              {kGlideTime, 0.7f}, {kGateTime, 0.55f}, {kAccentDecay, 0.3f}, {kAccentVolume, 0.5f},
              {kVcfAttack, 0.05f}, {kVcfDecay, 0.55f}, {kVcfSustain, 0.0f}, {kVcfRelease, 0.2f},
              {kVcaAttack, 0.05f}, {kVcaDecay, 0.6f}, {kVcaSustain, 0.8f}, {kVcaRelease, 0.15f},
              {kDelayAmount, 0.18f}, {kDelayFeedback, 0.35f}, {kDelayBpmSync, 1.0f}, {kDelayLeft, kSyncThree},
              {kDelayRight, kSyncFour}, {kMasterVolume, 0.7f}});
    run_sequencer(p, 3);
    describe(p, "Squelch Line",
             "A classic acid line in C minor: one sawtooth, high resonance and a short filter decay. "
             "Accented steps open the filter, slides glide into the next note.");
    // The pattern result is the build result; on false write_data_folder stops before Save, so the
    // half-built patch is not written.
    return write_pattern(*p.getPattern(0), "c cA c'S c - d#A c g,S a#, cA c'S a# gA - d#'AS c");
}

bool rubber_slide(TarvonPatch& p) {
    apply(p, {{kTempo, tempo(132)}, {kFilterCutoff, 0.22f}, {kFilterResonance, 0.9f}, {kEnvelopeMod, 0.7f},
              {kAccentAmount, 0.9f}, {kVco1Waveform, kSquare}, {kVco1PulseWidth, 0.5f}, {kVco1Level, 1.0f},
              {kGlideTime, 0.8f}, {kGateTime, 0.6f}, {kAccentDecay, 0.25f}, {kAccentVolume, 0.6f},
              {kVcfAttack, 0.05f}, {kVcfDecay, 0.5f}, {kVcfSustain, 0.05f}, {kVcfRelease, 0.2f},
              {kVcaAttack, 0.05f}, {kVcaDecay, 0.6f}, {kVcaSustain, 0.85f}, {kVcaRelease, 0.15f},
              {kDelayAmount, 0.12f}, {kDelayFeedback, 0.3f}, {kDelayBpmSync, 1.0f}, {kDelayLeft, kSyncTwo},
              {kDelayRight, kSyncThree}, {kMasterVolume, 0.7f}});
    run_sequencer(p, 3);
    describe(p, "Rubber Slide", "A square wave that slides nearly all the time, with accents at the top of each run.");
    // The first token "c,S" traces as c = semitone 0, ',' takes 12 off for −12, and S sets the
    // slide.
    return write_pattern(*p.getPattern(0), "c,S c cS d#S f g'A a#,S c - cS d#'AS c'S a# g - g,A");
}

bool night_drive(TarvonPatch& p) {
    apply(p, {{kTempo, tempo(124)}, {kFilterCutoff, 0.3f}, {kFilterResonance, 0.75f}, {kEnvelopeMod, 0.5f},
              {kAccentAmount, 0.7f}, {kVco1Waveform, kSaw}, {kVco1Level, 0.8f}, {kVco2Waveform, kSaw},
              {kVco2Level, 0.6f}, {kVco2FineTune, 0.5015f}, {kVcoShaper, 0.25f}, {kGlideTime, 0.6f},
              {kGateTime, 0.5f}, {kAccentDecay, 0.35f}, {kAccentVolume, 0.4f}, {kVcfAttack, 0.05f},
              {kVcfDecay, 0.6f}, {kVcfSustain, 0.1f}, {kVcfRelease, 0.25f}, {kVcaAttack, 0.05f},
              {kVcaDecay, 0.65f}, {kVcaSustain, 0.8f}, {kVcaRelease, 0.2f}, {kDelayAmount, 0.25f},
              {kDelayFeedback, 0.45f}, {kDelayBpmSync, 1.0f}, {kDelayLeft, kSyncThree}, {kDelayRight, kSyncTwo},
              {kMasterVolume, 0.65f}});
    // Filter mode 5 here instead of the 3 the other patches use.
    run_sequencer(p, 5);
    describe(p, "Night Drive",
             "Two detuned sawtooth oscillators through the shaper and the oversampled filter, with a "
             "wide stereo echo.");
    return write_pattern(*p.getPattern(0), "c c - c c'A c - cS d# c - cA f cS g a#,A");
}

// The modulation generator moves the cutoff through a cord, and the note
// played sets how fast it moves.
bool wobble_cords(TarvonPatch& p) {
    apply(p, {{kTempo, tempo(120)}, {kFilterCutoff, 0.35f}, {kFilterResonance, 0.8f}, {kEnvelopeMod, 0.35f},
              {kAccentAmount, 0.6f}, {kVco1Waveform, kSaw}, {kVco1Level, 1.0f}, {kMgWave, kMgTriangle},
              {kMgFrequency, kSyncTwo}, {kMgAmount, 0.35f}, {kMgBpmSync, 1.0f}, {kMgRetrigger, 1.0f},
              {kGlideTime, 0.6f}, {kGateTime, 0.8f}, {kVcfDecay, 0.6f}, {kVcaDecay, 0.7f},
              {kVcaSustain, 0.9f}, {kVcaRelease, 0.2f}, {kDelayAmount, 0.15f}, {kDelayFeedback, 0.3f},
              {kDelayBpmSync, 1.0f}, {kDelayLeft, kSyncTwo}, {kDelayRight, kSyncFour}, {kMasterVolume, 0.7f}});
    run_sequencer(p, 3);
    describe(p, "Wobble Cords",
             "Patch bay: MG CV Output drives the VCF CV Input, and the sequencer's note CV speeds the MG up "
             "on higher notes.");
    // && stops at the first cord that does not fit, so the second is only added after the first
    // succeeded.
    const bool cords = cord(p, kSockMgCvOutput, kSockVcfCvInput) && cord(p, kSockSeqNoteCvOut, kSockMgFreqCv);
    // The second token "_" repeats c from the first step with the tie flag.
    return cords && write_pattern(*p.getPattern(0), "c _ c'A c d# _ f gS c _ a#,A c f _ d#S c");
}

// Hard sync: VCO-1 resets VCO-2, and the filter envelope raises VCO-2's
// pitch through a cord for the tearing sync sound.
bool sync_sweep(TarvonPatch& p) {
    // kVco1Level 0 leaves VCO-2 as the only oscillator with a level above zero, while Sync 2->1 is
    // on.
    apply(p, {{kTempo, tempo(126)}, {kFilterCutoff, 0.45f}, {kFilterResonance, 0.55f}, {kEnvelopeMod, 0.4f},
              {kAccentAmount, 0.7f}, {kVco1Waveform, kSaw}, {kVco1Level, 0.0f}, {kVco2Waveform, kSaw},
              {kVco2Level, 1.0f}, {kVco2Range, 0.75f}, {kSync2to1, 1.0f}, {kGlideTime, 0.5f},
              {kGateTime, 0.5f}, {kVcfDecay, 0.5f}, {kVcaDecay, 0.6f}, {kVcaSustain, 0.8f},
              {kVcaRelease, 0.15f}, {kDelayAmount, 0.2f}, {kDelayFeedback, 0.4f},
              {kDelayBpmSync, 1.0f}, {kDelayLeft, kSyncThree}, {kDelayRight, kSyncThree},
              {kMasterVolume, 0.6f}});
    run_sequencer(p, 3);
    describe(p, "Sync Sweep",
             "Patch bay: VCF Env CV Out into the VCO-2 CV Input; with Sync 2->1 on, every note sweeps "
             "the synced oscillator down from an octave above.");
    // The cord comes first, so a full routing table skips the pattern and fails the build.
    return cord(p, kSockVcfEnvCvOut, kSockVco2CvInput) && write_pattern(*p.getPattern(0), "c - cA - c' c - d#A c - c gS f - d#A -");
}

// A bank of acid patterns in one patch; MIDI keys choose among them.
bool pattern_bank(TarvonPatch& p) {
    apply(p, {{kTempo, tempo(130)}, {kFilterCutoff, 0.25f}, {kFilterResonance, 0.85f}, {kEnvelopeMod, 0.65f},
              {kAccentAmount, 0.85f}, {kVco1Waveform, kSaw}, {kVco1Level, 1.0f}, {kGlideTime, 0.7f},
              {kGateTime, 0.55f}, {kAccentDecay, 0.3f}, {kAccentVolume, 0.5f}, {kVcfDecay, 0.5f},
              {kVcaDecay, 0.6f}, {kVcaSustain, 0.8f}, {kVcaRelease, 0.15f}, {kMgWave, kMgSampleHold},
              {kMgFrequency, kSyncOne}, {kMgBpmSync, 1.0f}, {kMgAmount, 0.15f}, {kMgVcfDest, 1.0f},
              {kDelayAmount, 0.15f}, {kDelayFeedback, 0.35f}, {kDelayBpmSync, 1.0f},
              {kDelayLeft, kSyncThree}, {kDelayRight, kSyncHalf}, {kMasterVolume, 0.7f}});
    run_sequencer(p, 3);
    describe(p, "Acid Pattern Bank",
             "Sixteen patterns for one acid voice: straight lines, triplets, a double-time run and "
             "a 32-step phrase. Pattern 8 onwards are transposed and shifted variants of 0 to 7.");
    // Source texts for patterns 0 to 7; the eighth has 32 tokens, within the 64-step limit
    // write_pattern checks.
    static const char* const lines[] = {
        "c cA c'S c - d#A c g,S a#, cA c'S a# gA - d#'AS c",
        "c,S c - c d#'A c - cS f g a#,A cS c' - gS c",
        "cA _ c' - a#,S c d#S f - cA c'S c d#A - f,S g,",
        "c c c'A c c c d#'S c c c a#A c c gS f d#",
        "cAS g,S c - c c'AS a#S g - d#S c - gA _ c",
        "c - c' - c a# g - c - d#' - c'A d# c -",
        "c c'S cA d# c - g,S cA",
        "c cA - c'S c - d#AS f g - a#S c'A - g f d# c cA - c'S c - d#AS f gS a# - c'AS a#S g f d#",
    };
    // Stops at the first text that cannot be read and fails the whole build.
    for (int i = 0; i < 8; ++i) {
        if (!write_pattern(*p.getPattern(i), lines[i])) return false;
    }
    p.getPattern(5)->setPrescale(1);  // double time
    set_triplet(*p.getPattern(6), true);
    // Semitone offsets for variants 8 to 15: variant 8 is pattern 0 up 5, variant 14 is pattern 6
    // down 5.
    const int transpose[] = {5, 7, -2, 3, 5, 7, -5, 2};
    for (int i = 0; i < 8; ++i) {
        TarvonPattern* variant = p.getPattern(8 + i);
        *variant = *p.getPattern(i);
        // The prescale is set again from the source after the copy, so variant 13 gets pattern 5's
        // double time.
        variant->setPrescale(p.getPattern(i)->getPrescale());
        variant->Transpose(transpose[i]);
        // Only odd i: variants 9, 11, 13 and 15 are also shifted by 2.
        if (i % 2 == 1) variant->Shift(2);
    }
    return true;
}

}  // namespace

// The part of each path before the slash is the bank sub-folder write_data_folder creates below
// "Tarvon Patches".
const FactoryPatch kFactoryPatches[] = {
    {"Acid Lines/Squelch Line.tarv", squelch_line},
    {"Acid Lines/Rubber Slide.tarv", rubber_slide},
    {"Acid Lines/Night Drive.tarv", night_drive},
    {"Patch Bay/Wobble Cords.tarv", wobble_cords},
    {"Patch Bay/Sync Sweep.tarv", sync_sweep},
    {"Pattern Banks/Acid Pattern Bank.tarv", pattern_bank},
};
// The byte size of the array over one entry's size: 6 for the six entries here.
const int kNumFactoryPatches = sizeof kFactoryPatches / sizeof kFactoryPatches[0];
// The first entry's path, so the startup patch is Squelch Line.
const char* const kStartupPatchPath = "Acid Lines/Squelch Line.tarv";
