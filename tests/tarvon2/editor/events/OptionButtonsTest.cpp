// The panel's option buttons and state switches: each click turns its
// engine state or editor setting, and the panel shows the result.
#include <gtest/gtest.h>

#include <functional>

#include "PanelRig.h"
#include "mycommon/patchbay/CFloatingDisplay.h"
#include "tarvon2/Dialogs/PatchInfoHandler.h"

namespace {

using paneltest::PanelRig;

struct SwitchCase {
    const char* name;
    int tag;
    std::function<int(PanelRig&)> state;
};

const SwitchCase kSwitches[] = {
    {"aux input", element::OPTIONAUX, [](PanelRig& r) { return r.engine->getAuxInput(); }},
    {"pattern lock", element::PATTERNLOCK, [](PanelRig& r) { return r.engine->getPatternLock(); }},
    {"write protect", element::PATTERNWRITEPROTECT, [](PanelRig& r) { return r.engine->getPatternWriteProtect(); }},
    {"midi learn", element::OPTIONMIDILEARN, [](PanelRig& r) { return r.engine->getMidiLearn(); }},
    {"cords shown", element::OPTIONCABLES, [](PanelRig& r) { return r.editor->getDisplayCables() ? 1 : 0; }},
    {"sync to host", element::SYNCSWITCH, [](PanelRig& r) { return r.engine->getSyncMode(); }},
    {"midi mode", element::MODESWITCH, [](PanelRig& r) { return r.engine->getMidiMode(); }},
    {"note mode", element::NOTESWITCH, [](PanelRig& r) { return r.engine->getNoteMode(); }},
};

class StateSwitches : public testing::TestWithParam<SwitchCase> {};

// Where to click for a state: buttons anywhere; the two-position switches
// on the half that stands for it (upper 0, lower 1).
VSTGUI::CPoint clickFor(PanelRig& rig, int tag, int state) {
    // Vertical switches are clicked 3 pixels inside the edge for the wanted state, the top for 0
    // and the bottom for 1; every other control is clicked at its centre. For example, a switch
    // spanning y 100 to 140 is clicked at y 137 for state 1.
    const VSTGUI::CRect r = rig.element(tag)->getViewSize();
    if (!rig.element(tag)->isTypeOf("CVerticalSwitch")) return paneltest::centreOf(r);
    return VSTGUI::CPoint((r.left + r.right) / 2, state ? r.bottom - 3 : r.top + 3);
}

TEST_P(StateSwitches, EachClickTurnsTheStateAndTheControlShowsIt) {
    const SwitchCase& c = GetParam();
    PanelRig rig;
    // The starting state is read rather than assumed, so each row works whichever way the rig
    // opens. It is then flipped and flipped back, checking the engine and the control after each
    // click.
    const int before = c.state(rig);
    rig.click(clickFor(rig, c.tag, 1 - before));
    EXPECT_EQ(c.state(rig), 1 - before);
    EXPECT_FLOAT_EQ(rig.element(c.tag)->getValue(), static_cast<float>(1 - before));
    rig.click(clickFor(rig, c.tag, before));
    EXPECT_EQ(c.state(rig), before);
    EXPECT_FLOAT_EQ(rig.element(c.tag)->getValue(), static_cast<float>(before));
}

// Spaces in the row name become underscores for the generated test name, so "aux input" runs as
// aux_input.
INSTANTIATE_TEST_SUITE_P(Switches, StateSwitches, testing::ValuesIn(kSwitches),
                         [](const testing::TestParamInfo<SwitchCase>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST(OptionButtons, TheFilterButtonStepsThroughThreeModels) {
    PanelRig rig;
    struct Step {
        int before, after;
    };
    // Each pair is a mode set before the click and the mode expected after it. 2, 3 and 5 form a
    // cycle, 7 and 0 both land on 0, and 4 stays 4.
    for (const Step& s : {Step{2, 3}, Step{3, 5}, Step{5, 2}, Step{7, 0}, Step{4, 4}, Step{0, 0}}) {
        rig.engine->setFilterMode(s.before);
        rig.click(element::OPTIONFILTER);
        // Streaming s.before names the starting mode of the failing step.
        EXPECT_EQ(rig.engine->getFilterMode(), s.after) << s.before;
        // After every click the floating display must be open, with "Filter" on its first line and
        // the resulting mode's text on its second.
        CFloatingDisplay* display = rig.editor->getFloatingDisplay();
        EXPECT_TRUE(display->isWindowOpened());
        EXPECT_STREQ(display->getLine(0), "Filter");
        EXPECT_STREQ(display->getLine(1), Tarvon::getFilterModeText(s.after));
        // Centred under the button, one pixel below it.
        EXPECT_EQ(display->getViewSize().top, rig.element(element::OPTIONFILTER)->getViewSize().bottom + 1);
    }
}

TEST(OptionButtons, HidingTheCordsHidesTheirViewsButKeepsThem) {
    PanelRig rig;
    const int out = rig.nthSocket(false, 0), in = rig.nthSocket(true, 0);
    // The cord is made in the engine directly, and UpdateCables builds its view, so only the
    // button's effect on the views is tested.
    ASSERT_TRUE(rig.engine->MakeConnection(out, in));
    rig.editor->UpdateCables(true);
    ASSERT_EQ(rig.shownCords().size(), 1u);
    rig.click(element::OPTIONCABLES);
    EXPECT_TRUE(rig.shownCords().empty());
    // The routing still holds the cord while its view is hidden, so the button changes only what
    // is shown.
    EXPECT_EQ(rig.routing().size(), 1u);
    rig.click(element::OPTIONCABLES);
    EXPECT_EQ(rig.shownCords().size(), 1u);
}

TEST(OptionButtons, TheInfoButtonOpensThePatchInfoDialog) {
    PanelRig rig;
    // ASSERT rather than EXPECT stops the test before the handler is dereferenced if it is
    // missing.
    ASSERT_NE(rig.editor->getPatchInfoHandler(), nullptr);
    EXPECT_FALSE(rig.editor->getPatchInfoHandler()->isOpen());
    rig.click(element::OPTIONINFO);
    EXPECT_TRUE(rig.editor->getPatchInfoHandler()->isOpen());
}

TEST(OptionButtons, PanicStopsTheSequencerAndSilences) {
    PanelRig rig;
    rig.click(element::B_RUNSTOP);
    // Forty blocks are rendered with the sequencer running, before the run state is confirmed as
    // 1.
    rig.renderPeak(40);
    ASSERT_EQ(rig.engine->getRunStop(), 1);
    rig.click(element::OPTIONPANIC);
    EXPECT_EQ(rig.engine->getRunStop(), 0);
    // Two blocks are rendered and their peak discarded. The default eight-block peak that follows
    // must then stay below 1e-4.
    rig.renderPeak(2);
    EXPECT_LT(rig.renderPeak(), 1e-4f);
}

}  // namespace
