/*
 * Exercises CAnimSprite, a control that steps its value through a vertical bitmap strip of frames
 * and draws the frame chosen by that value only after openWindow. rowStrip and rowColour give each
 * strip row a colour derived from its index, so a pixel read from a rendered frame shows which
 * strip row was copied there. The tests cover stepping both ways with wrap-around, drawing and
 * dirty state, moving, type names and copying.
 */
#include "mycommon/sprites/CAnimSprite.h"

#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// A strip whose every row has its own colour: row y is 0xRRGGBB = (y, 255 - y, 77).
CBitmap* rowStrip(int w, int h) {
    auto* b = new CBitmap(w, h);
    std::vector<std::uint32_t> row(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        std::fill(row.begin(), row.end(), 0xFF000000u | (static_cast<std::uint32_t>(y) << 16) |
                                              (static_cast<std::uint32_t>(255 - y) << 8) | 77u);
        b->writePixels(CRect(0, y, w, y + 1), row.data());
    }
    return b;
}

// The colour rowStrip writes for row y, without the opaque alpha byte; for example, y = 23 gives
// 0x17E84D.
std::uint32_t rowColour(int y) { return (static_cast<std::uint32_t>(y) << 16) | (static_cast<std::uint32_t>(255 - y) << 8) | 77u; }

}  // namespace

TEST(CAnimSprite, StepsThroughTheStripBothWays) {
    // Four frames spaced 20 apart make a strip 80 high; nextPixmap adds 20 and wraps from 60 to 0,
    // and previousPixmap goes back from 0 to 60.
    CAnimSprite sprite(CRect(0, 0, 10, 20), nullptr, 1, 4, 20, nullptr, nullptr, CPoint(0, 0), nullptr);
    EXPECT_EQ(sprite.getStripHeight(), 80);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        sprite.nextPixmap();
        seen.push_back(sprite.getValue());
    }
    EXPECT_EQ(seen, (std::vector<float>{20, 40, 60, 0}));
    sprite.previousPixmap();
    EXPECT_EQ(sprite.getValue(), 60);
    sprite.previousPixmap();
    EXPECT_EQ(sprite.getValue(), 40);
}

TEST(CAnimSprite, DrawsTheFrameAtItsTruncatedValueOnlyWhileShown) {
    CFrame frame(CRect(0, 0, 40, 40));
    CBitmap* strip = rowStrip(10, 90);
    auto* sprite = new CAnimSprite(CRect(5, 5, 15, 25), nullptr, 1, 4, 20, strip, nullptr, CPoint(0, 3), &frame);
    strip->forget();
    frame.addView(sprite);
    EXPECT_FALSE(sprite->isWindowOpened());
    // 20.7 is truncated to 20, selecting strip row 20; the offset's y of 3 moves the source down,
    // so view row 5 shows strip row 23 and row 24, nineteen rows lower, shows row 42.
    sprite->setValue(20.7f);
    {
        Snapshot shot(&frame);
        EXPECT_EQ(shot.pixel(7, 7), 0u) << "hidden: nothing drawn";
    }
    EXPECT_FALSE(sprite->hasBeenDrawn());
    sprite->openWindow();
    EXPECT_TRUE(sprite->isWindowOpened());
    {
        Snapshot shot(&frame);
        EXPECT_EQ(shot.rgb(5, 5), rowColour(23)) << "row 20 of the strip, below the offset's 3";
        EXPECT_EQ(shot.rgb(14, 24), rowColour(42));
        EXPECT_EQ(shot.pixel(15, 5), 0u);
    }
    EXPECT_TRUE(sprite->hasBeenDrawn());
    EXPECT_EQ(sprite->getDrawnRect(), CRect(5, 5, 15, 25));
    // Drawing leaves the sprite clean, which is why the later check on closeWindow means anything.
    EXPECT_FALSE(sprite->isDirty());
    sprite->closeWindow();
    EXPECT_FALSE(sprite->isDirty()) << "hiding asks for no redraw";
}

TEST(CAnimSprite, MovesMarkItDirty) {
    // getxpos truncates the fractional left edge 10.7 to 10, while move keeps the fraction in the
    // view size and moveTo sets the origin exactly, keeping the 20 by 20 size.
    CAnimSprite sprite(CRect(10.7, 20, 30.7, 40), nullptr, 1, 1, 20, nullptr, nullptr, CPoint(0, 0), nullptr);
    EXPECT_EQ(sprite.getxpos(), 10);
    EXPECT_EQ(sprite.getypos(), 20);
    sprite.setDirty(false);
    sprite.move(5, -3);
    EXPECT_EQ(sprite.getViewSize(), CRect(15.7, 17, 35.7, 37));
    EXPECT_TRUE(sprite.isDirty());
    sprite.setDirty(false);
    sprite.moveTo(100, 50);
    EXPECT_EQ(sprite.getViewSize(), CRect(100, 50, 120, 70));
    EXPECT_TRUE(sprite.isDirty());
    EXPECT_EQ(sprite.getMouseableArea(), sprite.getViewSize());
}

TEST(CAnimSprite, NamesItsClassAndCopiesItself) {
    CBitmap back(4, 4);
    // Three frames of step 20: after one nextPixmap the value is 20, and the copy, two steps
    // further, wraps to 0. The copy also carries the open state, tag 7 and the same background
    // bitmap pointer.
    CAnimSprite sprite(CRect(0, 0, 10, 20), nullptr, 7, 3, 20, nullptr, &back, CPoint(1, 2), nullptr);
    sprite.openWindow();
    sprite.nextPixmap();
    EXPECT_TRUE(sprite.isTypeOf("CAnimSprite"));
    EXPECT_TRUE(sprite.isTypeOf("CControl"));
    EXPECT_FALSE(sprite.isTypeOf("CMySplashScreen"));
    CAnimSprite* copy = sprite.newCopy();
    EXPECT_TRUE(copy->isWindowOpened());
    EXPECT_EQ(copy->getValue(), 20);
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getBackBitmap(), &back);
    copy->nextPixmap();
    copy->nextPixmap();
    EXPECT_EQ(copy->getValue(), 0) << "three frames";
    // newCopy hands back a new object the test owns, so it is released with forget.
    copy->forget();
}
