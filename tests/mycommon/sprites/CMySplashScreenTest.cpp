/*
 * Tests CMySplashScreen, a control that switches on click between a small closed rectangle and a
 * larger open one and reports each change to its listener as value 1 or 0. While open it draws its
 * picture, a version line, an information line and a scrolling strip. BoxRig puts one box with tag
 * 42 in a mouse-driven frame: click sends a down then an up, and brightIn counts pixels whose red
 * byte exceeds 0x90 to detect drawn text. ScriptedProcessRunner records the commands the box asks
 * to run. The fallback version string is static and shared by every box, so its test sets it back
 * to empty.
 */
#include "mycommon/sprites/CMySplashScreen.h"

#include <gtest/gtest.h>

#include "ScriptedProcessRunner.h"
#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// The closed box is 40 by 20 at 300,200, so clicks at 310,210 land inside it. The open box spans
// 100,50 to 420,300, which is 320 by 250, the picture's size.
const CRect kClosed(300, 200, 340, 220);
const CRect kOpen(100, 50, 420, 300);

struct BoxRig : ::testing::Test {
    MouseRig rig{CRect(0, 0, 500, 400)};
    CMySplashScreen* box = nullptr;

    void SetUp() override {
        CBitmap* picture = solidStrip({0x203040}, 320, 250);
        // rig.add hands the box to the frame. The picture is released right after, and the later
        // picture checks show the box keeps it alive.
        box = rig.add(new CMySplashScreen(kClosed, &rig.listener, 42, picture, nullptr, kOpen, CPoint(0, 0)));
        picture->forget();
    }
    CMouseEventResult click(double x, double y, int buttons = kLButton) {
        const CMouseEventResult r = rig.down(x, y, buttons);
        rig.up(x, y, buttons);
        return r;
    }
    // Bright (text) pixels inside r of a render of the frame.
    int brightIn(const CRect& r) {
        Snapshot shot(&rig.frame);
        int n = 0;
        // The casts truncate the rectangle's edges to whole pixels for the loop starts.
        for (int y = static_cast<int>(r.top); y < r.bottom; ++y)
            for (int x = static_cast<int>(r.left); x < r.right; ++x) n += ((shot.rgb(x, y) >> 16) & 255) > 0x90;
        return n;
    }
    static CRect textBox(int x, int y) {
        // A 280 by 13 rectangle at offset x,y inside the open box, where one text line is
        // expected.
        return CRect(kOpen.left + x, kOpen.top + y, kOpen.left + x + 280, kOpen.top + y + 13);
    }
};

}  // namespace

TEST_F(BoxRig, ClicksOpenAndCloseAndTellTheListenerOnce) {
    EXPECT_FALSE(box->isWindowOpened());
    // The click lands in the closed rectangle, so the box grows to kOpen and the listener logs tag
    // 42 with value 1.
    EXPECT_EQ(click(310, 210), kMouseEventHandled);
    EXPECT_TRUE(box->isWindowOpened());
    EXPECT_EQ(box->getViewSize(), kOpen);
    EXPECT_EQ(rig.listener.log, (std::vector<std::string>{"value 42=1.000"}));

    rig.listener.log.clear();
    EXPECT_EQ(click(110, 60), kMouseEventHandled) << "anywhere on the open box";
    EXPECT_FALSE(box->isWindowOpened());
    EXPECT_EQ(box->getViewSize(), kClosed);
    EXPECT_EQ(rig.listener.log, (std::vector<std::string>{"value 42=0.000"}));
    EXPECT_TRUE(box->isDirty());
}

TEST_F(BoxRig, OtherButtonsOnlyWithTheOverride) {
    CPoint p(310, 210);
    // Without the override a right button is refused and nothing reaches the listener; after
    // setOverride(true) the same right click opens the box.
    EXPECT_EQ(box->onMouseDown(p, CButtonState(kRButton)), kMouseEventNotHandled);
    EXPECT_FALSE(box->isWindowOpened());
    EXPECT_TRUE(rig.listener.log.empty());
    box->setOverride(true);
    EXPECT_EQ(box->onMouseDown(p, CButtonState(kRButton)), kMouseEventHandled);
    EXPECT_TRUE(box->isWindowOpened());
}

