/*
 * Drives stock controls through a MouseRig frame, the way a window would deliver mouse, wheel and
 * key events, and checks what comes out. The checks cover the begin, value and end calls recorded
 * by RecordingListener and RecordingEditor, how pointer positions map to values, clamping, which
 * view takes a press and keeps it, hover order, hit testing and keyboard text editing. Every test
 * builds its own rig, so the logs start empty.
 */
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "platform/gui/CAnimKnob.h"
#include "platform/gui/CKickButton.h"
#include "platform/gui/COnOffButton.h"
#include "platform/gui/CSlider.h"
#include "platform/gui/CSwitch.h"
#include "platform/gui/CTextButton.h"
#include "platform/gui/CTextEdit.h"

using namespace VSTGUI;
using namespace guitest;

using Rig = MouseRig;

TEST(MouseProtocol, LinearKnobDragReportsEditsToListenerAndEditor) {
    Rig rig;
    // The knob is expected to read its drag mode from the editor's getKnobMode, so setting it here
    // selects linear dragging.
    rig.editor.knobMode = CKnob::kLinearMode;
    auto* knob = rig.add(new CKnob(CRect(10, 10, 50, 50), &rig.listener, 7, nullptr, nullptr));
    knob->setValue(0.5f);
    EXPECT_EQ(rig.down(30, 30), kMouseEventHandled);
    rig.move(30, 10);   // 20 px up: +0.1 of the range over 200 px
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-5);
    rig.move(30, 10, kLButton | kShift);   // fine: the same distance counts less
    // The shifted move is still 20 px from the press and is measured from the starting value 0.5,
    // at 1/1.5 of the normal rate, so the value drops from 0.6 to about 0.567.
    EXPECT_NEAR(knob->getValue(), 0.5f + 0.1f / 1.5f, 1e-5);
    rig.move(30, -500);   // clamped at the top of the range
    EXPECT_EQ(knob->getValue(), 1.0f);
    rig.up(30, -500);
    EXPECT_EQ(rig.listener.log.front(), "begin 7");
    EXPECT_EQ(rig.listener.log.back(), "end 7");
    // Each of the three moves changed the value (0.6, about 0.567, then 1.0), and the release adds
    // no value call.
    EXPECT_EQ(rig.listener.count("value 7"), 3);
    // The editor hears only the edit brackets, with the tag as its index, and never the values.
    EXPECT_EQ(rig.editor.log, (std::vector<std::string>{"begin 7", "end 7"}));
    // After the release, moves no longer reach the knob.
    rig.move(30, 100);
    EXPECT_EQ(knob->getValue(), 1.0f);
}

TEST(MouseProtocol, CircularKnobFollowsAngle) {
    Rig rig;
    auto* knob = rig.add(new CKnob(CRect(0, 0, 100, 100), &rig.listener, 3, nullptr, nullptr));
    // Default scale: 135 degrees (down-left) is 0, clockwise 270 degrees to 45 (down-right) is 1.
    rig.down(50, 0);   // straight up: the middle of the scale
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-5);
    rig.move(0, 50);   // left: a third of the way
    // Left is 45 degrees clockwise from the down-left start, and 45 / 270 = 1/6.
    EXPECT_NEAR(knob->getValue(), 1.0f / 6.0f, 1e-5);
    rig.move(50, 100);   // straight down: the dead zone snaps to the nearer end
    rig.up(50, 100);
    // Either end of the scale is accepted, because the test does not fix which end the dead zone
    // picks.
    EXPECT_TRUE(knob->getValue() == 0.0f || knob->getValue() == 1.0f);
}

