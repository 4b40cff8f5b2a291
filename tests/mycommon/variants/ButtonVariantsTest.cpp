/*
 * Checks several control variants built on the toolkit's buttons, knobs and digit displays: which
 * clicks they take, what they report, which strip frame they draw, and how drops and hover change
 * them. MouseRig drives each control through its frame and logs listener calls as "begin N",
 * "value N=x" and "end N", so most tests compare that log, or counts from it, with the expected
 * edits. Strips come from solidStrip, with one solid colour per frame, so a single Snapshot pixel
 * shows which frame was drawn.
 */
#include <gtest/gtest.h>

#include "mycommon/variants/CKickButtonWithDrop.h"
#include "mycommon/variants/CMyAnimKnobX.h"
#include "mycommon/variants/CMyButton.h"
#include "mycommon/variants/CMyKnobX.h"
#include "mycommon/variants/CMyOnOffButton.h"
#include "mycommon/variants/CMyScrollDigits.h"
#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

using Log = std::vector<std::string>;

TEST(MyOnOffButton, AnyButtonFlipsAsOneEdit) {
    MouseRig rig;
    auto* button = rig.add(new CMyOnOffButton(CRect(0, 0, 20, 20), &rig.listener, 1, nullptr));
    struct Press {
        int buttons;
        float after;
    };
    // Any mouse button toggles between 0 and 1. Each press is a complete edit that wants no move
    // or up events.
    for (const Press& p : {Press{kLButton, 1}, Press{kRButton, 0}, Press{kMButton, 1}}) {
        EXPECT_EQ(rig.down(5, 5, p.buttons), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        EXPECT_EQ(button->getValue(), p.after);
    }
    button->setValue(0.5f);
    rig.down(5, 5);
    EXPECT_EQ(button->getValue(), 1.0f) << "any value but the maximum goes to the maximum";
    // Four presses, each giving one begin, one value and one end.
    EXPECT_EQ(rig.listener.count("begin 1"), 4);
    EXPECT_EQ(rig.listener.count("value 1"), 4);
    EXPECT_EQ(rig.listener.count("end 1"), 4);
    CPoint p(0, 0);
    // mouse hands back the button state it was given, here the right button with Shift.
    EXPECT_EQ(button->mouse(nullptr, p, kRButton | kShift), kRButton | kShift);
    EXPECT_TRUE(button->isTypeOf("CMyOnOffButton"));
    EXPECT_TRUE(button->isTypeOf("COnOffButton"));
}

TEST(KickButtonWithDrop, DropsGoToTheDropListener) {
    // Records what it is handed and returns answer, so the test can check both the arguments and a
    // refusal.
    struct Taker : CDropListener {
        bool answer = true;
        CControl* control = nullptr;
        std::string data;
        CPoint where;
        bool onControlDrop(CControl* c, CDragContainer* drag, const CPoint& p) override {
            control = c;
            // The first item's data, which is the file path added below.
            data = drag->getData(0);
            where = p;
            return answer;
        }
    };
    MouseRig rig;
    Taker taker;
    auto* box = rig.add(new CViewContainer(CRect(100, 100, 200, 200)));
    // with has a drop listener and without has none. Both sit in a container at (100, 100), so
    // their rects are relative to it.
    auto* with = new CKickButtonWithDrop(CRect(10, 10, 30, 30), &rig.listener, &taker, 1, 20, nullptr);
    auto* without = new CKickButtonWithDrop(CRect(40, 10, 60, 30), &rig.listener, nullptr, 2, 20, nullptr);
    box->addView(with);
    box->addView(without);
    auto* drag = new CDragContainer;
    drag->addItem(CDragContainer::kFile, "/tmp/some.tarv");

    // (115, 120) is (15, 20) inside the container, which falls within with's rect.
    EXPECT_TRUE(rig.frame.onDrop(drag, CPoint(115, 120)));
    EXPECT_EQ(taker.control, with);
    EXPECT_EQ(taker.data, "/tmp/some.tarv");
    EXPECT_EQ(taker.where, CPoint(15, 20)) << "in the button's parent's coordinates";
    taker.answer = false;
    EXPECT_FALSE(rig.frame.onDrop(drag, CPoint(115, 120))) << "the listener may refuse";
    EXPECT_FALSE(rig.frame.onDrop(drag, CPoint(145, 120))) << "no drop listener: refused";
    // (5, 5) lies outside the container.
    EXPECT_FALSE(rig.frame.onDrop(drag, CPoint(5, 5))) << "nothing there";

    // A copy hands its drops to the same listener; passing over changes nothing.
    taker.answer = true;
    taker.control = nullptr;
    CKickButtonWithDrop* copy = with->newCopy();
    EXPECT_TRUE(copy->onDrop(drag, CPoint(0, 0)));
    EXPECT_EQ(taker.control, copy);
    copy->onDragEnter(drag, CPoint(0, 0));
    copy->onDragMove(drag, CPoint(1, 1));
    copy->onDragLeave(drag, CPoint(2, 2));
    EXPECT_EQ(copy->getValue(), 0.0f);
    copy->forget();
    drag->forget();
    // Still an ordinary momentary button.
    rig.down(115, 115);
    rig.up(115, 115);
    // A press and release send 1 and then 0 inside one edit.
    EXPECT_EQ(rig.listener.log, (Log{"begin 1", "value 1=1.000", "value 1=0.000", "end 1"}));
}

TEST(MyButton, StateAndPressPickTheFramePair) {
    // Six frames: for state s, frame 2s is the released look and frame 2s + 1 the pressed one.
    // State 2 with value 1 therefore shows frame 5, 0x000060.
    std::vector<std::uint32_t> colours{0x000010, 0x000020, 0x000030, 0x000040, 0x000050, 0x000060};
    struct Case {
        int state;
        float value;
        std::uint32_t colour;
    };
    for (const Case& c : {Case{0, 0, 0x000010}, Case{0, 1, 0x000020}, Case{1, 0, 0x000030}, Case{2, 1, 0x000060}}) {
        // Each case builds its own frame and button, so nothing carries over between cases.
        CFrame frame(CRect(0, 0, 20, 20));
        CBitmap* strip = solidStrip(colours, 10, 10);
        auto* button = new CMyButton(CRect(0, 0, 10, 10), nullptr, 1, 10, strip);
        strip->forget();
        frame.addView(button);
        button->setState(c.state);
        button->setValue(c.value);
        EXPECT_EQ(button->getState(), c.state);
        EXPECT_EQ(Snapshot(&frame).rgb(5, 5), c.colour) << c.state << " " << c.value;
    }
}

TEST(MyButton, ReportsPressAndReleaseOnlyAndCountsEdgesAsInside) {
    MouseRig rig;
    auto* button = rig.add(new CMyButton(CRect(0, 0, 20, 20), &rig.listener, 7, 20, nullptr));
    rig.down(5, 5);
    EXPECT_EQ(button->getValue(), 1.0f);
    rig.move(20, 20);   // the right and bottom edges are still on the button
    EXPECT_EQ(button->getValue(), 1.0f);
    // One pixel past the right edge counts as outside, and the button lets go.
    rig.move(21, 20);
    EXPECT_EQ(button->getValue(), 0.0f);
    rig.move(60, 60);
    rig.up(60, 60);
    // Leaving the button reports 0 once. The later moves and the release add only the end.
    EXPECT_EQ(rig.listener.log, (Log{"begin 7", "value 7=1.000", "value 7=0.000", "end 7"}));
    EXPECT_EQ(rig.down(5, 5, kRButton), kMouseEventNotHandled);

    // Setting the state it has asks for no redraw; another state does.
    CDrawContext* ctx = CDrawContext::createOffscreen(200, 200);
    rig.frame.render(ctx);
    ctx->forget();
    button->setState(0);
    EXPECT_TRUE(rig.frame.getInvalidRects().empty());
    button->setState(3);
    EXPECT_FALSE(rig.frame.getInvalidRects().empty());
}

TEST(MyKnobX, HandleLightsWhilePointedAtOrHeld) {
    MouseRig rig;
    CBitmap* normal = solidStrip({0x111111}, 4, 4);
    CBitmap* hover = solidStrip({0xEEEEEE}, 4, 4);
    auto* knob = rig.add(new CMyKnobX(CRect(0, 0, 40, 40), &rig.listener, 2, nullptr, normal, hover));
    EXPECT_EQ(knob->getHandleBitmap(), normal);
    // A move with no button held is hovering.
    rig.move(20, 20, 0);
    EXPECT_EQ(knob->getHandleBitmap(), hover);
    rig.move(100, 100, 0);
    EXPECT_EQ(knob->getHandleBitmap(), normal);
    rig.down(20, 20);
    EXPECT_EQ(knob->getHandleBitmap(), hover);
    rig.up(40, 40);   // released on the edge: still over the knob
    EXPECT_EQ(knob->getHandleBitmap(), hover);
    rig.move(100, 100, 0);
    EXPECT_EQ(knob->getHandleBitmap(), normal) << "leaving puts the normal handle back";
    rig.down(20, 20);
    rig.move(100, 100);
    rig.up(100, 100);
    EXPECT_EQ(knob->getHandleBitmap(), normal) << "released away from the knob";
    // Both drags end with an end edit, whether the button is released on the knob or off it.
    EXPECT_EQ(rig.listener.count("end 2"), 2);
    // The knob's own references go with it.
    rig.frame.removeView(knob);
    EXPECT_EQ(normal->getNbReference(), 1);
    EXPECT_EQ(hover->getNbReference(), 1);
    normal->forget();
    hover->forget();
    CMyKnobX bare(CRect(0, 0, 10, 10), nullptr, 1, nullptr, nullptr, nullptr);
    CPoint p(5, 5);
    bare.onMouseEntered(p, 0);
    EXPECT_EQ(bare.getHandleBitmap(), nullptr) << "missing handles are allowed";
}

TEST(MyAnimKnobX, DrawsAndDragsAsTheToolkitFilmStripKnob) {
    MouseRig rig;
    rig.editor.knobMode = CKnob::kLinearMode;
    CBitmap* strip = solidStrip({0x100000, 0x200000, 0x300000}, 10, 10);
    auto* knob = rig.add(new CMyAnimKnobX(CRect(0, 0, 10, 10), &rig.listener, 3, 3, 10, strip));
    strip->forget();
    rig.down(5, 5);
    rig.move(5, -95);   // 100 px up: half the range
    rig.up(5, -95);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-6);
    // Value 0.5 over three frames draws the middle one.
    EXPECT_EQ(Snapshot(&rig.frame).rgb(5, 5), 0x200000u);
    // The single move gives a single value report.
    EXPECT_EQ(rig.listener.count("value 3"), 1);
}

