/*
 * Checks two pad-like views. CMyXYPad tracks an X and a Y position and draws a cross-hair with two
 * captions. CAutomationView paints a table of step values that the owner supplies through
 * stepBuffer, and writes into that table while dragged. Drawing is checked through pixel alpha in
 * a Snapshot of the rig's frame, and edits through the listener log kept by MouseRig.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "mycommon/variants/CAutomationView.h"
#include "mycommon/variants/CMyXYPad.h"
#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

using Log = std::vector<std::string>;

namespace {

// Alpha is the top byte of a pixel; in these snapshots 0 means nothing was drawn at that spot.
std::uint32_t alphaAt(const Snapshot& shot, int x, int y) { return shot.pixel(x, y) >> 24; }

}  // namespace

TEST(XYPad, NewPadDrawsItsCrossHairThroughTheCentreAndBothCaptions) {
    MouseRig rig(CRect(0, 0, 200, 100));
    auto* pad = rig.add(new CMyXYPad(CRect(0, 0, 200, 100), &rig.listener, 1, 100, nullptr));
    EXPECT_STREQ(pad->labelX, "X: Not Assigned");
    EXPECT_STREQ(pad->labelY, "Y: Not Assigned");
    EXPECT_EQ(pad->getValueX(), 0.5f);
    EXPECT_EQ(pad->getValueY(), 0.5f);
    Snapshot shot(&rig.frame);
    // A new pad sits at (0.5, 0.5), so in a 200 x 100 view its lines cross at (100, 50).
    EXPECT_GT(alphaAt(shot, 100, 80), 0u) << "vertical line at x 100";
    EXPECT_GT(alphaAt(shot, 180, 50), 0u) << "horizontal line at y 50";
    // (150, 80) lies on neither line.
    EXPECT_EQ(alphaAt(shot, 150, 80), 0u);
    int captionPixels = 0, secondLine = 0;
    // Counts drawn pixels in the top-left area, split at y 20 into the first caption line and the
    // second.
    for (int x = 6; x < 90; ++x)
        for (int y = 2; y < 40; ++y) (y < 20 ? captionPixels : secondLine) += alphaAt(shot, x, y) > 0;
    EXPECT_GT(captionPixels, 20);
    EXPECT_GT(secondLine, 20);
}

TEST(XYPad, DragsReportXAndTheReleaseTheMinimum) {
    MouseRig rig(CRect(0, 0, 300, 200));
    // The pad spans x 100 to 200 and y 50 to 150, so the press at (125, 100) is X 0.25 and Y 0.5.
    auto* pad = rig.add(new CMyXYPad(CRect(100, 50, 200, 150), &rig.listener, 2, 100, nullptr));
    rig.down(125, 100);
    EXPECT_FLOAT_EQ(pad->getValueX(), 0.25f);
    EXPECT_FLOAT_EQ(pad->getValueY(), 0.5f);
    // X is 75/100 = 0.75 and Y is 10/100 = 0.1, measured down from the top edge.
    rig.move(175, 60);
    EXPECT_FLOAT_EQ(pad->getValueX(), 0.75f);
    EXPECT_FLOAT_EQ(pad->getValueY(), 0.1f);
    rig.move(290, 190);   // beyond the right and bottom edges
    rig.up(290, 190);
    // Positions past the edges clamp to 1.
    EXPECT_EQ(pad->getValueX(), 1.0f);
    EXPECT_EQ(pad->getValueY(), 1.0f);
    // The reported value follows X during the drag and falls to the minimum on release.
    EXPECT_EQ(pad->getValue(), 0.0f);
    // The press is heard twice (press, and the move it starts with).
    EXPECT_EQ(rig.listener.log, (Log{"begin 2", "value 2=0.250", "value 2=0.250", "value 2=0.750", "value 2=1.000",
                                     "value 2=1.000", "value 2=0.000", "end 2"}));
    EXPECT_EQ(rig.down(125, 100, kRButton), kMouseEventNotHandled);
    // Hovering reports nothing.
    rig.listener.log.clear();
    // A move with no button held leaves X where the drag left it.
    rig.move(150, 100, 0);
    EXPECT_TRUE(rig.listener.log.empty());
    EXPECT_EQ(pad->getValueX(), 1.0f);
}

TEST(XYPad, StateAndPositionSettersAndBoundedCaptions) {
    MouseRig rig;
    auto* pad = rig.add(new CMyXYPad(CRect(0, 0, 100, 100), nullptr, 3, 100, nullptr));
    pad->setDirty(false);
    pad->setState(0);
    EXPECT_FALSE(pad->isDirty());
    pad->setState(4);
    EXPECT_TRUE(pad->isDirty());
    EXPECT_EQ(pad->getState(), 4);
    pad->setValueX(1.5f);   // stored as given
    pad->setValueY(-2);
    EXPECT_EQ(pad->getValueX(), 1.5f);
    EXPECT_EQ(pad->getValueY(), -2.0f);
    const std::string longCaption(1000, 'c');
    pad->setLabelX(longCaption.c_str());
    // Captions are cut to kCaptionSize - 1 characters, leaving room for the terminator.
    EXPECT_EQ(std::strlen(pad->labelX), CMyXYPad::kCaptionSize - 1);
    pad->setLabelY(nullptr);
    // A null caption clears the field.
    EXPECT_STREQ(pad->labelY, "");
    // An owner that fills the field to the brim leaves it unterminated: drawing stops at its end.
    std::memset(pad->labelY, 'y', sizeof pad->labelY);
    Snapshot shot(&rig.frame);
    // Drawing leaves a terminator in the last byte.
    EXPECT_EQ(pad->labelY[CMyXYPad::kCaptionSize - 1], 0);
}

TEST(AutomationView, DragsWriteEveryStepPassed) {
    MouseRig rig(CRect(0, 0, 700, 200));
    // 640 px wide, 100 high: a step is 10 px.
    auto* view = rig.add(new CAutomationView(CRect(0, 50, 640, 150), &rig.listener, 4, 100, nullptr));
    std::uint8_t steps[CAutomationView::kSteps + 1] = {};
    steps[64] = 0xAB;   // beyond the table: must never be written
    view->stepBuffer = steps;
    const auto filled = [&](int from, int to, int v) {
        for (int i = from; i <= to; ++i)
            if (steps[i] != v) return false;
        return true;
    };

    // x 105 is in step 10 (100 to 109). y 50 is the top edge, value 1, stored as 255.
    rig.down(105, 50);   // the top of step 10
    EXPECT_EQ(steps[10], 255) << "a press writes its own step at once";
    rig.move(205, 100);  // fast, at half height, to step 20
    rig.up(205, 100);
    // The press step and every step before the target, 10 to 19, get half height, which truncates
    // to 127.
    EXPECT_TRUE(filled(10, 19, 127)) << "int(0.5 * 255)";
    EXPECT_EQ(steps[20], 0) << "the target is written by the next move";

    std::memset(steps, 0, CAutomationView::kSteps);
    // y 150 is the bottom edge, value 0.
    rig.down(205, 150);  // step 20 at the bottom: 0
    // Step 20 is set by hand to show that the move overwrites it.
    steps[20] = 9;
    rig.move(105, 75);   // back to step 10 at three quarters' height
    rig.up(105, 75);
    // Moving left, the written range runs from the previous step down to one short of the target,
    // so step 10 is untouched. y 75 is three quarters of the height, int(0.75 x 255) = 191.
    EXPECT_EQ(steps[10], 0);
    EXPECT_TRUE(filled(11, 20, 191)) << "from 20 down to 11";

    rig.down(635, 50);
    rig.move(1000, 50);  // far past the right edge: X is 1, the target 64
    rig.move(1000, 50);
    rig.up(1000, 50);
    // Only steps up to 63 are written, and the guard byte at 64 stays as set.
    EXPECT_EQ(steps[63], 255);
    EXPECT_EQ(steps[64], 0xAB);
    EXPECT_EQ(view->getValueX(), 1.0f);
    EXPECT_EQ(rig.listener.count("value 4=1.000"), 3) << "two moves and the release";
}

TEST(AutomationView, HoverFollowsThePointerAndShowsItsStep) {
    MouseRig rig(CRect(0, 0, 700, 200));
    auto* view = rig.add(new CAutomationView(CRect(0, 50, 640, 150), &rig.listener, 5, 100, nullptr));
    std::uint8_t steps[CAutomationView::kSteps];
    std::memset(steps, 255, sizeof steps);
    view->stepBuffer = steps;
    // x 325 is in step 32 (320 to 329), and X is 325/640.
    rig.move(325, 100, 0);
    EXPECT_EQ(view->getHoverStep(), 32);
    EXPECT_FLOAT_EQ(view->getValueX(), 325.0f / 640.0f);
    EXPECT_TRUE(rig.listener.log.empty()) << "hovering reports nothing";
    Snapshot shot(&rig.frame);
    // x 320 is the hovered bar's left edge; x 310 and x 300 belong to ordinary bars and match each
    // other.
    EXPECT_NE(shot.pixel(320, 100), shot.pixel(310, 100)) << "the hovered bar's edge has its own colour";
    EXPECT_EQ(shot.pixel(300, 100), shot.pixel(310, 100));
    // A position off the view stands for the step just past the end, whatever its size.
    CPoint far(1e30, 0);
    view->onMouseMoved(far, 0);
    EXPECT_EQ(view->getHoverStep(), CAutomationView::kSteps);
    CPoint before(-1e30, 0);
    view->onMouseMoved(before, 0);
    // Far left gives -1, one step before the first.
    EXPECT_EQ(view->getHoverStep(), -1);
}

TEST(AutomationView, WithoutAStepTableOnlyTheLabelIsDrawnAndDragsStillReport) {
    MouseRig rig(CRect(0, 0, 700, 200));
    auto* view = rig.add(new CAutomationView(CRect(0, 50, 640, 150), &rig.listener, 6, 100, nullptr));
    view->setLabel("Cutoff");
    EXPECT_STREQ(view->label, "Cutoff");
    Snapshot shot(&rig.frame);
    int drawn = 0;
    for (int x = 0; x < 640; ++x)
        for (int y = 50; y < 150; ++y) drawn += alphaAt(shot, x, y) > 0 && !(x < 80 && y < 70);
    EXPECT_EQ(drawn, 0) << "nothing but the label";
    rig.down(320, 100);
    rig.up(320, 100);
    // Even without a table the view reports its X: 320 of 640 is 0.5.
    EXPECT_EQ(rig.listener.count("value 6=0.500"), 3);
}
