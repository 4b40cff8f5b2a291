/*
 * Checks two small views. CDirtyRect, after setRect, invalidates that rectangle for one repaint,
 * then shrinks to an empty rectangle; it never takes mouse or wheel events, even over another
 * view. CTextDisplay behaves like the toolkit's CTextEdit for text, clicks and drawing, while its
 * mouse() handler only answers the button flags it gets. DirtyRig adds an empty CDirtyRect and
 * paints once, so each test starts with nothing invalid.
 */
#include <gtest/gtest.h>

#include "mycommon/controls/CDirtyRect.h"
#include "mycommon/controls/CTextDisplay.h"
#include "platform/gui/COnOffButton.h"
#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

struct DirtyRig : ::testing::Test {
    MouseRig rig{CRect(0, 0, 100, 100)};
    CDrawContext* context = CDrawContext::createOffscreen(100, 100);
    CDirtyRect* ring = nullptr;
    void SetUp() override {
        ring = rig.add(new CDirtyRect(CRect(0, 0, 0, 0), nullptr, 0, nullptr));
        // The first paint clears what adding the view invalidated, so later counts come from
        // setRect alone.
        rig.frame.updateDirty(context);
    }
    void TearDown() override { context->forget(); }
};

}  // namespace

TEST_F(DirtyRig, SetRectRepaintsItsRectangleOnceThenShrinks) {
    ring->setRect(CRect(10, 10, 30, 20));
    EXPECT_EQ(ring->getViewSize(), CRect(10, 10, 30, 20));
    EXPECT_TRUE(ring->isDirty());
    // Only the new rectangle is invalid; the empty starting rectangle adds nothing.
    EXPECT_EQ(rig.frame.getInvalidRects(), (std::vector<CRect>{CRect(10, 10, 30, 20)}));
    EXPECT_EQ(rig.frame.updateDirty(context), 1);
    // The repaint itself is what shrinks the view back to empty.
    EXPECT_EQ(ring->getViewSize(), CRect(0, 0, 0, 0));
    EXPECT_FALSE(ring->isDirty());
    EXPECT_EQ(rig.frame.updateDirty(context), 0) << "shrinking asked for no second repaint";
}

TEST_F(DirtyRig, SecondSetRectBeforeTheUpdateLeavesOnlyItsRectangle) {
    ring->setRect(CRect(10, 10, 20, 20));
    ring->setRect(CRect(50, 50, 60, 70));
    // The second rectangle replaces the first; the view size holds only the last one.
    EXPECT_EQ(ring->getViewSize(), CRect(50, 50, 60, 70));
    EXPECT_TRUE(ring->isDirty());
    rig.frame.updateDirty(context);
    EXPECT_EQ(ring->getViewSize(), CRect(0, 0, 0, 0));
}

TEST_F(DirtyRig, NeverTakesTheMouseEvenAboveAnotherView) {
    auto* button = rig.add(new COnOffButton(CRect(0, 0, 40, 40), &rig.listener, 3, nullptr));
    auto* over = rig.add(new CDirtyRect(CRect(0, 0, 0, 0), nullptr, 0, nullptr));
    // Added later, it lies above the button, yet presses still reach the button.
    over->setRect(CRect(0, 0, 40, 40));   // covering the button, added after it
    rig.down(10, 10);
    EXPECT_EQ(button->getValue(), 1.0f) << "the press went through to the button";
    EXPECT_TRUE(rig.wheel(10, 10, -1.0f));
    // The button's wheel step lowered it from 1 to 0.9.
    EXPECT_FLOAT_EQ(button->getValue(), 0.9f) << "and so did the wheel";
    // Hit testing skips the CDirtyRect altogether.
    EXPECT_EQ(rig.frame.getViewAt(CPoint(10, 10)), button);
}

TEST_F(DirtyRig, TypeAndCopy) {
    EXPECT_TRUE(ring->isTypeOf("CDirtyRect"));
    EXPECT_TRUE(ring->isTypeOf("CControl"));
    EXPECT_FALSE(ring->isTypeOf("CTextDisplay"));
    ring->setRect(CRect(1, 2, 3, 4));
    CDirtyRect* copy = ring->newCopy();
    // The copy keeps the rectangle and stays mouse-disabled.
    EXPECT_EQ(copy->getViewSize(), CRect(1, 2, 3, 4));
    EXPECT_FALSE(copy->getMouseEnabled());
    copy->forget();
}

TEST(CTextDisplay, IsTheToolkitTextFieldAndItsClickHandlerAnswersTheFlags) {
    MouseRig rig;
    auto* name = rig.add(new CTextDisplay(CRect(0, 0, 120, 20), &rig.listener, 0, "Tarvon Patch", nullptr, 0));
    EXPECT_STREQ(name->getText(), "Tarvon Patch");
    CPoint p(5, 5);
    // The handler returns the flags it was given, unchanged, even for 0.
    EXPECT_EQ(name->mouse(nullptr, p, kLButton | kShift), kLButton | kShift);
    EXPECT_EQ(name->mouse(nullptr, p, 0), 0);
    EXPECT_FALSE(name->isEditingText()) << "the handler does nothing";
    name->setText("Acid Line");
    EXPECT_STREQ(name->getText(), "Acid Line");
    rig.down(5, 5);
    // A real press through the frame does start editing.
    EXPECT_TRUE(name->isEditingText()) << "a click edits, as in the toolkit field";
    EXPECT_TRUE(name->isTypeOf("CTextDisplay"));
    EXPECT_TRUE(name->isTypeOf("CTextEdit"));
    Snapshot shot(&rig.frame);
    bool sawText = false;
    // Any pixel on row 10 that differs from the corner's background means text was drawn.
    for (int x = 0; x < 120; ++x) sawText |= shot.rgb(x, 10) != shot.rgb(1, 1);
    EXPECT_TRUE(sawText);
}