TEST(MyScrollDigits, DraggingUpRaisesHalfAUnitPerPixel) {
    MouseRig rig;
    int xs[3] = {0, 5, 10}, ys[3] = {0, 0, 0};
    auto* digits = rig.add(new CMyScrollDigits(CRect(0, 0, 15, 10), &rig.listener, 8, 100, 3, xs, ys, 5, 10, nullptr));
    rig.down(5, 5);
    rig.up(5, 5);
    EXPECT_EQ(rig.listener.log, (Log{"begin 8", "end 8"})) << "a click changes nothing";
    rig.listener.log.clear();
    rig.down(5, 5);
    // This move is 4 px above the press, so it adds 2 to the starting 100 and reports 102.
    rig.move(5, 1);
    rig.move(5, -5);   // measured from the press: 10 px up
    // 10 px at half a unit each lifts 100 to 105.
    EXPECT_EQ(digits->getValue(), 105.0f);
    // A repeated position sends no new value.
    rig.move(5, -5);
    // 5000 px down would take the value far below zero; it stops at 0.
    rig.move(5, 5000);
    EXPECT_EQ(digits->getValue(), 0.0f) << "kept within the digits";
    rig.up(5, 5000);
    EXPECT_EQ(rig.listener.log, (Log{"begin 8", "value 8=102.000", "value 8=105.000", "value 8=0.000", "end 8"}));
    // Only the left button alone drags; a disabled display ignores the mouse.
    EXPECT_EQ(rig.down(5, 5, kLButton | kRButton), kMouseEventNotHandled);
    EXPECT_EQ(rig.down(5, 5, kLButton | kShift), kMouseEventHandled);
    rig.up(5, 5);
    // Once disabled, even direct calls are refused.
    digits->setMouseEnabled(false);
    CPoint p(5, 5);
    EXPECT_EQ(digits->onMouseDown(p, kLButton), kMouseEventNotHandled);
    EXPECT_EQ(digits->onMouseMoved(p, kLButton), kMouseEventNotHandled);
}