TEST_F(BoxRig, ClosingClickOnTheLinkOpensItInTheBrowser) {
    testsupport::ScriptedProcessRunner runner;
    // Frame coordinates inside the open box, away from the 310,210 opening spot.
    const CRect link(150, 250, 250, 270);
    box->setClickableURLRect(link);
    box->setClickableURL(false, "https://tarvon.test/about");
    click(310, 210);
    // A launch needs all of these: a closing click, on the link rect, with the link switched on.
    // Each of the three earlier clicks misses one of them.
    click(200, 260);   // closing, on the link, link off
    EXPECT_TRUE(runner.calls.empty());

    box->setClickableURL(true, "https://tarvon.test/about");
    click(310, 210);   // opening click: never the link
    click(120, 60);    // closing, off the link
    EXPECT_TRUE(runner.calls.empty());
    click(310, 210);   // opening again
    runner.answer(0);
    click(200, 260);   // closing on the link
    ASSERT_EQ(runner.calls.size(), 1u);
    // The command is the opener program followed by the address as its only argument.
    EXPECT_EQ(runner.calls[0], (std::vector<std::string>{"xdg-open", "https://tarvon.test/about"}));
}

TEST_F(BoxRig, StripScrollsAndStartsAgainPastItsEnd) {
    box->scroll(5);
    EXPECT_EQ(box->getScrollPosition(), 0) << "no strip: nothing to scroll";
    CBitmap* strip = solidStrip({0xFFFFFF}, 100, 500);
    box->setScrollBitmap(strip);
    strip->forget();
    // The strip is 500 high and the window 90, so each idle adds 1 up to 410, that is 500 − 90,
    // the last position where the window is filled; the next idle wraps to 0.
    box->setScrollRect(CRect(10, 20, 110, 110));   // 90 high
    for (int i = 1; i <= 410; ++i) {
        box->idle();
        ASSERT_EQ(box->getScrollPosition(), i);
    }
    box->idle();
    EXPECT_EQ(box->getScrollPosition(), 0);
}

TEST_F(BoxRig, DisplayAndHide) {
    CBitmap* strip = solidStrip({0xFFFFFF}, 100, 500);
    box->setScrollBitmap(strip);
    strip->forget();
    box->setScrollRect(CRect(0, 0, 100, 90));
    box->scroll(30);
    // display opens a closed box and resets scroll to 0, while openWindow on an already open box
    // keeps the place.
    box->display();
    EXPECT_TRUE(box->isWindowOpened());
    EXPECT_EQ(box->getScrollPosition(), 0) << "a closed box starts at the top";
    EXPECT_EQ(box->getMouseableArea(), kOpen);
    box->scroll(30);
    box->openWindow();
    EXPECT_EQ(box->getScrollPosition(), 30) << "an open box keeps its place";
    click(110, 60);    // closes
    box->scroll(30);
    click(310, 210);   // opens
    EXPECT_EQ(box->getScrollPosition(), 0) << "opening by click starts at the top";

    box->hide();
    box->setDirty(false);
    box->hide();   // already closed: still resets and asks for a redraw
    EXPECT_TRUE(box->isDirty());
    EXPECT_EQ(box->getViewSize(), kClosed);
    EXPECT_EQ(box->getMouseableArea(), kClosed);
    EXPECT_FALSE(box->isWindowOpened());
}

