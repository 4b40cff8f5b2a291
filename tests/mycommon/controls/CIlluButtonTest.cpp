/*
 * Tests of CIlluButton, driven by the MouseRig and Snapshot helpers: the strip's frames are solid
 * colours, so one pixel read at the button's middle tells which frame was drawn. The fixture's
 * button (tag 9) draws released, pressed, lit and lit-pressed frames. The tests check the
 * listener's and editor's logs of begin, value and end calls, redraw requests through isDirty, and
 * how brightness moves when blending is on. Two tests build a button without a bitmap instead.
 */
#include "mycommon/controls/CIlluButton.h"

#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// One colour per frame, in strip order after the black band; shown() returns one of these.
constexpr std::uint32_t kReleased = 0xFF0000, kPressed = 0x00FF00, kLit = 0x0000FF, kLitPressed = 0xFFFF00;

struct ButtonRig : ::testing::Test {
    MouseRig rig;
    CIlluButton* button = nullptr;

    void SetUp() override {
        // Four 10-pixel frames below an unused 5-pixel band at the top of the bitmap.
        CBitmap* strip = solidStrip({0x000000, kReleased, kPressed, kLit, kLitPressed}, 10, 10);
        button = rig.add(new CIlluButton(CRect(20, 20, 30, 30), &rig.listener, 9, 10, strip, CPoint(0, 10)));
        // Drops the fixture's own reference to the strip; the button holds its own.
        strip->forget();
    }
    // Redraws the whole frame and samples the middle of the 20..30 button, so each call also
    // clears what was dirty.
    std::uint32_t shown() {
        Snapshot shot(&rig.frame);
        return shot.rgb(25, 25);
    }
};

}  // namespace

// Each crossing of the edge reports a value: 1 at the press, 0 on leaving, 1 on re-entering, 0 on
// the move out, 0 again at the release; only then does end follow.
TEST_F(ButtonRig, PressLeaveReenterAndReleaseOutside) {
    rig.down(25, 25);
    EXPECT_EQ(shown(), kPressed);
    rig.move(30, 30);   // the right and bottom edges still count as inside
    rig.move(31, 25);   // left it
    EXPECT_EQ(shown(), kReleased);
    rig.move(40, 40);   // still outside: nothing new
    rig.move(20, 20);   // back in at the top-left corner
    EXPECT_EQ(shown(), kPressed);
    rig.move(25, 19);
    rig.up(25, 19);     // released outside: the minimum all the same
    EXPECT_EQ(shown(), kReleased);
    EXPECT_EQ(rig.listener.log, (std::vector<std::string>{"begin 9", "value 9=1.000", "value 9=0.000", "value 9=1.000",
                                                          "value 9=0.000", "value 9=0.000", "end 9"}));
    EXPECT_EQ(rig.editor.log, (std::vector<std::string>{"begin 9", "end 9"}));
}

// A right press is refused, and a left-button move with no press before it starts nothing, so only
// the later left click is logged.
TEST_F(ButtonRig, PressAndReleaseInsideAndOtherButtons) {
    EXPECT_EQ(rig.down(25, 25, kRButton), kMouseEventNotHandled);
    EXPECT_TRUE(rig.listener.log.empty());
    rig.move(26, 26);   // a left-button move that began elsewhere
    EXPECT_TRUE(rig.listener.log.empty());
    rig.down(25, 25);
    rig.up(25, 25);
    EXPECT_EQ(rig.listener.log, (std::vector<std::string>{"begin 9", "value 9=1.000", "value 9=0.000", "end 9"}));
}

TEST_F(ButtonRig, LightShowsTheLitFrames) {
    button->setLighten(true);
    EXPECT_EQ(shown(), kLit);
    rig.down(25, 25);
    EXPECT_EQ(shown(), kLitPressed);
    rig.up(25, 25);
    button->setLighten(false);
    EXPECT_EQ(shown(), kReleased);
}

// Without blending, setLighten jumps straight to full brightness and marks the button dirty only
// when the lit state changes.
TEST_F(ButtonRig, SwitchingTheLightWithoutBlendAsksForARedrawOnlyOnChange) {
    shown();
    button->setLighten(true);
    EXPECT_TRUE(button->isDirty());
    shown();
    button->setBrightness(0.3f);
    shown();
    button->setLighten(true);   // already lit: full brightness, no redraw
    EXPECT_FALSE(button->isDirty());
    EXPECT_EQ(button->getBrightness(), 1.0f);
    button->setLighten(false);
    EXPECT_TRUE(button->isDirty());
    EXPECT_FALSE(button->getLighten());
}

