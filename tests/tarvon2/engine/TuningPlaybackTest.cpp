// A loaded tuning reaches every note, the very first one included: a note
// started at the first sample after start-up, after a tuning mode change
// or after a tuning file was read plays from the table then in force.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/FileText.h"
#include "support/SignalMeasure.h"
#include "tarvon2/engine/EngineHarness.h"

namespace {

using enginetest::Harness;
using namespace testsupport;

constexpr int kNote = 57;   // A3: 220 Hz equal-tempered, degree 9 of the scale

// Every degree but the first 30 cents sharp of equal temperament.
std::string sharpScale() {
    std::string text = "! sharp.scl\nthirty cents sharp\n 12\n";
    for (int d = 1; d < 12; ++d) text += " " + std::to_string(d * 100 + 30) + ".0\n";
    return text + " 1200.0\n";
}

const double kSharp = 220.0 * std::pow(2.0, 30.0 / 1200.0);   // 223.86 Hz

Harness tunedEngine() {
    return Harness([](const std::filesystem::path& dir) {
        writeText(dir / "sharp.scl", sharpScale());
        writeText(dir / "Config.ini", "TuningMode = 0\nMidiMode = 1\nOscModel = 0\nTuning = \"" +
                                          (dir / "sharp.scl").string() + "\"\n");
    });
}

// A note started at the first sample of the next block: its pitch, taken
// once it has settled (a note holds the pitch it started with).
double notePitch(Harness& h) {
    h.midi(0, 0x90, kNote, 100);
    const std::vector<float> out = h.render(0.25);
    h.midi(0, 0x80, kNote, 0);
    h.render(0.05);
    return zeroCrossingFrequency(std::vector<float>(out.begin() + 4410, out.end()), 44100.0);
}

TEST(TuningPlayback, TheFirstNoteAfterStartUpIsTuned) {
    Harness h = tunedEngine();
    EXPECT_NEAR(centsBetween(notePitch(h), kSharp), 0.0, 5.0);
    EXPECT_NEAR(centsBetween(notePitch(h), kSharp), 0.0, 5.0);   // and so is a later one
}

TEST(TuningPlayback, ATuningModeChangeReachesTheNextNote) {
    Harness h = tunedEngine();
    h.render(0.05);
    h.engine->setTuningExact(1);
    EXPECT_NEAR(centsBetween(notePitch(h), 220.0), 0.0, 5.0);
    h.engine->setTuningExact(0);
    EXPECT_NEAR(centsBetween(notePitch(h), kSharp), 0.0, 5.0);
}

TEST(TuningPlayback, ATuningFileReadWhilePlayingReachesTheNextNote) {
    Harness h([](const std::filesystem::path& dir) { writeText(dir / "Config.ini", "TuningMode = 0\nMidiMode = 1\nOscModel = 0\n"); });
    EXPECT_NEAR(centsBetween(notePitch(h), 220.0), 0.0, 5.0);
    const auto scale = h.dir.path() / "sharp.scl";
    writeText(scale, sharpScale());
    ASSERT_TRUE(h.engine->ReadTuning(scale.string().c_str()));
    EXPECT_NEAR(centsBetween(notePitch(h), kSharp), 0.0, 5.0);
}

}  // namespace