TEST(MouseProtocol, DefaultValueModifierSetsDefault) {
    Rig rig;
    auto* knob = rig.add(new CKnob(CRect(0, 0, 40, 40), &rig.listener, 4, nullptr, nullptr));
    knob->setDefaultValue(0.25f);
    knob->setValue(0.9f);
    // With Control held, the whole edit (begin, value, end) finishes inside the press, and the
    // result code tells the frame that no moves or release are needed.
    EXPECT_EQ(rig.down(20, 20, kLButton | kControl), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(knob->getValue(), 0.25f);
    // Values are logged with three decimals, so 0.25 appears as 0.250.
    EXPECT_EQ(rig.listener.log, (std::vector<std::string>{"begin 4", "value 4=0.250", "end 4"}));
}

TEST(MouseProtocol, WheelStepsAndClamps) {
    Rig rig;
    auto* knob = rig.add(new CKnob(CRect(0, 0, 40, 40), &rig.listener, 5, nullptr, nullptr));
    knob->setValue(0.5f);
    EXPECT_TRUE(rig.frame.onWheel(CPoint(20, 20), 1.0f, 0));
    // One wheel step with no modifier adds 0.1.
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-6);
    EXPECT_TRUE(rig.frame.onWheel(CPoint(20, 20), -1.0f, kShift));
    // With Shift a step is a tenth as large: 0.6 - 0.01 = 0.59.
    EXPECT_NEAR(knob->getValue(), 0.59f, 1e-6);
    EXPECT_TRUE(rig.frame.onWheel(CPoint(20, 20), 100.0f, 0));
    EXPECT_EQ(knob->getValue(), 1.0f);
    EXPECT_FALSE(rig.frame.onWheel(CPoint(150, 150), 1.0f, 0)) << "no view under the pointer";
    // Each of the three wheel events over the knob makes one begin/end pair; the miss at (150,
    // 150) adds none.
    EXPECT_EQ(rig.listener.count("begin 5"), 3);
    EXPECT_EQ(rig.listener.count("end 5"), 3);
}

TEST(MouseProtocol, KickButtonSendsMaxThenMinOnlyWhenReleasedInside) {
    Rig rig;
    auto* kick = rig.add(new CKickButton(CRect(0, 0, 20, 20), &rig.listener, 11, nullptr));
    rig.down(5, 5);
    EXPECT_EQ(kick->getValue(), 1.0f);
    rig.up(5, 5);
    EXPECT_EQ(kick->getValue(), 0.0f);
    EXPECT_EQ(rig.listener.log, (std::vector<std::string>{"begin 11", "value 11=1.000", "value 11=0.000", "end 11"}));
    rig.listener.log.clear();
    rig.down(5, 5);
    rig.move(100, 100);   // dragged off: shown released, no second value
    rig.up(100, 100);
    EXPECT_EQ(kick->getValue(), 0.0f);
    // Only the press sent a value. When the button is released outside, it shows 0 but reports
    // nothing more.
    EXPECT_EQ(rig.listener.count("value"), 1);
}

TEST(MouseProtocol, ToggleButtonsFlipPerPress) {
    Rig rig;
    auto* onoff = rig.add(new COnOffButton(CRect(0, 0, 20, 20), &rig.listener, 1, nullptr));
    auto* check = rig.add(new CCheckBox(CRect(30, 0, 80, 20), &rig.listener, 2, "Check"));
    auto* text = rig.add(new CTextButton(CRect(90, 0, 140, 20), &rig.listener, 3, "On", CTextButton::kOnOffStyle));
    // Odd rounds are expected to turn the buttons on and even rounds to turn them off.
    for (int press = 1; press <= 3; ++press) {
        const float expect = (press % 2) ? 1.0f : 0.0f;
        rig.down(5, 5);
        rig.down(40, 5);
        rig.down(100, 5);
        rig.up(100, 5);
        EXPECT_EQ(onoff->getValue(), expect);
        EXPECT_EQ(check->getValue(), expect);
        EXPECT_EQ(text->getValue(), expect);
    }
    // Only the text button gets a release in each round, yet 9 ends are expected, so each toggle
    // is expected to finish its edit within the press.
    EXPECT_EQ(rig.listener.count("begin"), 9);
    EXPECT_EQ(rig.listener.count("end"), 9);
}

