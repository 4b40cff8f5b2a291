/*
 * Tests CFloatingDisplay, a box that shows a heading and a value over a frame. It stays hidden
 * until openWindow and stays inside the frame when moved with moveTo. It draws each text in its
 * own band, fades its background from a strip of pictures, and sizes itself to its text. It closes
 * after a pause measured on a clock the caller passes in, and it ignores the mouse. Each test
 * places the display in a CFrame and checks pixels through Snapshot, or checks the frame's dirty
 * and invalid areas.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "mycommon/patchbay/CFloatingDisplay.h"
#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// Makes a display over r with the given background and frame count, with no overlay and no frame
// argument.
CFloatingDisplay* makeDisplay(const CRect& r, CBitmap* background = nullptr, int frames = 1) {
    return new CFloatingDisplay(r, nullptr, 607, frames, static_cast<int>(r.height()), background, nullptr,
                                CPoint(0, 0), nullptr);
}

// Whether any pixel of the rows [top, bottom) inside [left, right) is white-ish text.
bool hasTextIn(const Snapshot& shot, int left, int right, int top, int bottom) {
    // A pixel counts as text when both its alpha byte and its lowest colour byte exceed 100;
    // transparent or dark pixels do not.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if ((shot.pixel(x, y) >> 24) > 100 && (shot.rgb(x, y) & 0xFF) > 100) return true;
    return false;
}

}  // namespace

TEST(FloatingDisplay, MoveToKeepsTheBoxInsideTheFrame) {
    struct Case {
        CCoord width, height;
        int x, y;
        CRect placed;
    };
    const Case cases[] = {
        {60, 30, -10, 5, CRect(0, 5, 60, 35)},
        {60, 30, 380, 290, CRect(339, 269, 399, 299)},
        {60, 30, 100, -40, CRect(100, 0, 160, 30)},
        {60, 30, 340, 100, CRect(339, 100, 399, 130)},   // touching the right edge is too far
        {500, 30, -50, 10, CRect(-101, 10, 399, 40)},    // wider than the frame: its right edge wins
        {500, 30, 200, 10, CRect(-101, 10, 399, 40)},
    };
    // On a 400 by 300 frame, a 60-wide box asked for x 380 is pulled back to 339, so it ends at
    // 399, one short of the width. A box wider than the frame is placed by its right edge, giving
    // left -101 whatever x is asked.
    for (const auto& c : cases) {
        CFrame frame(CRect(0, 0, 400, 300));
        CFloatingDisplay* display = makeDisplay(CRect(0, 0, c.width, c.height));
        frame.addView(display);
        // Dirty is cleared so the check below shows that moveTo itself asks for a redraw.
        display->setDirty(false);
        display->moveTo(c.x, c.y);
        EXPECT_EQ(display->getViewSize(), c.placed) << c.x << "," << c.y;
        EXPECT_TRUE(display->isDirty());
        EXPECT_EQ(display->getxpos(), static_cast<int>(c.placed.left));
        EXPECT_EQ(display->getypos(), static_cast<int>(c.placed.top));
    }
    // move shifts without keeping it inside.
    CFrame frame(CRect(0, 0, 400, 300));
    CFloatingDisplay* display = makeDisplay(CRect(0, 0, 60, 30));
    frame.addView(display);
    // move shifts the box by the offsets, here from 0,0 to -20,290, and leaves it partly outside
    // the frame.
    display->move(-20, 290);
    EXPECT_EQ(display->getViewSize(), CRect(-20, 290, 40, 320));
}

TEST(FloatingDisplay, HiddenUntilOpenedAndBothWaysAskForARedraw) {
    CFrame frame(CRect(0, 0, 100, 60));
    CFloatingDisplay* display = makeDisplay(CRect(10, 10, 90, 40));
    frame.addView(display);
    display->setDisplayName("Cutoff:");
    display->setDisplayText("50 %");
    EXPECT_FALSE(display->isWindowOpened());
    {
        Snapshot shot(&frame);
        EXPECT_FALSE(hasTextIn(shot, 0, 100, 0, 60));
        EXPECT_EQ(shot.pixel(10, 10), 0u) << "not even the outline";
    }
    display->setDirty(false);
    display->openWindow();
    EXPECT_TRUE(display->isDirty());
    {
        Snapshot shot(&frame);
        // Once the box is opened, its outline covers the edge pixels, from the left column at 10
        // to the bottom-right corner at 89, 39.
        EXPECT_EQ(shot.pixel(10, 20), 0xFFFFFFFFu) << "the white outline";
        EXPECT_EQ(shot.pixel(89, 39), 0xFFFFFFFFu);
        EXPECT_TRUE(hasTextIn(shot, 11, 89, 11, 22)) << "the heading in the first band";
        EXPECT_TRUE(hasTextIn(shot, 11, 89, 22, 34)) << "the value in the second band";
        EXPECT_FALSE(hasTextIn(shot, 11, 89, 35, 39));
    }
    display->setDirty(false);
    display->closeWindow();
    EXPECT_TRUE(display->isDirty());
}

TEST(FloatingDisplay, HeadingAndValueKeepToTheirBands) {
    struct Case {
        const char* name;
        const char* text;
        bool first, second;
    };
    // Six wide letters in one text, with the other left empty, show that each text keeps to its
    // own band and that an empty text draws nothing.
    const Case cases[] = {{"MMMMMM", "", true, false}, {"", "MMMMMM", false, true}};
    for (const auto& c : cases) {
        CFrame frame(CRect(0, 0, 100, 60));
        CFloatingDisplay* display = makeDisplay(CRect(10, 10, 90, 40));
        frame.addView(display);
        display->openWindow();
        display->setDisplayName(c.name);
        display->setDisplayText(c.text);
        Snapshot shot(&frame);
        EXPECT_EQ(hasTextIn(shot, 11, 89, 11, 22), c.first) << c.name << "|" << c.text;
        EXPECT_EQ(hasTextIn(shot, 11, 89, 22, 34), c.second) << c.name << "|" << c.text;
    }
}

TEST(FloatingDisplay, FadedBackgroundFromItsStrip) {
    CFrame frame(CRect(0, 0, 100, 100));
    // A strip built from red, green and blue solid pictures, with 3 passed as the display's frame
    // count.
    CBitmap* strip = solidStrip({0xFF0000, 0x00FF00, 0x0000FF}, 40, 20);
    CFloatingDisplay* display = makeDisplay(CRect(10, 10, 50, 30), strip, 3);
    // The test's reference is released as soon as the strip is handed over, and the strip is still
    // drawn below.
    strip->forget();
    frame.addView(display);
    display->openWindow();
    {
        Snapshot shot(&frame);
        const std::uint32_t p = shot.pixel(45, 27);
        // Pixel 45, 27 lies inside the box; its alpha matches kBackgroundAlpha within 1, and with
        // green and blue at zero it is the red picture, faded.
        EXPECT_NEAR(static_cast<int>(p >> 24), CFloatingDisplay::kBackgroundAlpha, 1);
        EXPECT_EQ(p & 0xFFFF, 0u) << "red, faded";
        EXPECT_EQ(shot.pixel(45, 35), 0u) << "the strip's next picture stays outside the box";
    }
    display->nextPixmap();
    // The value is the offset of the current picture, moving by 20 for each step.
    EXPECT_EQ(display->getValue(), 20);
    {
        Snapshot shot(&frame);
        EXPECT_GT((shot.pixel(45, 27) >> 8) & 0xFF, 100u) << "the second picture, green";
    }
    display->nextPixmap();
    display->nextPixmap();
    // Three steps from 0 come round to 0 again; a step back from 0 goes to the last picture at 40.
    EXPECT_EQ(display->getValue(), 0) << "round again after the last picture";
    display->previousPixmap();
    EXPECT_EQ(display->getValue(), 40) << "back to the last picture";
}

TEST(FloatingDisplay, SizeToFitAndLineWidths) {
    struct Case {
        const char* name;
        const char* text;
        int chars;
        CCoord width;
    };
    // The expected widths fit six pixels per character with a floor of 40: 6 characters would give
    // 36, raised to 40, and 12 give 72.
    const Case cases[] = {{"Cutoff", "50 %", 6, 40}, {"Resonance:", "123456789012", 12, 72}, {"", "", 0, 40}};
    for (const auto& c : cases) {
        CFloatingDisplay* display = makeDisplay(CRect(100, 50, 160, 80));
        display->setDisplayName(c.name);
        display->setDisplayText(c.text);
        // Without a draw context the widest line is counted in characters, so the longer of Cutoff
        // and 50 % gives 6.
        EXPECT_EQ(display->getMaxLineWidth(nullptr), c.chars);
        EXPECT_TRUE(display->sizeToFit());
        const CCoord half = static_cast<int>(c.width) / 2;
        // sizeToFit centres the new width on the old left edge at 100, keeps the top at 50 and
        // makes the height 13.
        EXPECT_EQ(display->getViewSize(), CRect(100 - half, 50, 100 - half + c.width, 63)) << c.name;
        CDrawContext* ctx = CDrawContext::createOffscreen(10, 10);
        const int pixels = display->getMaxLineWidth(ctx);
        EXPECT_EQ(pixels > 0, c.chars > 0);
        ctx->forget();
        display->forget();
    }
}

TEST(FloatingDisplay, TextsAreBoundedToTheirLines) {
    CFloatingDisplay* display = makeDisplay(CRect(0, 0, 60, 30));
    const std::string longText(300, 'y');
    display->setDisplayName(longText.c_str());
    display->setDisplayText(nullptr);
    // Texts are cut to kLineSize - 1 characters, and a null text becomes empty.
    EXPECT_EQ(std::string(display->getLine(0)), longText.substr(0, CFloatingDisplay::kLineSize - 1));
    EXPECT_STREQ(display->getLine(1), "");
    EXPECT_STREQ(display->getLine(2), "");
    display->forget();
}

TEST(FloatingDisplay, ClosesAfterThePauseOnTheCallersClock) {
    struct Step {
        unsigned long now;
        bool holdOpen;
        bool closes;
    };
    struct Case {
        const char* name;
        unsigned long placed;
        std::vector<Step> steps;
    };
    // Placed at 1000, the box stays open at 1500 and closes at 1501, so more than 500 must pass.
    // Held open, it survives any time and closes at the first check without the hold. Across the
    // wrap, 300 and 400 are 401 and 501 steps on from ULONG_MAX - 100 as unsigned differences.
    const Case cases[] = {
        {"pause", 1000, {{1200, false, false}, {1500, false, false}, {1501, false, true}}},
        {"held open by MIDI learn", 1000, {{2000, true, false}, {9000, true, false}, {9001, false, true}}},
        {"clock wraps around", ULONG_MAX - 100, {{300, false, false}, {400, false, true}}},
    };
    for (const auto& c : cases) {
        CFrame frame(CRect(0, 0, 200, 100));
        CFloatingDisplay* display = makeDisplay(CRect(20, 20, 80, 50));
        frame.addView(display);
        display->openWindow();
        display->restartTimeout(c.placed);
        frame.updateDirty(nullptr);
        for (const auto& s : c.steps) {
            EXPECT_EQ(display->closeAfterTimeout(s.now, s.holdOpen), s.closes) << c.name << " at " << s.now;
            EXPECT_EQ(display->isWindowOpened(), !s.closes) << c.name;
        }
        CRect repainted;
        for (const CRect& r : frame.getInvalidRects()) repainted.unite(r);
        // The repainted area is the old box grown by 2 on each side: 20, 20, 80, 50 becomes 18,
        // 18, 82, 52.
        EXPECT_EQ(repainted, CRect(18, 18, 82, 52)) << c.name << ": where it was, and a little around";
        EXPECT_FALSE(display->closeAfterTimeout(c.steps.back().now + 5000, false)) << "a closed box stays closed";
    }
}

TEST(FloatingDisplay, TakesNoMouseAndCopiesKeepTheOverlay) {
    MouseRig rig(CRect(0, 0, 100, 100));
    CBitmap* overlay = solidStrip({0x00FFFF}, 10, 10);
    auto* display = rig.add(new CFloatingDisplay(CRect(10, 10, 60, 40), nullptr, 607, 1, 30, nullptr, overlay,
                                                 CPoint(0, 0), &rig.frame));
    display->openWindow();
    // A click inside the open box is not handled, and hitTest rejects the point.
    EXPECT_EQ(rig.down(20, 20), kMouseEventNotHandled);
    EXPECT_FALSE(display->hitTest(CPoint(20, 20)));
    // The overlay has two references, the test's and the display's; the copy adds a third, and
    // once the copy is released and the display is removed from the frame, only the test's
    // remains.
    EXPECT_EQ(overlay->getNbReference(), 2);
    display->setDisplayText("x");
    CFloatingDisplay* copy = display->newCopy();
    EXPECT_EQ(overlay->getNbReference(), 3);
    EXPECT_STREQ(copy->getLine(1), "x");
    EXPECT_TRUE(copy->isTypeOf("CFloatingDisplay"));
    copy->forget();
    {
        Snapshot shot(&rig.frame);
        EXPECT_EQ(shot.rgb(13, 13), 0x00FFFFu) << "the overlay at full opacity";
    }
    rig.frame.removeView(display);
    EXPECT_EQ(overlay->getNbReference(), 1);
    overlay->forget();
}
