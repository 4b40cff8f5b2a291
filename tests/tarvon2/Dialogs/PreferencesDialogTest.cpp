// The preferences dialog driven through the frame: every box and spin box
// against the engine's settings and the editor's, the configuration files
// it reads and writes, and how it opens and closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DialogRig.h"
#include "FileText.h"
#include "mycommon/dialogbuilder/CMySpinBox.h"
#include "tarvon2/Dialogs/PreferencesHandler.h"
#include "tarvon2/engine/Tarvon.h"

namespace {

using dialogtest::DialogRig;
using P = PreferencesHandler;

// The constructor opens the editor and then the preferences dialog, and the destructor closes the
// editor, so each instance is one full open and close.
struct PreferencesRig : DialogRig {
    explicit PreferencesRig(bool defaultSkin = false) : DialogRig(defaultSkin) {
        EXPECT_TRUE(open());
        prefs = editor->getPreferencesHandler();
        EXPECT_NE(prefs, nullptr);
        prefs->open();
    }
    ~PreferencesRig() { editor->close(); }
    VSTGUI::CControl* control(int tag) const { return prefs->getControl(tag); }
    float box(int tag) const { return control(tag)->getValue(); }
    // The static_cast takes the control to be a CMySpinBox, whose text is the shown value.
    std::string spinText(int tag) const { return static_cast<CMySpinBox*>(control(tag))->getText(); }
    // A spin box down to its minimum, then up by `up` pixels (200 pixels span the range).
    void spinFromBottom(int tag, double up) {
        // A 400-pixel downward drag is twice the 200-pixel span, so the box reaches its minimum
        // whatever it held.
        dragUp(control(tag), -400);
        if (up != 0) dragUp(control(tag), up);
    }
    PreferencesHandler* prefs = nullptr;
};

TEST(PreferencesDialog, ShowsTheEnginesSettingsWhenItOpens) {
    PreferencesRig rig;
    EXPECT_TRUE(rig.shown(rig.prefs->getContainer()));
    // A 600 by 250 box.
    EXPECT_EQ(rig.prefs->getContainer()->getViewSize(), VSTGUI::CRect(61, 137, 661, 387));
    EXPECT_FLOAT_EQ(rig.box(P::kAliasingFree), rig.engine->getOscillatorAliasingFree() ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(rig.box(P::kMc202), 1.0f);   // the default filter mode 3
    EXPECT_FLOAT_EQ(rig.box(P::kDiodeLadder), 0.0f);
    EXPECT_FLOAT_EQ(rig.box(P::kMc202Oversampled), 0.0f);
    EXPECT_EQ(rig.spinText(P::kPolyphony), "6");
    // Polyphony from 1 to 32 maps onto 0 to 1 as (voices − 1) / 31, so 6 voices is 5/31.
    EXPECT_FLOAT_EQ(rig.control(P::kPolyphony)->getValue(), 5.0f / 31.0f);
    EXPECT_EQ(rig.spinText(P::kBendRange), "+/- 12 st");
}

// A click on a box and what the engine or the editor holds afterwards.
struct BoxCase {
    const char* name;
    int tag;
    // Reads back from the engine or the editor the setting the box should have changed.
    int (*read)(PreferencesRig&);
    int expected;
};

TEST(PreferencesDialog, EveryBoxSetsItsSetting) {
    const BoxCase cases[] = {
        {"oscillators", P::kAliasingFree, [](PreferencesRig& r) { return r.engine->getOscillatorAliasingFree(); }, 0},
        {"diode ladder", P::kDiodeLadder, [](PreferencesRig& r) { return r.engine->getFilterMode(); }, 2},
        {"MC-202", P::kMc202, [](PreferencesRig& r) { return r.engine->getFilterMode(); }, 3},
        {"MC-202 2x", P::kMc202Oversampled, [](PreferencesRig& r) { return r.engine->getFilterMode(); }, 5},
        {"sync to host", P::kSyncToHost, [](PreferencesRig& r) { return r.engine->getSyncMode(); }, 1},
        {"confirm clear", P::kConfirmClear, [](PreferencesRig& r) { return int(r.editor->getClearConfirm()); }, 1},
    };
    for (const BoxCase& c : cases) {
        PreferencesRig rig;
        // Filter mode 0 is named by none of the filter boxes, so the first click on any of them is
        // a change; update makes the boxes show mode 0 before the click.
        rig.engine->setFilterMode(0);
        rig.prefs->update();
        rig.click(rig.control(c.tag));
        EXPECT_EQ(c.read(rig), c.expected) << c.name;
        EXPECT_FLOAT_EQ(rig.box(c.tag), c.expected ? 1.0f : 0.0f) << c.name;
        // A second click toggles back; the filter boxes stay a choice.
        rig.click(rig.control(c.tag));
        // Tags from kDiodeLadder to kMc202Oversampled are treated as the filter boxes. A second
        // click on the ticked one keeps its mode, while every other box flips between 0 and 1.
        const bool choice = c.tag >= P::kDiodeLadder && c.tag <= P::kMc202Oversampled;
        EXPECT_EQ(c.read(rig), choice ? c.expected : 1 - c.expected) << c.name;
        // The click's edit must have ended with the release.
        EXPECT_EQ(rig.editor->getEditedTag(), -1) << c.name;
    }
}

TEST(PreferencesDialog, TheFilterBoxesActAsOneChoiceAndAModeTheyDoNotNameTicksNone) {
    PreferencesRig rig;
    rig.engine->setFilterMode(0);
    rig.prefs->update();
    for (int tag : {P::kDiodeLadder, P::kMc202, P::kMc202Oversampled}) EXPECT_FLOAT_EQ(rig.box(tag), 0.0f);
    rig.click(rig.control(P::kMc202Oversampled));
    EXPECT_EQ(rig.engine->getFilterMode(), 5);
    rig.click(rig.control(P::kDiodeLadder));
    EXPECT_EQ(rig.engine->getFilterMode(), 2);
    EXPECT_FLOAT_EQ(rig.box(P::kDiodeLadder), 1.0f);
    EXPECT_FLOAT_EQ(rig.box(P::kMc202Oversampled), 0.0f);
}

TEST(PreferencesDialog, SyncToHostIsThePanelsSyncMode) {
    PreferencesRig rig;
    rig.engine->setSyncMode(1);   // as the panel's sync switch sets it
    rig.prefs->update();
    // The dialog reads the sync mode the panel set, at the update.
    EXPECT_FLOAT_EQ(rig.box(P::kSyncToHost), 1.0f);
    rig.click(rig.control(P::kSyncToHost));
    EXPECT_EQ(rig.engine->getSyncMode(), 0);
    EXPECT_FLOAT_EQ(rig.box(P::kSyncToHost), 0.0f);
}

TEST(PreferencesDialog, TheSpinBoxesSetPolyphonyAndBendRangeAndSnapToWhatWasStored) {
    PreferencesRig rig;
    rig.spinFromBottom(P::kPolyphony, 0);
    EXPECT_EQ(rig.engine->getMaxPolyphony(), 1);
    EXPECT_EQ(rig.spinText(P::kPolyphony), "1");
    rig.spinFromBottom(P::kPolyphony, 100);   // one half: 16.5 cut to 16
    EXPECT_EQ(rig.engine->getMaxPolyphony(), 16);
    // 16 voices shows as (16 − 1) / 31: the box snaps back to the stored count rather than staying
    // at the drag's exact half.
    EXPECT_FLOAT_EQ(rig.control(P::kPolyphony)->getValue(), 15.0f / 31.0f);
    // 400 pixels upward overshoots the top, giving the maximum of 32.
    rig.dragUp(rig.control(P::kPolyphony), 400);
    EXPECT_EQ(rig.engine->getMaxPolyphony(), 32);
    EXPECT_EQ(rig.spinText(P::kPolyphony), "32");

    // Bend range runs from 1 to 48 semitones over the same 200-pixel span.
    rig.spinFromBottom(P::kBendRange, 0);
    EXPECT_EQ(rig.engine->getPitchBendRange(), 1);
    rig.spinFromBottom(P::kBendRange, 100);   // 24.5 cut to 24
    EXPECT_EQ(rig.engine->getPitchBendRange(), 24);
    EXPECT_EQ(rig.spinText(P::kBendRange), "+/- 24 st");
    rig.dragUp(rig.control(P::kBendRange), 400);
    EXPECT_EQ(rig.engine->getPitchBendRange(), 48);
    EXPECT_EQ(rig.spinText(P::kBendRange), "+/- 48 st");
}

TEST(PreferencesDialog, ResetAfterSaveDefaultsRestoresWhatWasSaved) {
    PreferencesRig rig;
    // 50 pixels is a quarter of the span; the stored count is read back rather than computed here.
    rig.spinFromBottom(P::kPolyphony, 50);
    const int voices = rig.engine->getMaxPolyphony();
    rig.click(rig.control(P::kDiodeLadder));
    rig.click(rig.control(P::kSyncToHost));
    rig.click(rig.control(P::kSaveDefaults));
    // The save writes Config.ini into the rig's temporary folder, with a "MaxPolyphony = N" line
    // ending in a newline.
    const std::string config = testsupport::readText(rig.dir.path() / "Config.ini");
    EXPECT_NE(config.find("MaxPolyphony = " + std::to_string(voices) + "\n"), std::string::npos) << config;

    // Changes after the save, the pattern-clear confirmation among them.
    rig.dragUp(rig.control(P::kPolyphony), 400);
    rig.click(rig.control(P::kMc202Oversampled));
    rig.click(rig.control(P::kSyncToHost));
    rig.click(rig.control(P::kConfirmClear));
    // 200 pixels spans the whole range, taking the bend range to 48.
    rig.spinFromBottom(P::kBendRange, 200);
    ASSERT_TRUE(rig.editor->getClearConfirm());

    rig.click(rig.control(P::kReset));
    EXPECT_EQ(rig.engine->getMaxPolyphony(), voices);
    EXPECT_EQ(rig.engine->getFilterMode(), 2);
    EXPECT_EQ(rig.engine->getSyncMode(), 1);
    // The bend range was still at its default of 12 when the defaults were saved, so the reset
    // brings back 12.
    EXPECT_EQ(rig.engine->getPitchBendRange(), 12);
    EXPECT_FALSE(rig.editor->getClearConfirm());   // Gui.ini is only written at close
    // The dialog shows what was read.
    EXPECT_EQ(rig.spinText(P::kPolyphony), std::to_string(voices));
    EXPECT_FLOAT_EQ(rig.box(P::kDiodeLadder), 1.0f);
    EXPECT_FLOAT_EQ(rig.box(P::kConfirmClear), 0.0f);
}

TEST(PreferencesDialog, DoneAndTheCloseBoxCloseItAndItReopensWithTheCurrentValues) {
    PreferencesRig rig;
    rig.click(rig.control(P::kDone));
    EXPECT_FALSE(rig.prefs->isOpen());
    EXPECT_FALSE(rig.shown(rig.prefs->getContainer()));

    // Changed while the dialog is closed; the reopen must read these values instead of showing
    // stale ones.
    rig.engine->setMaxPolyphony(9);
    rig.engine->setFilterMode(5);
    rig.prefs->open();
    // Reopening after a close must attach the panel to the frame exactly once.
    EXPECT_EQ(rig.timesInFrame(rig.prefs->getContainer()), 1);
    EXPECT_EQ(rig.spinText(P::kPolyphony), "9");
    EXPECT_FLOAT_EQ(rig.box(P::kMc202Oversampled), 1.0f);

    rig.click(rig.control(P::kCloseBox));
    EXPECT_FALSE(rig.prefs->isOpen());
    EXPECT_FALSE(rig.shown(rig.prefs->getContainer()));
    EXPECT_EQ(rig.editor->getEditedTag(), -1);   // the close box's edit did not outlive the dialog
}

// The widest text the dialog writes into a spin box stays clear of the
// box's arrows: no column holds both, and at least one column lies between.
TEST(PreferencesDialog, TheBendRangeTextStaysClearOfTheSpinBoxArrows) {
    PreferencesRig rig;
    rig.engine->setPitchBendRange(48);
    rig.prefs->update();
    ASSERT_EQ(rig.spinText(P::kBendRange), "+/- 48 st");
    VSTGUI::CControl* spin = rig.control(P::kBendRange);
    VSTGUI::CRect box = spin->getViewSize();
    VSTGUI::CPoint topLeft(box.left, box.top);
    spin->localToFrame(topLeft);
    const guitest::Snapshot shot(rig.frame());
    // lastText starts left of every column and firstArrow right of every column, so the asserts
    // below catch missing text or missing arrows.
    int lastText = -1, firstArrow = 1000;
    for (int x = 0; x < static_cast<int>(box.width()); ++x) {
        for (int y = 2; y < static_cast<int>(box.height()) - 2; ++y) {
            const std::uint32_t c = shot.rgb(static_cast<int>(topLeft.x) + x, static_cast<int>(topLeft.y) + y);
            const int r = static_cast<int>(c >> 16), g = static_cast<int>((c >> 8) & 0xFF), b = static_cast<int>(c & 0xFF);
            const bool grey = std::abs(r - g) < 16 && std::abs(g - b) < 16;
            // Grey means red, green and blue within 16 of each other; grey brighter than 110
            // counts as text, which separates it from the dark box.
            if (grey && g > 110) lastText = std::max(lastText, x);   // the light text, not the dark box
            if (r > 150 && r - b > 100) firstArrow = std::min(firstArrow, x);   // the orange arrows
        }
    }
    ASSERT_GT(lastText, 30) << "the text is drawn";
    ASSERT_LT(firstArrow, static_cast<int>(box.width())) << "the arrows are drawn";
    // lastText + 1 < firstArrow leaves at least one empty column between the text and the arrows.
    EXPECT_LT(lastText + 1, firstArrow);
}

TEST(PreferencesDialog, RendersOverTheDefaultPanel) {
    PreferencesRig rig(/*defaultSkin=*/true);
    // Writes the dialog over the generated default panel to a PNG in the build folder; a failed
    // write fails the test.
    EXPECT_TRUE(rig.frame()->renderToPNG(rig.pngPath("dialog-preferences.png").c_str()));
}

}  // namespace
