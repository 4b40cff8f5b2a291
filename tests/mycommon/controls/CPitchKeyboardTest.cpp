/*
 * Checks the pitch keyboard control: which key a press at each point selects, the begin/value/end
 * reports while pressing, dragging and releasing, which key image is drawn, and copying. The
 * fixture places a 100-pixel-high keyboard at (10,20) with tag 555 over a strip of five solid
 * rows, read from an offset of one row down. Values are note + 1, and 0 is sent on release.
 * pressAt() answers -1 when the press reported nothing, so presses off the keys can be told apart.
 */
#include "mycommon/controls/CPitchKeyboard.h"

#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

constexpr double kLeft = 10, kTop = 20;   // the keyboard's place in the frame
constexpr int kRow = 100;                 // view and image height
// The colours of the four rows after the first: white released, white pressed, black released,
// black pressed.
constexpr std::uint32_t kWhiteUp = 0xEEEEEE, kWhiteDown = 0xAAAAAA, kBlackUp = 0x111111, kBlackDown = 0x555555;

struct KeyboardRig : ::testing::Test {
    MouseRig rig{CRect(0, 0, 700, 140)};
    CPitchKeyboard* keys = nullptr;

    void make(double width) {
        // Four images of the keyboard, each one solid colour, below a 3-pixel band the offset skips.
        CBitmap* images = solidStrip({0xFF00FF, kWhiteUp, kWhiteDown, kBlackUp, kBlackDown}, 400, kRow);
        // The offset (0, kRow) starts the images one whole row down, so the first row is never
        // drawn.
        keys = rig.add(new CPitchKeyboard(CRect(kLeft, kTop, kLeft + width, kTop + kRow), &rig.listener, 555, kRow,
                                          images, CPoint(0, kRow)));
        images->forget();
    }
    // Presses at a point given from the keyboard's top-left, releases, and
    // answers the value reported at the press (-1 when none).
    float pressAt(double x, double y) {
        // Cleared so that count("value") sees only this press.
        rig.listener.log.clear();
        rig.down(kLeft + x, kTop + y);
        // Read before the release, because the release reports 0.
        const float v = keys->getValue();
        const bool reported = rig.listener.count("value") > 0;
        rig.up(kLeft + x, kTop + y);
        return reported ? v : -1;
    }
    std::uint32_t shown(double x, double y) {
        Snapshot shot(&rig.frame);
        return shot.rgb(static_cast<int>(kLeft + x), static_cast<int>(kTop + y));
    }
};

}  // namespace

TEST_F(KeyboardRig, HitZonesAtTheirEdges) {
    make(399);
    struct Case {
        double x, y;
        float value;   // note + 1
    };
    // A black key takes clicks only down to y 68: (24,68) gives C sharp (2) but (24,69) gives D
    // (3). Likewise (15,30) is C sharp, while (15,70) falls below it onto the white C (1).
    const Case cases[] = {
        {0, 0, 1},     {5, 80, 1},    {11, 10, 1},   {12, 10, 2},   {15, 30, 2},   {15, 70, 1},   {24, 68, 2},
        {24, 69, 3},   {25, 10, 3},   {30, 10, 3},   {31, 10, 4},   {43, 10, 4},   {44, 10, 5},   {67, 10, 6},
        {68, 10, 7},   {81, 10, 7},   {82, 10, 8},   {87, 10, 8},   {88, 10, 9},   {100, 10, 9},  {101, 10, 10},
        {107, 10, 11}, {119, 10, 11}, {120, 10, 12}, {132, 99, 12}, {133, 0, 13},  {145, 10, 14}, {203, 10, 19},
        {266, 10, 25}, {380, 50, 35}, {380, 80, 36}, {398, 99, 36}, {398, 0, 36},
    };
    for (const Case& c : cases) EXPECT_EQ(pressAt(c.x, c.y), c.value) << c.x << ", " << c.y;
    // The last press, at (398,0), reported 36, so the last key is note 35.
    EXPECT_EQ(keys->getLastKey(), 35);
}

TEST_F(KeyboardRig, PressMovesAndReleaseWithTheirReports) {
    make(399);
    EXPECT_EQ(keys->getLastKey(), -1);
    // A right-button press is refused before any edit begins.
    EXPECT_EQ(rig.down(kLeft + 5, kTop + 80, kRButton), kMouseEventNotHandled);
    EXPECT_TRUE(rig.listener.log.empty()) << "no edit opened for another button";

    rig.down(kLeft + 5, kTop + 80);          // C
    rig.move(kLeft + 6, kTop + 81);          // still C: reported again
    rig.move(kLeft + 15, kTop + 30);         // C sharp
    rig.move(kLeft + 15, kTop + kRow);       // the bottom edge is inside: C
    rig.move(kLeft + 15, kTop + kRow + 1);   // below: outside, C stays held
    rig.move(kLeft + 399, kTop + 50);        // the right edge is outside
    // The moves outside the keys sent nothing, so C is still held and C sharp, left earlier, is
    // not.
    EXPECT_TRUE(keys->isKeyPressed(0));
    EXPECT_FALSE(keys->isKeyPressed(1));
    rig.up(kLeft + 399, kTop + 50);
    // Six reports: the press, the three moves that stayed on the keys (including the one to the
    // same C), and the release's 0. The two moves off the keys add none.
    EXPECT_EQ(rig.listener.log,
              (std::vector<std::string>{"begin 555", "value 555=1.000", "value 555=1.000", "value 555=2.000",
                                        "value 555=1.000", "value 555=0.000", "end 555"}));
    // The editor sees a single begin/end pair for the whole gesture.
    EXPECT_EQ(rig.editor.log, (std::vector<std::string>{"begin 555", "end 555"}));
    EXPECT_EQ(keys->getLastKey(), 0) << "the release keeps the last key";
    EXPECT_FALSE(keys->isKeyPressed(0));
}