TEST(MouseProtocol, SwitchesPickPositionAndRockerSpringsBack) {
    Rig rig;
    auto* vswitch = rig.add(new CVerticalSwitch(CRect(0, 0, 10, 40), &rig.listener, 1, 4, 10, 4, nullptr));
    auto* hswitch = rig.add(new CHorizontalSwitch(CRect(20, 0, 50, 10), &rig.listener, 2, 3, 10, 3, nullptr));
    auto* rocker = rig.add(new CRockerSwitch(CRect(60, 0, 100, 10), &rig.listener, 3, 10, nullptr));
    rig.down(5, 25);   // third of four positions
    // With 10 px per position, y = 25 gives index 2, and 2 / (4 - 1) = 2/3.
    EXPECT_NEAR(vswitch->getValue(), 2.0f / 3.0f, 1e-6);
    rig.move(5, 39);
    // y = 39 is index 3, the last one; y = -10 then clamps to index 0.
    EXPECT_EQ(vswitch->getValue(), 1.0f);
    rig.move(5, -10);
    EXPECT_EQ(vswitch->getValue(), 0.0f);
    rig.up(5, -10);
    rig.down(45, 5);
    rig.up(45, 5);
    // Frame x 45 is local x 25 in a switch starting at 20, so it is index 2 of 3, and 2 / 2 = 1.
    EXPECT_EQ(hswitch->getValue(), 1.0f);
    rig.down(65, 5);
    // Local x 5 lies in the rocker's left half, which reads -1; the release springs it back to 0,
    // so two values are sent.
    EXPECT_EQ(rocker->getValue(), -1.0f);
    rig.up(65, 5);
    EXPECT_EQ(rocker->getValue(), 0.0f);
    EXPECT_EQ(rig.listener.count("value 3"), 2);
}

TEST(MouseProtocol, SliderJumpsAndDrags) {
    Rig rig;
    // Track 0..100 px, 0-width handle (drawn, no bitmap: 8 px), horizontal from the left.
    auto* slider = rig.add(new CHorizontalSlider(CRect(0, 0, 108, 10), &rig.listener, 6, 0, 100, nullptr, nullptr));
    rig.down(54, 5);   // handle middle jumps here: leading edge at 50
    EXPECT_NEAR(slider->getValue(), 0.5f, 1e-6);
    rig.move(79, 5);
    // 79 - 4 = 75 px of a 100 px track, so the value is 0.75.
    EXPECT_NEAR(slider->getValue(), 0.75f, 1e-6);
    rig.move(500, 5);
    EXPECT_EQ(slider->getValue(), 1.0f);
    rig.up(500, 5);
    auto* vslider = rig.add(new CVerticalSlider(CRect(150, 0, 160, 108), &rig.listener, 8, 0, 100, nullptr, nullptr));
    rig.down(155, 4);   // bottom-based: the top is the maximum
    // The handle centred at y 4 puts its top edge at 0, the top of the track, which is the
    // maximum.
    EXPECT_EQ(vslider->getValue(), 1.0f);
    rig.up(155, 4);
}

TEST(MouseProtocol, DisabledViewsPassThroughAndHandledPressCaptures) {
    Rig rig;
    auto* below = rig.add(new COnOffButton(CRect(0, 0, 50, 50), &rig.listener, 1, nullptr));
    // Added after the button, so the knob is on top and gets the first chance at presses.
    auto* above = rig.add(new CKnob(CRect(0, 0, 50, 50), &rig.listener, 2, nullptr, nullptr));
    above->setMouseEnabled(false);
    rig.down(25, 25);
    EXPECT_EQ(below->getValue(), 1.0f) << "the disabled top view lets the press through";
    EXPECT_EQ(rig.listener.count("begin 2"), 0);
    above->setMouseEnabled(true);
    rig.down(25, 5);
    rig.move(500, 500);   // far outside: the knob still gets the moves
    rig.up(500, 500);
    EXPECT_EQ(rig.listener.count("end 2"), 1);
    // The button keeps its value of 1 because the knob, now enabled again, took this press.
    EXPECT_EQ(below->getValue(), 1.0f) << "the topmost view took the press";
    above->setVisible(false);
    rig.down(25, 25);
    EXPECT_EQ(below->getValue(), 0.0f) << "hidden views take no mouse";
    // A press over no view is reported as not handled.
    EXPECT_EQ(rig.down(150, 150), kMouseEventNotHandled);
}

