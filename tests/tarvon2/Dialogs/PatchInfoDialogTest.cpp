// The patch info dialog over the panel: where it stands, what text it
// shows and how, its fade in and out through the toolkit's idle calls,
// and that it never lets a press through to the panel beneath.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DialogRig.h"
#include "mycommon/controls/CMyKnob.h"
#include "tarvon2/Dialogs/CMultipleLineText.h"
#include "tarvon2/Dialogs/PatchInfoHandler.h"
#include "tarvon2/editor/elements/ParameterTags.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/patch/TarvonPatchInfo.h"

namespace {

using dialogtest::DialogRig;
using VSTGUI::CRect;

// The dynamic_cast yields null when the text tag's control is missing or is not a
// CMultipleLineText.
CMultipleLineText* textView(PatchInfoHandler* h) {
    return dynamic_cast<CMultipleLineText*>(h->getControl(PatchInfoHandler::kTextTag));
}

// Writes the engine's patch info directly and flags it as present only for non-empty text; the
// dialog picks it up at the next open or update.
void setInfo(DialogRig& rig, const std::string& text) {
    TarvonPatchInfo* info = rig.engine->getPatchInfo();
    info->setText(text.c_str());
    info->hasInfo = text.empty() ? 0 : 1;
}

TEST(PatchInfoDialog, StandsCentredOverThePanelAndFadesInAtTheIdleCalls) {
    DialogRig rig;
    setInfo(rig, "Squelchy acid line.");
    ASSERT_TRUE(rig.open());
    PatchInfoHandler* h = rig.editor->getPatchInfoHandler();
    ASSERT_NE(h, nullptr);
    DialogPanel* panel = h->getContainer();
    EXPECT_FALSE(rig.shown(panel));
    // A 500 by 256 box centred on (361, 262): left 111, top 134, right 611, bottom 390.
    EXPECT_EQ(panel->getViewSize(), CRect(361 - 250, 262 - 128, 361 + 250, 262 + 128));

    h->open();
    EXPECT_TRUE(h->isOpen());
    EXPECT_TRUE(rig.shown(panel));
    EXPECT_FLOAT_EQ(panel->getAlphaValue(), 0.0f);   // nothing shows before the first step
    float before = 0;
    // Each of twelve idle calls must raise the alpha, which shows the fade advances once per idle
    // call.
    for (int i = 0; i < 12; ++i) {
        rig.idle();
        EXPECT_GT(panel->getAlphaValue(), before) << i;
        before = panel->getAlphaValue();
    }
    EXPECT_NEAR(panel->getAlphaValue(), 0.98f, 0.001f);   // never fully opaque
    EXPECT_STREQ(textView(h)->getText(), "Squelchy acid line.");
    rig.editor->close();
}

TEST(PatchInfoDialog, TheCloseBoxFadesItOutAndTakesItOutAfterAboutFourIdleCalls) {
    DialogRig rig;
    ASSERT_TRUE(rig.open());
    PatchInfoHandler* h = rig.editor->getPatchInfoHandler();
    h->open();
    rig.idle(20);
    auto* closeBox = h->getControl(PatchInfoHandler::kCloseTag);
    ASSERT_NE(closeBox, nullptr);
    // The close box must be a kick button, so a single press and release triggers it.
    ASSERT_TRUE(closeBox->isTypeOf("CKickButton"));
    rig.click(closeBox);
    EXPECT_TRUE(h->isClosing());
    EXPECT_EQ(rig.editor->getEditedTag(), -1);   // the close box's edit ended with the release
    int steps = 0;
    // The cap of 50 ends the loop if the panel never leaves, so a stuck fade fails the count
    // instead of hanging.
    while (rig.shown(h->getContainer()) && steps < 50) {
        rig.idle();
        ++steps;
    }
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(h->isOpen());
    EXPECT_FALSE(h->isClosing());
    rig.editor->close();
}

TEST(PatchInfoDialog, OpeningWhileItFadesOutFadesItBackInAndItIsInTheFrameOnce) {
    DialogRig rig;
    ASSERT_TRUE(rig.open());
    PatchInfoHandler* h = rig.editor->getPatchInfoHandler();
    h->open();
    rig.idle(20);
    h->close();
    rig.idle(2);
    // Two idle steps into the fade-out the alpha must already be below half, so the reopen below
    // starts from a visibly faded dialog.
    const float faded = h->getAlpha();
    EXPECT_LT(faded, 0.5f);
    h->open();
    EXPECT_FALSE(h->isClosing());
    // Reopening mid-fade must keep the one attached panel rather than add it to the frame a second
    // time.
    EXPECT_EQ(rig.timesInFrame(h->getContainer()), 1);
    rig.idle(20);
    EXPECT_TRUE(rig.shown(h->getContainer()));
    EXPECT_NEAR(h->getAlpha(), 1.0f, 0.01f);
    rig.editor->close();
}

TEST(PatchInfoDialog, ThePanelBeneathStaysUsableButNeverFeelsAPressOnTheDialog) {
    // The generated skin fixes which knobs the centred dialog covers.
    DialogRig rig(/*defaultSkin=*/true);
    ASSERT_TRUE(rig.open());
    PatchInfoHandler* h = rig.editor->getPatchInfoHandler();
    h->open();
    rig.idle(20);
    const CRect dialog = h->getContainer()->getViewSize();
    // A knob the dialog covers and one it leaves free, each with room to turn up.
    VSTGUI::CControl* covered = nullptr;
    VSTGUI::CControl* free = nullptr;
    for (const parametertags::Registered& r : parametertags::kRegistered) {
        auto* knob = dynamic_cast<CMyKnob*>(rig.editor->getElement(r.tag));
        // Knobs above 0.7 are skipped so a 60-pixel upward drag has room to raise the value.
        if (!knob || knob->getValue() > 0.7f) continue;
        VSTGUI::CRect area = knob->getViewSize();
        VSTGUI::CRect inside = area;
        // bound clips area to the dialog; if the clip leaves it unchanged, the knob lies wholly
        // inside. Only the first knob found is kept for each role.
        if (area.bound(dialog) == inside) covered = covered ? covered : knob;   // wholly under the dialog
        else if (!knob->getViewSize().rectOverlap(dialog)) free = free ? free : knob;
    }
    ASSERT_NE(covered, nullptr);
    ASSERT_NE(free, nullptr);
    const float coveredBefore = covered->getValue();
    rig.dragUp(covered, 60);
    // An unchanged value shows the press and drag went to the dialog, not to the knob beneath.
    EXPECT_FLOAT_EQ(covered->getValue(), coveredBefore);
    const float freeBefore = free->getValue();
    rig.dragUp(free, 60);
    EXPECT_GT(free->getValue(), freeBefore);
    rig.editor->close();
}

TEST(PatchInfoDialog, TheTextLosesItsLineBreaksAndIsBoundedTo1023Characters) {
    DialogRig rig;
    setInfo(rig, "Two\r\nlines\nrun together.");
    ASSERT_TRUE(rig.open());
    PatchInfoHandler* h = rig.editor->getPatchInfoHandler();
    // The breaks are dropped, not replaced with blanks, so "lines" runs straight into "run".
    EXPECT_STREQ(textView(h)->getText(), "Twolinesrun together.");

    // The patch's own field holds at most 1023; the view bounds what it is given as well.
    setInfo(rig, std::string(2000, 'x'));
    // The view only takes the new text when update is called.
    h->update();
    EXPECT_EQ(std::string(textView(h)->getText()), std::string(1023, 'x'));
    // Set directly on the view, 1500 characters plus a line break: the break is dropped and the
    // result still stops at 1023.
    textView(h)->setText((std::string(1500, 'y') + "\r\n").c_str());
    EXPECT_EQ(std::string(textView(h)->getText()).size(), 1023u);

    setInfo(rig, "");
    h->update();
    EXPECT_STREQ(textView(h)->getText(), "");
    rig.editor->close();
}

TEST(PatchInfoDialog, ALoadedPatchsTextReplacesTheShownOneAtTheUpdate) {
    DialogRig rig;
    setInfo(rig, "First patch.");
    const std::string first = rig.dir.file("first.tarv");
    // Saved while the first text is set; the second text then replaces it in the engine before the
    // editor opens.
    ASSERT_TRUE(rig.engine->savePatch(first.c_str()));
    setInfo(rig, "Second patch.");
    ASSERT_TRUE(rig.open());
    PatchInfoHandler* h = rig.editor->getPatchInfoHandler();
    h->open();
    EXPECT_STREQ(textView(h)->getText(), "Second patch.");
    ASSERT_TRUE(rig.engine->loadPatch(first.c_str()));
    // The update is what copies the loaded patch's text into the view.
    h->update();
    EXPECT_STREQ(textView(h)->getText(), "First patch.");
    rig.editor->close();
}

// Line breaking: where each line ends, by the characters it holds.
struct WrapCase {
    const char* name;
    std::string text;
    // The expected length of each line in order, with the blank, comma or period that ends a line
    // counted in that line.
    std::vector<int> lines;
};

TEST(PatchInfoDialog, LinesBreakAfterABlankCommaOrPeriodWithinTheirFirst41Characters) {
    const std::string word40(40, 'a');
    // Traces: 40 a's and a blank make 41, then "next" is 4; "one, " is 5 up to its blank; 30 c's
    // and a period make 31; 90 e's with no break point are cut at 41, 41 and 8.
    const std::vector<WrapCase> cases = {
        {"empty", "", {}},
        {"short", "Acid303", {7}},
        {"blank at the 41st", word40 + " next", {41, 4}},
        {"comma earlier", "one, " + std::string(40, 'b'), {5, 40}},
        {"period ends a line", std::string(30, 'c') + "." + std::string(20, 'd'), {31, 20}},
        {"a word longer than a line is cut", std::string(90, 'e'), {41, 41, 8}},
    };
    for (const WrapCase& c : cases) {
        // 64 is both the buffer size and the most lines wrap may fill; n is how many lengths it
        // wrote.
        int lengths[64];
        const int n = CMultipleLineText::wrap(c.text.c_str(), lengths, 64);
        EXPECT_EQ(std::vector<int>(lengths, lengths + n), c.lines) << c.name;
    }
}

TEST(PatchInfoDialog, ItsTextIsDrawnLightOnTheDarkPanelAndItsFadeShowsThePanelThrough) {
    DialogRig rig(/*defaultSkin=*/true);
    setInfo(rig, "A rubbery bass with a slow filter sweep, long slides and the delay synced to the "
                 "host. Turn the cutoff knob slowly while the pattern plays; the accent knob adds bite.");
    ASSERT_TRUE(rig.open());
    PatchInfoHandler* h = rig.editor->getPatchInfoHandler();
    const CRect d = h->getContainer()->getViewSize();
    // 10 pixels in from the dialog's left edge and 10 up from its bottom.
    const int x = static_cast<int>(d.left) + 10, y = static_cast<int>(d.bottom) - 10;   // an empty corner
    // The panel's colour there before the dialog is drawn over it.
    const std::uint32_t panel = guitest::Snapshot(rig.frame()).rgb(x, y);

    h->open();
    // Opening alone leaves the alpha at 0, so the pixel still shows the panel unchanged.
    EXPECT_EQ(guitest::Snapshot(rig.frame()).rgb(x, y), panel);   // not yet faded in
    rig.idle(1);
    const std::uint32_t half = guitest::Snapshot(rig.frame()).rgb(x, y);
    rig.idle(20);
    const std::uint32_t full = guitest::Snapshot(rig.frame()).rgb(x, y);
    auto red = [](std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); };
    // At 0.98 the panel's grey (40) is nearly all that shows.
    EXPECT_NEAR(red(full), 0.98 * 40 + 0.02 * red(panel), 2.0);
    // The expectation puts the alpha after one idle call at 0.49, half of the final 0.98.
    EXPECT_NEAR(red(half), 0.49 * 40 + 0.51 * red(panel), 2.0);

    // Light text inside the text area, none below the dialog.
    guitest::Snapshot shot(rig.frame());
    int light = 0;
    // Scans from 100 pixels below the dialog's top and 32 in from its left, counting pixels with
    // red above 150 as light text.
    for (int yy = static_cast<int>(d.top) + 100; yy < static_cast<int>(d.bottom); ++yy)
        for (int xx = static_cast<int>(d.left) + 32; xx < static_cast<int>(d.right); ++xx)
            light += red(shot.rgb(xx, yy)) > 150;
    EXPECT_GT(light, 300);
    // Also writes the frame to a PNG in the build folder; a failed write fails the test.
    EXPECT_TRUE(rig.frame()->renderToPNG(rig.pngPath("dialog-patch-info.png").c_str()));
    rig.editor->close();
}

}  // namespace