// The view is 600 wide, but the keys end at x 398, so presses from 399 on select no key.
TEST_F(KeyboardRig, WiderViewReportsNoKeyPastTheLastDrawnOne) {
    make(600);
    EXPECT_EQ(pressAt(398, 50), 36);
    EXPECT_EQ(pressAt(399, 50), -1) << "nothing beyond the three octaves";
    EXPECT_EQ(pressAt(550, 10), -1);
    rig.listener.log.clear();
    rig.down(kLeft + 390, kTop + 50);
    rig.move(kLeft + 480, kTop + 50);   // dragged past the keys: the last key stays held
    rig.up(kLeft + 480, kTop + 50);
    EXPECT_EQ(rig.listener.log, (std::vector<std::string>{"begin 555", "value 555=36.000", "value 555=0.000",
                                                          "end 555"}));
    // After the release no key from 36 upward is held.
    for (int n = 36; n < 128; ++n) EXPECT_FALSE(keys->isKeyPressed(n)) << n;
}

TEST_F(KeyboardRig, DrawsReleasedAndPressedKeysFromTheirImages) {
    make(399);
    EXPECT_EQ(shown(5, 80), kWhiteUp);
    EXPECT_EQ(shown(15, 10), kBlackUp);
    EXPECT_EQ(shown(15, 90), kBlackUp) << "black keys are drawn the full height";
    EXPECT_EQ(shown(24, 10), kWhiteUp) << "drawn 12 wide, though they take clicks a pixel further";
    EXPECT_EQ(shown(68, 10), kWhiteUp);
    // F sharp takes clicks from x 68 but is drawn from x 69.
    EXPECT_EQ(shown(69, 10), kBlackUp);
    EXPECT_EQ(shown(133 * 2 + 107 + 11, 10), kBlackUp) << "the last black key";
    EXPECT_EQ(shown(398, 50), kWhiteUp) << "the last white key";

    rig.down(kLeft + 5, kTop + 80);
    // Pressing C swaps only that key to its pressed image; the black key next to it stays
    // released.
    EXPECT_EQ(shown(5, 80), kWhiteDown);
    EXPECT_EQ(shown(15, 90), kBlackUp);
    rig.move(kLeft + 15, kTop + 10);
    // Moving onto C sharp releases C and draws C sharp pressed.
    EXPECT_EQ(shown(5, 80), kWhiteUp);
    EXPECT_EQ(shown(15, 90), kBlackDown);
    rig.move(kLeft + 398, kTop + 50);
    EXPECT_EQ(shown(398, 50), kWhiteDown);
    rig.up(kLeft + 398, kTop + 50);
    EXPECT_EQ(shown(398, 50), kWhiteUp);
    for (int n = 0; n < 128; ++n) EXPECT_TRUE(keys->isKeyMarked(n)) << "drawing keeps every mark, key " << n;
}

TEST_F(KeyboardRig, CopyHasTheSamePressedKeys) {
    make(399);
    // Octave 1 starts at note 12, so F sharp is note 18, reported as 19.
    rig.down(kLeft + 203, kTop + 10);   // F sharp of the second octave
    // Copied while the key is held: the copy keeps key 18 pressed after the original is released.
    CPitchKeyboard* copy = keys->newCopy();
    rig.up(kLeft + 203, kTop + 10);
    EXPECT_TRUE(copy->isTypeOf("CPitchKeyboard"));
    EXPECT_TRUE(copy->isKeyPressed(18));
    EXPECT_EQ(copy->getLastKey(), 18);
    EXPECT_EQ(copy->getValue(), 19.0f);
    EXPECT_FALSE(keys->isKeyPressed(18));
    copy->forget();
}

TEST_F(KeyboardRig, ClickHandlerPressesAndReleasesAtOnce) {
    make(399);
    CPoint c(kLeft + 5, kTop + 80);
    // The click handler ignores the right button entirely.
    keys->mouse(nullptr, c, kRButton);
    EXPECT_TRUE(rig.listener.log.empty());
    keys->mouse(nullptr, c, kLButton);
    // A left click does the whole press in one call. The release value 0 arrives after the end
    // report.
    EXPECT_EQ(rig.listener.log, (std::vector<std::string>{"begin 555", "value 555=1.000", "end 555", "value 555=0.000"}));
    EXPECT_EQ(keys->getLastKey(), 0);
    EXPECT_FALSE(keys->isKeyPressed(0));
    rig.listener.log.clear();
    // Left with shift sends only the release, and the last key becomes -1 again.
    keys->mouse(nullptr, c, kLButton | kShift);   // not the left button alone: only the release
    EXPECT_EQ(rig.listener.log, (std::vector<std::string>{"value 555=0.000"}));
    EXPECT_EQ(keys->getLastKey(), -1);
}
