// What the idle call does over time, on the editor's own clock: the MIDI
// light's 75 ms, the floating display's 500 ms, the end of the knobs'
// glide, held rockers, the activity lights, the keyboard-light intro, the
// socket names under the pointer and the cords that swing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "PanelRig.h"
#include "mycommon/controls/CMyKnob.h"
#include "mycommon/patchbay/CFloatingDisplay.h"
#include "tarvon2/editor/settings/GuiConfigFile.h"
#include "tarvon2/pattern/TarvonPattern.h"

namespace {

using paneltest::PanelOptions;
using paneltest::PanelRig;
using VSTGUI::CControl;
using VSTGUI::CPoint;

// Past the intro and the first activity step, so each test starts quiet.
void settle(PanelRig& rig) {
    // Twenty-five calls of 60 ms move the editor clock on by 1500 ms.
    for (int i = 0; i < 25; ++i) rig.idleAfter(60);
}

TEST(Idle, TheMidiLightGoesOutAfter75Milliseconds) {
    PanelRig rig;
    settle(rig);
    CControl* led = rig.element(element::MIDILED);
    ASSERT_NE(led, nullptr);
    rig.sendMidi(0x90, 48, 100);
    rig.render();   // the engine handles it and raises its activity flag
    EXPECT_FLOAT_EQ(led->getValue(), 1.0f);
    // At 70 ms the light is still on and by 80 ms it is out, which brackets the 75 ms.
    rig.idleAfter(70);
    EXPECT_FLOAT_EQ(led->getValue(), 1.0f);
    rig.idleAfter(10);
    EXPECT_FLOAT_EQ(led->getValue(), 0.0f);
}

TEST(Idle, TheFloatingDisplayClosesHalfASecondAfterItsLastChange) {
    PanelRig rig;
    settle(rig);
    const CPoint at = rig.centre(element::RESONANCEKNOB);
    rig.drag(at, CPoint(at.x, at.y - 20));
    CFloatingDisplay* display = rig.editor->getFloatingDisplay();
    ASSERT_TRUE(display->isWindowOpened());
    // 300 ms is still inside the 500 ms wait, so the second drag comes while the display is open.
    rig.idleAfter(300);
    rig.drag(at, CPoint(at.x, at.y - 10));   // a new change restarts the wait
    rig.idleAfter(400);
    EXPECT_TRUE(display->isWindowOpened());
    // At exactly 500 ms after the second drag the display still shows. Two more milliseconds close
    // it.
    rig.idleAfter(100);
    EXPECT_TRUE(display->isWindowOpened());
    rig.idleAfter(2);
    EXPECT_FALSE(display->isWindowOpened());
}

TEST(Idle, DuringMidiLearnTheFloatingDisplayStays) {
    PanelRig rig;
    settle(rig);
    rig.click(element::OPTIONMIDILEARN);
    ASSERT_EQ(rig.engine->getMidiLearn(), 1);
    const CPoint at = rig.centre(element::RESONANCEKNOB);
    rig.drag(at, CPoint(at.x, at.y - 20));
    // With learn on, 2000 ms pass and the display stays open.
    rig.idleAfter(2000);
    CFloatingDisplay* display = rig.editor->getFloatingDisplay();
    EXPECT_TRUE(display->isWindowOpened());
    // The value line names the controller learn would replace.
    const int cc = rig.engine->LookupCC(2);
    // A negative value from LookupCC(2) leaves the line reading "Midi CC: N/A"; otherwise the line
    // holds "(#n)" for controller n.
    if (cc >= 0)
        EXPECT_NE(std::string(display->getLine(1)).find("(#" + std::to_string(cc) + ")"), std::string::npos);
    else
        EXPECT_STREQ(display->getLine(1), "Midi CC: N/A");
    // Turning learn off closes the display at once, with no idle call in between.
    rig.click(element::OPTIONMIDILEARN);
    EXPECT_FALSE(display->isWindowOpened());
}

TEST(Idle, TheKnobsStopGlidingHalfASecondAfterAProgramChange) {
    PanelRig rig;
    settle(rig);
    rig.engine->setProgram(0);   // starts the glide
    EXPECT_TRUE(CMyKnob::getAnimation());
    // At 500 ms the static animation flag is still set; it is cleared by 501.
    rig.idleAfter(500);
    EXPECT_TRUE(CMyKnob::getAnimation());
    rig.idleAfter(1);
    EXPECT_FALSE(CMyKnob::getAnimation());
}

TEST(Idle, AHeldTempoRockerRepeatsAfterAPauseAndAutomatesTheTempo) {
    PanelRig rig;
    settle(rig);
    rig.engine->setTempo(120.0);
    const VSTGUI::CRect r = rig.element(element::TEMPOROCKER)->getViewSize();
    // A point near the rocker's top edge presses its upper half, which raises the tempo.
    const CPoint upper(r.left + 5, r.top + 3);
    // take() empties the log here, so only lines produced by this press are searched afterwards.
    editortest::HostLog::get().take();
    rig.down(upper);
    EXPECT_DOUBLE_EQ(rig.engine->getTempo(), 121.0);   // the press steps at once
    rig.idleAfter(300);
    EXPECT_DOUBLE_EQ(rig.engine->getTempo(), 121.0);   // the pause
    // The first repeat arrives between 300 and 351 ms after the press.
    rig.idleAfter(51);
    EXPECT_NEAR(rig.engine->getTempo(), 122.0, 1e-3);
    rig.idleAfter(30);
    EXPECT_NEAR(rig.engine->getTempo(), 122.0, 1e-3);
    // After that repeat, 30 ms bring no step but 55 ms do.
    rig.idleAfter(25);
    EXPECT_NEAR(rig.engine->getTempo(), 123.0, 1e-3);
    rig.up(upper);
    rig.idleAfter(100);
    EXPECT_NEAR(rig.engine->getTempo(), 123.0, 1e-3);
    EXPECT_FLOAT_EQ(rig.element(element::TEMPODIGITS)->getValue(), 123.0f);
    bool automated = false;
    for (const std::string& line : editortest::HostLog::get().take())
        automated = automated || line.rfind("automate 9 0.4356", 0) == 0;   // (123 - 25) / 225
    EXPECT_TRUE(automated);
}

TEST(Idle, TempoAutomationNeverLeavesZeroToOne) {
    // Tempi outside 25..250 BPM cannot be said as the host's parameter.
    PanelRig rig;
    settle(rig);
    const VSTGUI::CRect r = rig.element(element::TEMPOROCKER)->getViewSize();
    for (double start : {249.0, 26.0}) {
        rig.engine->setTempo(start);
        // Starting at 249 presses the upper half and climbs past 250; starting at 26 presses the
        // lower half and falls below 25.
        const CPoint half = start > 100 ? CPoint(r.left + 5, r.top + 3) : CPoint(r.left + 5, r.bottom - 3);
        editortest::HostLog::get().take();
        rig.down(half);
        for (int i = 0; i < 12; ++i) rig.idleAfter(60);
        rig.up(half);
        // Twelve steps of 60 ms hold the rocker for 720 ms, long enough to carry the tempo more
        // than 5 BPM from its start.
        EXPECT_GT(std::fabs(rig.engine->getTempo() - start), 5.0);   // the tempo went on beyond the range
        for (const std::string& line : editortest::HostLog::get().take()) {
            if (line.rfind("automate 9 ", 0) != 0) continue;
            // "automate 9 " is 11 characters long, so the value is parsed from that offset.
            const float v = std::strtof(line.c_str() + 11, nullptr);
            EXPECT_GE(v, 0.0f) << line;
            EXPECT_LE(v, 1.0f) << line;
        }
    }
}

TEST(Idle, ActivityLightsFollowTheEnginesFlagsWhileNoControlIsWorked) {
    PanelRig rig;
    settle(rig);
    rig.engine->setVegTrigger(1);
    rig.engine->setGateActive(1);
    rig.idleAfter(101);
    EXPECT_FLOAT_EQ(rig.element(element::VCATRIGGERLED)->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(rig.element(element::GATEACTIVELED)->getValue(), 1.0f);
    // Reading the trigger flag clears it, so the next update sees 0 and the light at 423 goes out.
    EXPECT_EQ(rig.engine->getVegTrigger(), 0);   // read and cleared
    rig.idleAfter(101);
    EXPECT_FLOAT_EQ(rig.element(element::VCATRIGGERLED)->getValue(), 0.0f);

    // While a knob is held the lights wait.
    const CPoint at = rig.centre(element::CUTOFFKNOB);
    // A press with no release keeps the knob held, and the lights wait. The MEG trigger set during
    // the hold only shows after the release.
    rig.down(at);
    rig.engine->setMegTrigger(1);
    rig.idleAfter(150);
    EXPECT_FLOAT_EQ(rig.element(element::VCFTRIGGERLED)->getValue(), 0.0f);
    rig.up(at);
    rig.idleAfter(150);
    EXPECT_FLOAT_EQ(rig.element(element::VCFTRIGGERLED)->getValue(), 1.0f);
}

TEST(Idle, TheKeyboardLightsPlayTheirIntroAndGiveBackTheStep) {
    PanelRig rig;
    // Sets the edited step's note to 4, so once the intro is over only the fifth light, NOTELED1 +
    // 4, stays lit.
    rig.engine->getCurrentPatternPtr()->FetchNote(rig.engine->getEditNote())->setNote(4);
    auto lit = [&] {
        int n = 0;
        for (int i = 0; i < 36; ++i) n += rig.element(element::NOTELED1 + i)->getValue() > 0;
        return n;
    };
    rig.idleAfter(51);
    EXPECT_EQ(lit(), 36);   // all flash
    rig.idleAfter(51);
    EXPECT_EQ(lit(), 2);
    EXPECT_FLOAT_EQ(rig.element(element::NOTELED1 + 0)->getValue(), 1.0f);   // C and D
    EXPECT_FLOAT_EQ(rig.element(element::NOTELED1 + 2)->getValue(), 1.0f);
    // Nineteen more steps bring the total to 21 × 51 = 1071 ms, past the end of the intro.
    for (int i = 0; i < 19; ++i) rig.idleAfter(51);
    EXPECT_EQ(lit(), 1);
    EXPECT_FLOAT_EQ(rig.element(element::NOTELED1 + 4)->getValue(), 1.0f);
}

TEST(Idle, TheSocketUnderThePointerIsNamed) {
    PanelRig rig;
    settle(rig);
    const int in = rig.nthSocket(true, 0);
    // Moving the pointer to the socket's centre and letting 20 ms pass is enough to open the
    // display.
    rig.move(rig.socketCentre(in), 0);
    rig.idleAfter(20);
    CFloatingDisplay* display = rig.editor->getFloatingDisplay();
    ASSERT_TRUE(display->isWindowOpened());
    EXPECT_STREQ(display->getLine(0), "INPUT");
    EXPECT_STREQ(display->getLine(1), rig.socket(in)->getText());
    // The display sits directly under the socket: its top edge is the socket's bottom edge.
    EXPECT_EQ(display->getViewSize().top, rig.socket(in)->getViewSize().bottom);
}

TEST(Idle, CordsRestAtOnceUnlessTheyAreSetSwinging) {
    PanelRig rig;
    settle(rig);
    const int out = rig.nthSocket(false, 0), in = rig.nthSocket(true, 0);
    ASSERT_TRUE(rig.engine->MakeConnection(out, in));
    rig.editor->UpdateCables(true);
    rig.idleAfter(30);
    CPatchCord* cord = rig.shownCords().at(0);
    // Without swinging, a newly shown cord's control point sits at its rest point from the start.
    EXPECT_EQ(cord->getControlPoint(), cord->getRestPoint());

    // With swinging cords, the window's move pushes them the other way.
    GuiSettings swinging;
    // In this test swinging is turned on through the antiAliasing setting, which is written to the
    // GUI config file and read back into the editor.
    swinging.antiAliasing = 1;
    ASSERT_TRUE(WriteGuiConfig(rig.folder.c_str(), swinging));
    rig.editor->ReadGuiConfig(rig.folder.c_str());
    // A fixed seed makes the swing repeatable from run to run.
    std::srand(7);
    rig.idleAfter(30);
    const CPoint before = cord->getControlPoint();
    // The window moves 300 pixels to the right, and the cord is expected to lag more than 20
    // pixels to the left.
    rig.clock.windowX += 300;
    rig.idleAfter(30);
    EXPECT_LT(cord->getControlPoint().x, before.x - 20);
    rig.idleAfter(30);   // and from there it swings back
    EXPECT_TRUE(cord->getAnimating());
}

}  // namespace
