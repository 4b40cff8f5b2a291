// The advanced random dialog driven through the frame: its settings, its
// Randomize (with a seeded generator: only allowed notes, at the set
// densities), its Reset, and the process-wide state it shares.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "DialogRig.h"
#include "mycommon/dialogbuilder/CMySpinBox.h"
#include "platform/gui/CDrawContext.h"
#include "tarvon2/Dialogs/AdvancedRandomSettings.h"
#include "tarvon2/Dialogs/RandomHandler.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/pattern/TarvonPattern.h"

namespace {

using dialogtest::DialogRig;
using R = RandomHandler;

// These are offsets added to R::kPitchPart or R::kPitchDensity to reach a part's box. Offset 0 is
// the pitch part, which the tests pass as a literal 0.
constexpr int kGate = 1, kSlide = 2, kAccent = 3;   // part offsets from the pitch box / density box

// Opens the editor on construction and fetches its random handler, then closes the editor on
// destruction. This way no test leaves an editor open for the next one.
struct RandomRig : DialogRig {
    explicit RandomRig(bool defaultSkin = false) : DialogRig(defaultSkin) {
        EXPECT_TRUE(open());
        random = editor->getRandomHandler();
        EXPECT_NE(random, nullptr);
    }
    ~RandomRig() { editor->close(); }
    VSTGUI::CControl* control(int tag) const { return random->getControl(tag); }
    TarvonPattern& pattern() const { return *engine->getCurrentPatternPtr(); }
    // A density spin box down to 0, then up by `up` pixels (200 pixels span 0..100 %).
    void density(int part, double up) {
        // Dragging 400 pixels down is twice the 200-pixel span, so the box reaches 0 from any
        // value. The upward drag then sets the density: 50 pixels give 25 % and 150 give 75 %. 400
        // pixels stop at 100 %.
        dragUp(control(R::kPitchDensity + part), -400);
        if (up != 0) dragUp(control(R::kPitchDensity + part), up);
    }
    // A pattern with something in every step, so that changes show.
    void fillPattern(int length) {
        pattern().setLength(length);
        // All kMaxSteps steps are filled, not only the length, so tests can check that steps past
        // the length are left alone. Notes cycle through 0..11 and every step is gated and marked
        // kUp.
        for (int i = 0; i < TarvonPattern::kMaxSteps; ++i)
            pattern().StoreNote(i, step_t(static_cast<unsigned char>(i % 12), step_t::kGate | step_t::kUp));
    }
    RandomHandler* random = nullptr;
};

bool samePattern(const TarvonPattern& a, const TarvonPattern& b) {
    // The patterns are compared by their getBytes images, so any field getBytes writes, and only
    // those, counts as a difference.
    unsigned char x[TarvonPattern::kByteSize], y[TarvonPattern::kByteSize];
    a.getBytes(x);
    b.getBytes(y);
    return std::equal(x, x + sizeof x, y);
}

TEST(RandomDialog, EveryEditorOpenStartsFromTheDefaults) {
    // The process-wide settings are changed before the rig opens the editor. The checks below show
    // that opening puts every setting back to its default.
    advancedRandom.gateDensity = 7;
    advancedRandom.noteEnable[3] = 0;
    RandomRig rig;
    EXPECT_EQ(advancedRandom.gateDensity, 50);
    EXPECT_EQ(advancedRandom.noteEnable[3], 1);
    EXPECT_EQ(advancedRandom.highestOctave, 2);
    EXPECT_EQ(advancedRandom.lowestOctave, 1);
    rig.random->open();
    EXPECT_EQ(rig.random->getContainer()->getViewSize(), VSTGUI::CRect(91, 97, 631, 427));
    // Every density box reads "50 %" once drawn, every box is ticked.
    VSTGUI::CDrawContext* ctx = VSTGUI::CDrawContext::createOffscreen(722, 525);
    for (int part = 0; part < 4; ++part) {
        auto* spin = static_cast<CMySpinBox*>(rig.control(R::kPitchDensity + part));
        spin->draw(ctx);
        EXPECT_STREQ(spin->getText(), "50 %") << part;
        EXPECT_FLOAT_EQ(rig.control(R::kPitchPart + part)->getValue(), 1.0f) << part;
    }
    // forget releases the offscreen context once the four spin boxes are drawn.
    ctx->forget();
    for (int note = 0; note < 12; ++note) EXPECT_FLOAT_EQ(rig.control(R::kFirstNote + note)->getValue(), 1.0f);
}

TEST(RandomDialog, TheBoxesAndSpinBoxesSetTheSettings) {
    RandomRig rig;
    rig.random->open();
    // Clicking a part box toggles only that part: slide goes from 1 to 0 and pitch stays 1.
    // Clicking a note twice restores it.
    rig.click(rig.control(R::kPitchPart + kSlide));
    EXPECT_EQ(advancedRandom.slideEnable, 0);
    EXPECT_EQ(advancedRandom.pitchEnable, 1);
    rig.click(rig.control(R::kFirstNote + 6));   // F#
    EXPECT_EQ(advancedRandom.noteEnable[6], 0);
    rig.click(rig.control(R::kFirstNote + 6));
    EXPECT_EQ(advancedRandom.noteEnable[6], 1);
    // 50 pixels is a quarter of the 200-pixel span, which gives 25.
    rig.density(kAccent, 50);
    EXPECT_EQ(advancedRandom.accentDensity, 25);
    rig.density(kGate, 400);
    EXPECT_EQ(advancedRandom.gateDensity, 100);
    // The gate drag must leave the note density at its default of 50.
    EXPECT_EQ(advancedRandom.noteDensity, 50);
}

TEST(RandomDialog, ResetPutsBackThePatternAsItWasWhenTheDialogOpened) {
    RandomRig rig;
    rig.fillPattern(16);
    const TarvonPattern before = rig.pattern();
    rig.random->open();
    // Reset right after open, before any change, must leave the pattern as it is.
    rig.click(rig.control(R::kReset));
    EXPECT_TRUE(samePattern(rig.pattern(), before));

    // Seeding std::srand makes the Randomize that follows repeat from run to run.
    std::srand(7);
    rig.click(rig.control(R::kRandomize));
    EXPECT_FALSE(samePattern(rig.pattern(), before));
    rig.click(rig.control(R::kReset));
    EXPECT_TRUE(samePattern(rig.pattern(), before));
}

TEST(RandomDialog, ResetAfterAnotherPatternWasChosenWritesTheSavedOneOverIt) {
    RandomRig rig;
    rig.fillPattern(12);
    const TarvonPattern saved = rig.pattern();
    rig.random->open();
    // Slot 5 is selected after the dialog saved its pattern. Reset writes the saved pattern, with
    // its length of 12, over slot 5.
    rig.engine->setCurrentPattern(5);
    ASSERT_EQ(rig.engine->getCurrentPattern(), 5);
    rig.click(rig.control(R::kReset));
    EXPECT_TRUE(samePattern(rig.pattern(), saved));
    EXPECT_EQ(rig.pattern().getLength(), 12);
}

TEST(RandomDialog, WithEveryPartClearedRandomizeChangesNothing) {
    RandomRig rig;
    rig.fillPattern(20);
    const TarvonPattern before = rig.pattern();
    rig.random->open();
    // All four parts start enabled, so one click on each disables them all.
    for (int part = 0; part < 4; ++part) rig.click(rig.control(R::kPitchPart + part));
    std::srand(3);
    rig.click(rig.control(R::kRandomize));
    EXPECT_TRUE(samePattern(rig.pattern(), before));
}

TEST(RandomDialog, GateDensityZeroClearsEveryGateAndAHundredGatesEveryStep) {
    RandomRig rig;
    rig.fillPattern(24);
    rig.random->open();
    // A density of 0 clears the gate of every step within the length of 24. Steps from 24 on keep
    // the gate fillPattern gave them.
    rig.density(kGate, 0);
    std::srand(11);
    rig.click(rig.control(R::kRandomize));
    for (int i = 0; i < TarvonPattern::kMaxSteps; ++i)
        EXPECT_EQ(rig.pattern().FetchNote(i)->hasFlag(step_t::kGate), i >= 24) << i;   // beyond the length untouched
    // 400 pixels sets 100 %, so every step within the length is gated. Randomize leaves the length
    // at 24.
    rig.density(kGate, 400);
    rig.click(rig.control(R::kRandomize));
    for (int i = 0; i < 24; ++i) EXPECT_TRUE(rig.pattern().FetchNote(i)->hasFlag(step_t::kGate)) << i;
    EXPECT_EQ(rig.pattern().getLength(), 24);
}

TEST(RandomDialog, WithNoNoteAllowedTheStepsGetTheirOctaveOnly) {
    RandomRig rig;
    rig.fillPattern(16);
    rig.random->open();
    // Every note starts ticked, so one click on each leaves none allowed.
    for (int note = 0; note < 12; ++note) rig.click(rig.control(R::kFirstNote + note));
    std::srand(5);
    rig.click(rig.control(R::kRandomize));
    for (int i = 0; i < 16; ++i) {
        const step_t* s = rig.pattern().FetchNote(i);
        EXPECT_EQ(s->getNote(), 0) << i;
        EXPECT_FALSE(s->hasFlag(step_t::kUp)) << i;   // octaves 1..2: one down, or none
    }
}

// Over many seeded runs: only allowed notes, at the densities set, each
// allowed note about as often as the others.
TEST(RandomDialog, RandomizeFillsOnlyAllowedNotesAtTheSetDensities) {
    RandomRig rig;
    rig.fillPattern(32);
    rig.random->open();
    const std::set<int> allowed = {2, 6, 9};   // D, F#, A
    // Every note starts ticked, so clicking the other nine leaves only 2, 6 and 9 allowed.
    for (int note = 0; note < 12; ++note)
        if (!allowed.count(note)) rig.click(rig.control(R::kFirstNote + note));
    rig.density(0, 150);       // pitch 75 %
    rig.density(kGate, 50);    // 25 %
    rig.density(kSlide, 20);   // 10 %
    rig.density(kAccent, 100); // 50 %
    ASSERT_EQ(advancedRandom.noteDensity, 75);
    ASSERT_EQ(advancedRandom.gateDensity, 25);

    std::srand(1234);
    const int runs = 400;
    const int steps = 32;
    int pitched = 0, gates = 0, slides = 0, accents = 0, down = 0;
    int perNote[12] = {};
    for (int run = 0; run < runs; ++run) {
        rig.click(rig.control(R::kRandomize));
        for (int i = 0; i < steps; ++i) {
            const step_t* s = rig.pattern().FetchNote(i);
            const int note = s->getNote();
            // This assertion keeps `note` inside 0..11 before it indexes perNote.
            ASSERT_TRUE(note == 0 || allowed.count(note)) << "note " << note;
            ASSERT_FALSE(s->hasFlag(step_t::kUp));
            pitched += note != 0;
            ++perNote[note];
            gates += s->hasFlag(step_t::kGate);
            slides += s->hasFlag(step_t::kSlide);
            accents += s->hasFlag(step_t::kAccent);
            down += s->hasFlag(step_t::kDown);
        }
    }
    // The total is 400 runs of 32 steps, which is 12800 steps.
    const double total = runs * steps;
    // A step picked for a note may miss every allowed one in its draws; a few percent at most.
    EXPECT_NEAR(pitched / total, 0.75, 0.03);
    // At 75 %, 24 of 32 steps are picked for a note each run, so the share can never exceed 0.75.
    EXPECT_LE(pitched / total, 0.75);
    // An exact 0.25 means the density sets a count per run, 8 of 32 steps, rather than a chance
    // per step. Accent at 50 % gives 16.
    EXPECT_DOUBLE_EQ(gates / total, 0.25);
    EXPECT_DOUBLE_EQ(slides / total, 0.09375);   // 10 % of 32 steps is 3 of them
    EXPECT_DOUBLE_EQ(accents / total, 0.5);
    EXPECT_NEAR(down / total, 0.5, 0.05);         // two octaves, half each
    // Each of the three allowed notes should take about a third of the pitched steps, within 0.05.
    for (int note : allowed) EXPECT_NEAR(perNote[note] / double(pitched), 1.0 / 3.0, 0.05) << note;
}

TEST(RandomDialog, TheSettingsAndTheSavedPatternAreSharedByEveryInstance) {
    RandomRig first;
    RandomRig second;
    first.fillPattern(10);
    const TarvonPattern firstsPattern = first.pattern();
    first.random->open();
    second.random->open();   // the last to open keeps its pattern for Reset
    second.click(second.control(R::kPitchPart + kAccent));
    EXPECT_EQ(advancedRandom.accentEnable, 0);
    // The settings are process-wide, so update() must show the second dialog's accent change in
    // the first dialog's box.
    first.random->update();
    EXPECT_FLOAT_EQ(first.control(R::kPitchPart + kAccent)->getValue(), 0.0f);

    second.fillPattern(40);
    // Reopening the second dialog saves its 40-step pattern. The first dialog's Reset then writes
    // that pattern, not the 10-step one the first dialog saw.
    second.random->open();
    first.click(first.control(R::kReset));
    EXPECT_EQ(first.pattern().getLength(), 40);
    EXPECT_FALSE(samePattern(first.pattern(), firstsPattern));
}

TEST(RandomDialog, DoneAndTheCloseBoxCloseIt) {
    RandomRig rig;
    // The dialog is reopened on each pass. Its container must be in the frame exactly once before
    // Done or the close box removes it and clears the edited tag.
    for (int tag : {R::kDone, R::kCloseBox}) {
        rig.random->open();
        EXPECT_EQ(rig.timesInFrame(rig.random->getContainer()), 1);
        rig.click(rig.control(tag));
        EXPECT_FALSE(rig.random->isOpen()) << tag;
        EXPECT_FALSE(rig.shown(rig.random->getContainer())) << tag;
        EXPECT_EQ(rig.editor->getEditedTag(), -1) << tag;
    }
}

TEST(RandomDialog, RendersOverTheDefaultPanel) {
    RandomRig rig(/*defaultSkin=*/true);
    rig.random->open();
    // Only checks that the frame renders to a PNG with the default skin; the image itself is not
    // compared.
    EXPECT_TRUE(rig.frame()->renderToPNG(rig.pngPath("dialog-advanced-random.png").c_str()));
}

}  // namespace