TEST(MouseProtocol, HoverEnterAndExit) {
    struct Hover : CView {
        std::vector<std::string>* log;
        const char* name;
        Hover(const CRect& r, std::vector<std::string>* l, const char* n) : CView(r), log(l), name(n) {}
        CMouseEventResult onMouseEntered(CPoint&, const CButtonState&) override {
            log->push_back(std::string("enter ") + name);
            return kMouseEventHandled;
        }
        CMouseEventResult onMouseExited(CPoint&, const CButtonState&) override {
            log->push_back(std::string("exit ") + name);
            return kMouseEventHandled;
        }
    };
    Rig rig;
    std::vector<std::string> log;
    rig.add(new Hover(CRect(0, 0, 10, 10), &log, "a"));
    rig.add(new Hover(CRect(20, 0, 30, 10), &log, "b"));
    rig.move(5, 5, 0);
    rig.move(6, 6, 0);
    rig.move(25, 5, 0);
    rig.move(100, 100, 0);
    // The second move inside a adds nothing; moving to b logs the exit from a before the enter
    // into b.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b"}));
}

TEST(MouseProtocol, NestedContainerTranslatesCoordinates) {
    Rig rig;
    auto* box = rig.add(new CViewContainer(CRect(100, 100, 200, 200)));
    auto* button = new COnOffButton(CRect(10, 10, 20, 20), &rig.listener, 9, nullptr);
    box->addView(button);
    rig.down(15, 15);
    EXPECT_EQ(button->getValue(), 0.0f);
    // The button's rect is given in the box's coordinates, so in frame coordinates it covers
    // 110..120; (15, 15) misses it and (115, 115) hits it.
    rig.down(115, 115);
    EXPECT_EQ(button->getValue(), 1.0f);
    CPoint p(0, 0);
    // The box's origin is added, so the container-space point (0, 0) becomes (100, 100) in the
    // frame.
    button->localToFrame(p);
    EXPECT_EQ(p, CPoint(100, 100));
}

TEST(MouseProtocol, TextEditTakesKeysAndCommitsOnReturn) {
    Rig rig;
    auto* edit = rig.add(new CTextEdit(CRect(0, 0, 100, 20), &rig.listener, 12, "ab"));
    rig.down(5, 5);
    EXPECT_TRUE(edit->isEditingText());
    VstKeyCode k;
    k.character = 'c';
    // A return of 1 means the focused edit took the key; the text becomes "abc".
    EXPECT_EQ(rig.frame.onKeyDown(k), 1);
    k = VstKeyCode{};
    k.virt = CTextEdit::kVKeyBack;
    rig.frame.onKeyDown(k);
    // Two backspaces remove "c" and "b", leaving "a", so the typed Z gives "aZ".
    rig.frame.onKeyDown(k);
    k = VstKeyCode{};
    k.character = 'Z';
    rig.frame.onKeyDown(k);
    k = VstKeyCode{};
    k.virt = CTextEdit::kVKeyReturn;
    rig.frame.onKeyDown(k);
    EXPECT_STREQ(edit->getText(), "aZ");
    EXPECT_FALSE(edit->isEditingText());
    // Return commits the text with one value call and ends editing.
    EXPECT_EQ(rig.listener.count("value 12"), 1);
    // Escape restores the text from before the edit.
    rig.down(5, 5);
    k = VstKeyCode{};
    k.character = 'x';
    rig.frame.onKeyDown(k);
    k = VstKeyCode{};
    k.virt = CTextEdit::kVKeyEscape;
    rig.frame.onKeyDown(k);
    EXPECT_STREQ(edit->getText(), "aZ");
    // Escape has also dropped focus, so the next key goes untaken and the call returns -1.
    EXPECT_EQ(rig.frame.onKeyDown(k), -1) << "no focus: keys are not taken";
}

TEST(MouseProtocol, HitTestFollowsTheMouseableArea) {
    CView view(CRect(10, 10, 20, 20));
    EXPECT_TRUE(view.hitTest(CPoint(10, 10)));
    EXPECT_TRUE(view.hitTest(CPoint(19.5, 19.5), kRButton));
    // The right and bottom edges are outside the rect: x 20 misses, while 10 and 19.5 hit.
    EXPECT_FALSE(view.hitTest(CPoint(20, 15)));
    view.setMouseableArea(CRect(0, 0, 0, 0));
    EXPECT_FALSE(view.hitTest(CPoint(10, 10))) << "an empty area is hit nowhere";
}
