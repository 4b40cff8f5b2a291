/*
 * Checks that the LED film-strip control marks itself dirty only when its value really changes,
 * that it is always dirty after a NaN value, that it draws the lit frame, and that it reports its
 * class and copies itself. The fixture builds a two-frame strip (off, then lit), adds the LED to a
 * 20x20 frame and paints once, so each test starts with nothing dirty. repaint() then counts only
 * what the test itself invalidated.
 */
#include "mycommon/controls/CMyMovieBitmap.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

struct LedRig : ::testing::Test {
    CFrame frame{CRect(0, 0, 20, 20)};
    CDrawContext* context = CDrawContext::createOffscreen(20, 20);
    CMyMovieBitmap* led = nullptr;
    void SetUp() override {
        CBitmap* strip = solidStrip({0x202020, 0x00FF00}, 8, 8);   // off, lit
        led = new CMyMovieBitmap(CRect(4, 4, 12, 12), nullptr, 1, 2, 8, strip, CPoint(0, 0));
        strip->forget();
        frame.addView(led);
        // This first paint clears the dirt from adding the view, so the first count in a test
        // reflects only its own setValue.
        frame.updateDirty(context);
    }
    void TearDown() override { context->forget(); }
    // Repaints what is dirty and answers how many regions that was.
    int repaint() { return frame.updateDirty(context); }
};

}  // namespace

TEST_F(LedRig, OnlyAChangedValueAsksForARedraw) {
    led->setValue(1.0f);
    EXPECT_TRUE(led->isDirty());
    EXPECT_EQ(repaint(), 1);
    led->setValue(1.0f);
    EXPECT_FALSE(led->isDirty()) << "an LED already lit stays clean";
    EXPECT_EQ(repaint(), 0);
    led->setValue(0.0f);
    EXPECT_TRUE(led->isDirty());
    EXPECT_EQ(repaint(), 1);
    led->setValue(0.0f);
    EXPECT_EQ(repaint(), 0);
}

TEST_F(LedRig, NoNumberAlwaysAsksForARedraw) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 3; ++i) {
        // The same NaN set again is still treated as a change each time, unlike the repeated 1.0
        // and 0.0 above.
        led->setValue(nan);
        EXPECT_TRUE(led->isDirty()) << i;
        EXPECT_EQ(repaint(), 1) << i;
    }
}

TEST_F(LedRig, DrawsTheLitImageAndKnowsItsType) {
    led->setValue(1.0f);
    {
        Snapshot shot(&frame);
        // (8,8) lies inside the LED's 4..12 rectangle, and value 1 with two frames selects the
        // second, lit frame.
        EXPECT_EQ(shot.rgb(8, 8), 0x00FF00u);
    }
    EXPECT_TRUE(led->isTypeOf("CMyMovieBitmap"));
    EXPECT_TRUE(led->isTypeOf("CMovieBitmap"));
    EXPECT_FALSE(led->isTypeOf("CKnob"));
    // The copy keeps both the value and the frame count given at construction.
    CMyMovieBitmap* copy = led->newCopy();
    EXPECT_STREQ(copy->getClassName(), "CMyMovieBitmap");
    EXPECT_EQ(copy->getValue(), 1.0f);
    EXPECT_EQ(copy->getNumSubPixmaps(), 2);
    copy->forget();
}
