#include "mycommon/controls/CMyKnob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// A knob on a 33-frame strip, so every step of the easing shows its own frame.
struct KnobRig : ::testing::Test {
    static constexpr int kFrames = 33;
    static constexpr int kSide = 4;
    MouseRig rig;
    std::vector<std::uint32_t> colours = distinctColours(kFrames);
    CMyKnob* knob = nullptr;

    void SetUp() override {
        CBitmap* strip = solidStrip(colours, kSide, kSide);
        knob = rig.add(new CMyKnob(CRect(50, 50, 50 + kSide, 50 + kSide), &rig.listener, 7, kFrames, kSide, strip,
                                   CPoint(0, 0)));
        strip->forget();
    }
    void TearDown() override { CMyKnob::setAnimation(false); }

    // The frame the next redraw shows.
    int shownFrame() {
        Snapshot shot(&rig.frame);
        const std::uint32_t c = shot.rgb(51, 51);
        for (int i = 0; i < kFrames; ++i)
            if (colours[static_cast<size_t>(i)] == c) return i;
        return -1;
    }
};

// Frame k of 33 shows values from k/32.
int frameOf(double v) { return static_cast<int>(std::floor(v * 32 + 1e-9)); }

}  // namespace

TEST_F(KnobRig, EasedRedrawHalvesTheGapUntilItIsSmall) {
    EXPECT_EQ(shownFrame(), 0);
    CMyKnob::setAnimation(true);
    knob->setValue(1.0f);
    std::vector<int> frames;
    for (int i = 0; i < 7; ++i) frames.push_back(shownFrame());
    // 0.5, 0.75, 0.875, 0.9375, 0.96875, then the value itself.
    EXPECT_EQ(frames, (std::vector<int>{frameOf(0.5), frameOf(0.75), frameOf(0.875), frameOf(0.9375),
                                        frameOf(0.96875), 32, 32}));
    // Back down, and the flag off jumps straight to the value.
    knob->setValue(0.0f);
    EXPECT_EQ(shownFrame(), frameOf(0.5));
    CMyKnob::setAnimation(false);
    EXPECT_EQ(shownFrame(), 0);
}

TEST_F(KnobRig, EasingRecoversFromAValueThatIsNoNumber) {
    CMyKnob::setAnimation(true);
    knob->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(shownFrame(), 0);
    knob->setValue(1.0f);
    EXPECT_EQ(shownFrame(), 32) << "the next real value is shown at once";
    knob->setValue(0.0f);
    EXPECT_EQ(shownFrame(), frameOf(0.5)) << "and easing goes on from there";
}

TEST_F(KnobRig, LinearDragWithShiftPressedAndReleasedMidway) {
    rig.editor.knobMode = CKnob::kLinearMode;
    knob->setValue(0.5f);
    EXPECT_EQ(rig.down(52, 52), kMouseEventHandled);
    rig.move(52, 32);                    // 20 up: +0.1
    rig.move(62, 32);                    // 10 right: +0.05
    rig.move(62, 22, kLButton | kShift); // Shift from here: this step still at full speed
    rig.move(62, -8, kLButton | kShift); // 30 up at 300 px per range: +0.1
    rig.move(62, -18);                   // Shift released: this step still fine, 10 up: +1/30
    rig.move(62, -28);                   // full speed again: 10 up: +0.05
    rig.move(62, -500);                  // clamped at the top
    rig.move(62, -600);                  // nothing left to change: not reported
    rig.up(62, -600);
    EXPECT_EQ(rig.listener.log, (std::vector<std::string>{"begin 7", "value 7=0.600", "value 7=0.650", "value 7=0.700",
                                                          "value 7=0.800", "value 7=0.833", "value 7=0.883",
                                                          "value 7=1.000", "end 7"}));
    EXPECT_EQ(rig.editor.log, (std::vector<std::string>{"begin 7", "end 7"}));
    rig.move(62, 200);
    EXPECT_EQ(knob->getValue(), 1.0f) << "after the release moves do not turn the knob";
}

TEST_F(KnobRig, LinearRangeIsTwoHundredPixelsAndThreeHundredWithShiftEveryTime) {
    rig.editor.knobMode = CKnob::kLinearMode;
    struct Case {
        int buttons;
        double up, right;
        float expect;
    };
    const Case cases[] = {
        {kLButton, 200, 0, 1.0f},         {kLButton, 100, 100, 1.0f}, {kLButton, 199, 0, 0.995f},
        {kLButton, 0, 50, 0.25f},         {kLButton | kShift, 150, 0, 0.5f},
        {kLButton | kShift, 150, 0, 0.5f},   // a second Shift drag at the same speed
        {kLButton | kShift, 300, 0, 1.0f},
    };
    for (const Case& c : cases) {
        knob->setValue(0.0f);
        rig.down(52, 52, c.buttons);
        rig.move(52 + c.right, 52 - c.up, c.buttons);
        rig.up(52 + c.right, 52 - c.up, c.buttons);
        EXPECT_NEAR(knob->getValue(), c.expect, 1e-5) << c.up << " up, " << c.right << " right, buttons " << c.buttons;
    }
}