TEST_F(BoxRig, DrawsPictureTextsAndStripOnlyWhileOpen) {
    box->setVersionString("TARVON 2 TEST");
    box->setDisplayString("Info line");
    EXPECT_EQ(brightIn(kOpen), 0) << "closed: nothing";

    box->display();
    // Default text positions inside the open box are 17,160 for the version and 17,110 for the
    // information line, with no bright pixels from 125 to 158 between them.
    EXPECT_GT(brightIn(textBox(17, 160)), 20) << "version line";
    EXPECT_GT(brightIn(textBox(17, 110)), 20) << "information line";
    EXPECT_EQ(brightIn(CRect(kOpen.left, kOpen.top + 125, kOpen.right, kOpen.top + 158)), 0) << "between the lines";
    {
        Snapshot shot(&rig.frame);
        EXPECT_EQ(shot.rgb(105, 55), 0x203040u) << "the picture";
        EXPECT_EQ(shot.pixel(50, 20), 0u) << "outside the open box";
    }

    box->setDisplayString("");
    // The information text is empty, so nothing is drawn at its new place, while the version line
    // follows setVersionXY to 17,20.
    box->setSplashInfoXY(17, 173);
    box->setVersionXY(17, 20);
    EXPECT_EQ(brightIn(textBox(17, 160)), 0);
    EXPECT_EQ(brightIn(textBox(17, 173)), 0) << "no information text, no line";
    EXPECT_GT(brightIn(textBox(17, 20)), 20);

    CBitmap* strip = solidStrip({0xFFFFFF, 0x00FF00}, 50, 100);   // white rows 0..99, green below
    box->setScrollBitmap(strip);
    strip->forget();
    // A 50 by 60 window at 200,60 inside the open box. At scroll 70, window row 0 shows strip row
    // 70, so white ends at window row 29 (strip row 99) and green starts at row 30.
    box->setScrollRect(CRect(200, 60, 250, 120));
    box->scroll(70);
    Snapshot shot(&rig.frame);
    EXPECT_EQ(shot.rgb(kOpen.left + 200, kOpen.top + 60), 0xFFFFFFu);
    EXPECT_EQ(shot.rgb(kOpen.left + 249, kOpen.top + 89), 0xFFFFFFu) << "strip row 99";
    EXPECT_EQ(shot.rgb(kOpen.left + 249, kOpen.top + 90), 0x00FF00u) << "strip row 100";
    EXPECT_EQ(shot.rgb(kOpen.left + 250, kOpen.top + 90), 0x203040u) << "right of the window";
}

TEST_F(BoxRig, EmptyVersionShowsTheBuildsVersion) {
    box->display();
    const CRect line = textBox(17, 160);
    // With no text of its own the box draws the static fallback, and an empty fallback draws
    // nothing on the version line.
    CMySplashScreen::setFallbackVersionString("");
    EXPECT_EQ(brightIn(line), 0);
    CMySplashScreen::setFallbackVersionString("TARVON2.0.0.0X (64-bit)");
    const int fallback = brightIn(line);
    EXPECT_GT(fallback, 20);
    box->setVersionString("TARVON2.0.0.0X (64-bit)");
    EXPECT_EQ(brightIn(line), fallback) << "the same text draws the same";
    box->setVersionString("I");
    EXPECT_LT(brightIn(line), fallback) << "a text of its own wins";
    // Resets the shared static so later tests see no fallback.
    CMySplashScreen::setFallbackVersionString("");
}

TEST_F(BoxRig, CopiesKeepEverySettingAndTheirOwnStrip) {
    CBitmap* strip = solidStrip({0xFFFFFF}, 10, 300);
    box->setScrollBitmap(strip);
    box->setScrollRect(CRect(0, 0, 10, 100));
    box->setVersionString("v");
    box->setVersionXY(3, 4);
    box->display();
    box->scroll(12);
    EXPECT_TRUE(box->isTypeOf("CMySplashScreen"));
    EXPECT_TRUE(box->isTypeOf("CControl"));
    CMySplashScreen* copy = box->newCopy();
    box->setScrollBitmap(nullptr);
    strip->forget();   // the copy still holds the strip
    EXPECT_EQ(copy->getScrollPosition(), 12);
    EXPECT_TRUE(copy->isWindowOpened());
    EXPECT_EQ(copy->getOpenRect(), kOpen);
    EXPECT_EQ(copy->getClosedRect(), kClosed);
    // The copy's strip is 300 high in a 100-high window, so it wraps after 200: 12 plus 188 idles
    // reaches 200, and one more gives 0.
    for (int i = 0; i < 188; ++i) copy->idle();
    EXPECT_EQ(copy->getScrollPosition(), 200);
    copy->idle();
    EXPECT_EQ(copy->getScrollPosition(), 0);
    copy->forget();
}