TEST_F(ButtonRig, BlendLaysTheLitFrameOverAtTheBrightness) {
    rig.frame.setBackgroundColor(kBlackCColor);
    button->setUseBlend(true);
    EXPECT_TRUE(button->getUseBlend());
    struct Case {
        float level;
        int red, blue;
    };
    // Unlit red at 1 - level, then lit blue at level over it.
    const Case cases[] = {{0.0f, 255, 0}, {1.0f, 0, 255}, {0.5f, 64, 128}, {0.25f, 143, 64}};
    for (const Case& c : cases) {
        button->setBrightness(c.level);
        const std::uint32_t px = shown();
        EXPECT_NEAR(static_cast<int>(px >> 16), c.red, 2) << c.level;
        EXPECT_NEAR(static_cast<int>(px & 255), c.blue, 2) << c.level;
    }
}

// Each iterateLight moves the brightness three quarters of the way to its target: 0 → 0.75 →
// 0.9375, and so on. The fourth step, a change of about 0.0117, is expected to ask for no redraw.
TEST_F(ButtonRig, FadeStepsCloseThreeQuartersOfTheGap) {
    button->setUseBlend(true);
    shown();
    button->setLighten(true);
    EXPECT_FALSE(button->isDirty()) << "a blending button waits for its fade steps";
    EXPECT_EQ(button->getBrightness(), 0.0f);
    const float levels[] = {0.75f, 0.9375f, 0.984375f, 0.99609375f};
    const bool redraw[] = {true, true, true, false};
    for (int i = 0; i < 4; ++i) {
        button->setDirty(false);
        button->iterateLight();
        EXPECT_FLOAT_EQ(button->getBrightness(), levels[i]) << "step " << i + 1;
        EXPECT_EQ(button->isDirty(), redraw[i]) << "step " << i + 1;
    }
    button->setLighten(false);
    button->iterateLight();
    // Turning off makes the target 0, so one step keeps a quarter of the brightness.
    EXPECT_NEAR(button->getBrightness(), 0.99609375f * 0.25f, 1e-6);
}

TEST_F(ButtonRig, UseBlendCausesNoRedrawAndBrightnessDoes) {
    shown();
    button->setUseBlend(true);
    EXPECT_FALSE(button->isDirty());
    button->setBrightness(0.5f);
    EXPECT_TRUE(button->isDirty());
}

// With no bitmap the button draws its own outline, plus a cross only while its value is 1.
TEST(CIlluButton, WithoutABitmapDrawsAnOutlineAndCrossWhenPressed) {
    MouseRig rig(CRect(0, 0, 40, 40));
    auto* button = rig.add(new CIlluButton(CRect(10, 10, 30, 30), &rig.listener, 1, 20, nullptr, CPoint(0, 0)));
    {
        Snapshot shot(&rig.frame);
        EXPECT_NE(shot.pixel(10, 20), 0u) << "outline";
        EXPECT_EQ(shot.pixel(20, 20), 0u) << "no cross while released";
    }
    button->setValue(1.0f);
    Snapshot shot(&rig.frame);
    EXPECT_NE(shot.pixel(20, 20), 0u) << "the diagonals cross in the middle";
}

// The clicks here call mouse() directly. The outside click still logs begin and end but no value,
// hence three begin/end pairs against two values.
TEST(CIlluButton, ClickHandlerFlipsTheValueInside) {
    MouseRig rig;
    auto* button = rig.add(new CIlluButton(CRect(10, 10, 30, 30), &rig.listener, 2, 20, nullptr, CPoint(0, 0)));
    CPoint inside(15, 15), outside(50, 50);
    button->mouse(nullptr, inside, kRButton);
    EXPECT_TRUE(rig.listener.log.empty());
    button->mouse(nullptr, outside, kLButton);
    EXPECT_EQ(button->getValue(), 0.0f);
    EXPECT_EQ(rig.listener.count("value"), 0);
    button->mouse(nullptr, inside, kLButton);
    EXPECT_EQ(button->getValue(), 1.0f);
    button->mouse(nullptr, inside, kLButton);
    EXPECT_EQ(button->getValue(), 0.0f);
    EXPECT_EQ(rig.listener.count("value 2"), 2);
    EXPECT_EQ(rig.listener.count("begin 2"), 3);
    EXPECT_EQ(rig.listener.count("end 2"), 3);
}

// The copy keeps the lit and blend settings and asks for idle calls; the test releases it with
// forget.
TEST_F(ButtonRig, CopyKeepsLightAndAsksForIdleCalls) {
    button->setLighten(true);
    button->setUseBlend(true);
    CIlluButton* copy = button->newCopy();
    EXPECT_TRUE(copy->isTypeOf("CIlluButton"));
    EXPECT_TRUE(copy->isTypeOf("CKickButton"));
    EXPECT_TRUE(copy->getLighten());
    EXPECT_TRUE(copy->getUseBlend());
    EXPECT_TRUE(copy->wantsIdle());
    copy->forget();
}