TEST(CMyKnobDrag, CircularDragFollowsTheAngleAndStopsAtTheEndsOfTheScale) {
    MouseRig rig;
    auto* knob = rig.add(new CMyKnob(CRect(0, 0, 100, 100), &rig.listener, 3, 1, 100, nullptr, CPoint(0, 0)));
    knob->setValue(0.2f);
    rig.down(50, 0);   // the press itself does not jump
    EXPECT_EQ(knob->getValue(), 0.2f);
    struct Step {
        double x, y;
        float expect;
    };
    // The scale runs clockwise from down-left (0) over the top (0.5) to down-right (1).
    const Step steps[] = {
        {0, 50, 1.0f / 6},    // left
        {50, 0, 0.5f},        // top
        {100, 50, 5.0f / 6},  // right
        {60, 100, 1.0f},      // into the gap near the top end
        {40, 100, 1.0f},      // across the gap: stays at the top end
        {0, 90, 1.0f},        // near the bottom end: still held at the top
        {100, 50, 5.0f / 6},  // back on the scale near where it was
    };
    for (const Step& s : steps) {
        rig.move(s.x, s.y);
        EXPECT_NEAR(knob->getValue(), s.expect, 1e-5) << s.x << ", " << s.y;
    }
    rig.up(100, 50);
    EXPECT_EQ(rig.listener.count("value 3"), 5) << "the held end is not reported again";
    EXPECT_EQ(rig.listener.log.back(), "end 3");
}

TEST(CMyKnobDrag, AltSwapsTheFramesKnobMode) {
    struct Case {
        int knobMode;
        int buttons;
        bool linear;
    };
    const Case cases[] = {
        {CKnob::kLinearMode, kLButton, true},
        {CKnob::kLinearMode, kLButton | kAlt, false},
        {CKnob::kCircularMode, kLButton, false},
        {CKnob::kCircularMode, kLButton | kAlt, true},
    };
    for (const Case& c : cases) {
        MouseRig rig;
        rig.editor.knobMode = c.knobMode;
        auto* knob = rig.add(new CMyKnob(CRect(0, 0, 100, 100), &rig.listener, 1, 1, 100, nullptr, CPoint(0, 0)));
        knob->setValue(0.5f);
        rig.down(50, 10, c.buttons);
        rig.move(50, 0, c.buttons);   // 10 up: linear +0.05; circular stays at the top, 0.5
        rig.up(50, 0, c.buttons);
        EXPECT_NEAR(knob->getValue(), c.linear ? 0.55f : 0.5f, 1e-5) << c.knobMode << " " << c.buttons;
    }
}

TEST(CMyKnobDrag, DefaultValueClickSetsTheDefaultAndStartsNoDrag) {
    MouseRig rig;
    rig.editor.knobMode = CKnob::kLinearMode;
    auto* knob = rig.add(new CMyKnob(CRect(0, 0, 40, 40), &rig.listener, 4, 1, 40, nullptr, CPoint(0, 0)));
    knob->setDefaultValue(0.25f);
    knob->setValue(0.9f);
    EXPECT_EQ(rig.down(20, 20, kLButton | CControl::kDefaultValueModifier),
              kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    rig.move(20, 0);
    rig.up(20, 0);
    EXPECT_EQ(knob->getValue(), 0.25f);
    EXPECT_EQ(rig.listener.log, (std::vector<std::string>{"begin 4", "value 4=0.250", "end 4"}));
    EXPECT_EQ(rig.editor.log, (std::vector<std::string>{"begin 4", "end 4"}));
    EXPECT_FALSE(knob->isEditing());
}

TEST(CMyKnobDrag, OtherButtonsAndStrayMovesDoNothing) {
    MouseRig rig;
    rig.editor.knobMode = CKnob::kLinearMode;
    auto* knob = rig.add(new CMyKnob(CRect(0, 0, 40, 40), &rig.listener, 4, 1, 40, nullptr, CPoint(0, 0)));
    knob->setValue(0.5f);
    EXPECT_EQ(rig.down(20, 20, kRButton), kMouseEventNotHandled);
    rig.move(20, 0, kLButton);   // the left button held over the knob, pressed elsewhere
    EXPECT_EQ(knob->getValue(), 0.5f);
    EXPECT_TRUE(rig.listener.log.empty());
}

TEST_F(KnobRig, StickSettingsAreKeptAndChangeNothingShownOrReported) {
    knob->setValue(0.5f);
    const int before = shownFrame();
    knob->setStickValue(0.9f);
    knob->setStickToValue(true);
    EXPECT_EQ(knob->getStickValue(), 0.9f);
    EXPECT_TRUE(knob->getStickToValue());
    EXPECT_FALSE(knob->isDirty());
    EXPECT_EQ(shownFrame(), before);
    EXPECT_TRUE(rig.listener.log.empty());
}

TEST_F(KnobRig, CopyIsAFilmStripKnobWithTheSameSettings) {
    knob->setValue(0.5f);
    knob->setStickValue(0.1f);
    CMyKnob* copy = knob->newCopy();
    EXPECT_TRUE(copy->isTypeOf("CMyKnob"));
    EXPECT_TRUE(copy->isTypeOf("CKnob"));
    EXPECT_EQ(copy->getStickValue(), 0.1f);
    rig.frame.removeView(knob);
    rig.add(copy);
    EXPECT_EQ(shownFrame(), 16);
}
