/*
 * Checks the scrolling digit displays. Dragging and the wheel change the value, kept within 0 to
 * 10^digits - 1, and each gesture sends begin/value/end reports. Each digit place draws the image
 * of its decimal digit. DigitsRig builds a three-place CScrollDigits (tag 108, starting at 100) at
 * x 20, 25 and 30, each place a 5x6 image from a ten-frame strip of solid colours. shownDigits
 * reads one pixel inside each place and finds it in that place's palette.
 */
#include <gtest/gtest.h>

#include <limits>

#include "mycommon/controls/CScrollDigits.h"
#include "mycommon/controls/CScrollMultipleDigits.h"
#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// The size of one digit image, which is also the height of one strip frame.
constexpr int kW = 5, kH = 6;

struct DigitsRig : ::testing::Test {
    MouseRig rig;
    std::vector<std::uint32_t> images = distinctColours(10);   // the images 0 to 9
    int xs[3] = {20, 25, 30}, ys[3] = {20, 20, 20};
    CScrollDigits* digits = nullptr;

    void SetUp() override {
        CBitmap* strip = solidStrip(images, kW, kH);
        // The 15-pixel-wide view covers the three 5-pixel places; 100 is the starting value and 3
        // the number of digits.
        digits = rig.add(new CScrollDigits(CRect(20, 20, 35, 26), &rig.listener, 108, 100, 3, xs, ys, kW, kH, strip));
        strip->forget();
    }
};

// The image index each digit place shows, -1 when it shows none of them.
std::vector<int> shownDigits(CFrame* frame, const std::vector<int>& xs, int y,
                             const std::vector<std::vector<std::uint32_t>>& strips) {
    Snapshot shot(frame);
    std::vector<int> out;
    for (size_t i = 0; i < xs.size(); ++i) {
        // One pixel in from the place's top-left corner keeps the sample inside the 5x6 image.
        const std::uint32_t c = shot.rgb(xs[i] + 1, y + 1);
        int found = -1;
        for (int d = 0; d < 10; ++d)
            if (strips[i][static_cast<size_t>(d)] == c) found = d;
        out.push_back(found);
    }
    return out;
}

}  // namespace

TEST_F(DigitsRig, DragUpRaisesHalfAUnitPerPixelAndShiftATenth) {
    rig.down(25, 23);
    rig.move(25, 13);   // 10 up
    EXPECT_EQ(digits->getValue(), 105.0f);
    // Distances are measured from the press, not from the last move: y 33 is 10 below 23, so 100 -
    // 5 = 95.
    rig.move(25, 33);   // 10 below the press
    EXPECT_EQ(digits->getValue(), 95.0f);
    // With shift the same 10 px counts a tenth as much: 100 - 0.5.
    rig.move(25, 33, kLButton | kShift);   // the same distance, fine
    EXPECT_FLOAT_EQ(digits->getValue(), 99.5f);
    rig.move(25, 33, kLButton | kShift);   // nothing changed: not reported
    // 5000 px down would go far below 0 and is clamped.
    rig.move(25, 5000);
    EXPECT_EQ(digits->getValue(), 0.0f) << "clamped at the bottom of the range";
    rig.move(25, -5000);
    EXPECT_EQ(digits->getValue(), 999.0f) << "and at 10^3 - 1";
    rig.up(25, -5000);
    // The release reports the current value again (999) before the end.
    EXPECT_EQ(rig.listener.log,
              (std::vector<std::string>{"begin 108", "value 108=100.000", "value 108=105.000", "value 108=95.000",
                                        "value 108=99.500", "value 108=0.000", "value 108=999.000", "value 108=999.000",
                                        "end 108"}));
    EXPECT_EQ(rig.editor.log, (std::vector<std::string>{"begin 108", "end 108"}));
}

TEST_F(DigitsRig, PressWithoutMovingReportsTheValueAtPressAndRelease) {
    EXPECT_EQ(rig.down(25, 23, kRButton), kMouseEventNotHandled);
    rig.down(25, 23);
    rig.up(25, 23);
    // A press with no movement reports the value twice: once at the press and once at the release.
    EXPECT_EQ(rig.listener.log, (std::vector<std::string>{"begin 108", "value 108=100.000", "value 108=100.000",
                                                          "end 108"}));
}

TEST_F(DigitsRig, WheelStepsTenIncrementsOrOneWithShiftEachAWholeEdit) {
    // Going by the values, one wheel step is one unit, and a tenth of a unit with shift; -3 goes
    // down 3.
    EXPECT_TRUE(rig.wheel(25, 23, 1.0f));
    EXPECT_FLOAT_EQ(digits->getValue(), 101.0f);
    EXPECT_TRUE(rig.wheel(25, 23, 1.0f, kShift));
    EXPECT_FLOAT_EQ(digits->getValue(), 101.1f);
    EXPECT_TRUE(rig.wheel(25, 23, -3.0f));
    EXPECT_FLOAT_EQ(digits->getValue(), 98.1f);
    // Each wheel call is its own begin/value/end edit.
    EXPECT_EQ(rig.listener.count("begin 108"), 3);
    EXPECT_EQ(rig.listener.count("value 108"), 3);
    EXPECT_EQ(rig.listener.count("end 108"), 3);
    digits->setValue(999.0f);
    EXPECT_TRUE(rig.wheel(25, 23, 1.0f));
    EXPECT_EQ(digits->getValue(), 999.0f);
    EXPECT_EQ(rig.listener.count("value 108"), 3) << "at the top a step changes nothing and reports nothing";
    digits->setMouseEnabled(false);
    // With the mouse off, both the frame and the display itself refuse the wheel.
    EXPECT_FALSE(rig.wheel(25, 23, -1.0f));
    EXPECT_FALSE(digits->onWheel(CPoint(25, 23), -1.0f, 0)) << "the display itself refuses too";
    EXPECT_EQ(digits->getValue(), 999.0f);
}

TEST_F(DigitsRig, ThreeDigitValueDrawsMostSignificantFirst) {
    digits->setZoomFactor(3.0f);   // settings the display keeps but does not use
    digits->setRange(50.0f);
    const std::vector<std::vector<std::uint32_t>> strips(3, images);
    digits->setValue(407.0f);
    // 407 splits into 4, 0, 7 with the most significant digit leftmost.
    EXPECT_EQ(shownDigits(&rig.frame, {20, 25, 30}, 20, strips), (std::vector<int>{4, 0, 7}));
    digits->setValue(9.0f);
    // Small values are padded with leading zeros.
    EXPECT_EQ(shownDigits(&rig.frame, {20, 25, 30}, 20, strips), (std::vector<int>{0, 0, 9}));
    CScrollDigits* copy = digits->newCopy();
    EXPECT_TRUE(copy->isTypeOf("CScrollDigits"));
    // The copy also counts as a CSpecialDigit and keeps the value 9.
    EXPECT_TRUE(copy->isTypeOf("CSpecialDigit"));
    EXPECT_EQ(copy->getValue(), 9.0f);
    copy->forget();
}

TEST(CScrollMultipleDigits, EachPlaceDrawsFromItsOwnStrip) {
    MouseRig rig;
    const std::vector<std::vector<std::uint32_t>> strips = {distinctColours(10), distinctColours(30),
                                                            distinctColours(10)};
    std::vector<std::vector<std::uint32_t>> shownStrips;
    CBitmap* bitmaps[3];
    for (int i = 0; i < 3; ++i) {
        // Place 1 uses the tail of a longer palette, so a digit drawn from the wrong strip shows.
        std::vector<std::uint32_t> palette(strips[static_cast<size_t>(i)].end() - 10, strips[static_cast<size_t>(i)].end());
        shownStrips.push_back(palette);
        // Image sizes 4x5, 5x6 and 6x7 match the widths and heights given per place below.
        bitmaps[i] = solidStrip(palette, 4 + i, 5 + i);
    }
    int xs[3] = {10, 20, 30}, ys[3] = {10, 12, 14}, ws[3] = {4, 5, 6}, hs[3] = {5, 6, 7};
    auto* number = rig.add(new CScrollMultipleDigits(CRect(10, 10, 40, 25), &rig.listener, 5, 407, 3, xs, ys, ws, hs,
                                                     bitmaps));
    for (CBitmap* b : bitmaps) b->forget();
    // The maximum comes from the digit count: 10^3 - 1.
    EXPECT_EQ(number->getMax(), 999.0f);
    // Each place at its own y: read each one separately.
    auto shown = [&](int place) {
        Snapshot shot(&rig.frame);
        const std::uint32_t c = shot.rgb(xs[place] + 1, ys[place] + 1);
        for (int d = 0; d < 10; ++d)
            if (shownStrips[static_cast<size_t>(place)][static_cast<size_t>(d)] == c) return d;
        return -1;
    };
    EXPECT_EQ((std::vector<int>{shown(0), shown(1), shown(2)}), (std::vector<int>{4, 0, 7}));
    // NaN shows as all zeros.
    number->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ((std::vector<int>{shown(0), shown(1), shown(2)}), (std::vector<int>{0, 0, 0}));
    number->setValue(5000.0f);
    EXPECT_EQ((std::vector<int>{shown(0), shown(1), shown(2)}), (std::vector<int>{9, 9, 9})) << "clamped to 999";
}

TEST(CScrollMultipleDigits, DragsAQuarterUnitPerPixelAndMarksChangesForRedraw) {
    MouseRig rig;
    // Null place, size and bitmap arrays are accepted: the display can still be dragged without
    // drawing anything.
    auto* number = rig.add(new CScrollMultipleDigits(CRect(0, 0, 30, 10), &rig.listener, 6, 50, 2, nullptr, nullptr,
                                                     nullptr, nullptr, nullptr));
    EXPECT_EQ(number->getMax(), 99.0f);
    rig.down(5, 5);
    // 20 px up at a quarter unit per pixel: 50 + 5.
    rig.move(5, -15);   // 20 up
    EXPECT_EQ(number->getValue(), 55.0f);
    // With shift the same 20 px, counted from the press, adds a fortieth per pixel: 50 + 0.5.
    rig.move(5, -15, kLButton | kShift);
    EXPECT_FLOAT_EQ(number->getValue(), 50.5f);
    rig.up(5, -15);
    EXPECT_EQ(rig.listener.log, (std::vector<std::string>{"begin 6", "value 6=50.000", "value 6=55.000",
                                                          "value 6=50.500", "value 6=50.500", "end 6"}));
    // A wheel step adds one unit: 50.5 to 51.5.
    EXPECT_TRUE(rig.wheel(5, 5, 1.0f));
    EXPECT_FLOAT_EQ(number->getValue(), 51.5f);

    // Drawing clears the dirty flag, so the checks below see only what setValue marks.
    Snapshot drawn(&rig.frame);
    EXPECT_FALSE(number->isDirty());
    number->setValue(51.5f);
    EXPECT_FALSE(number->isDirty()) << "the same value needs no redraw";
    number->setValue(7.0f);
    EXPECT_TRUE(number->isDirty());
    number->setMouseEnabled(false);
    EXPECT_FALSE(number->onWheel(CPoint(5, 5), 1.0f, 0));
    CPoint p(5, 0);
    // With the mouse off, moves are refused as well as the wheel.
    EXPECT_EQ(number->onMouseMoved(p, kLButton), kMouseEventNotHandled);
}

TEST(CScrollMultipleDigits, DigitCountIsLimitedToSeven) {
    int zeros[9] = {};
    // Nine digits asked for, capped at seven: the maximum becomes 9999999.
    CScrollMultipleDigits wide(CRect(0, 0, 10, 10), nullptr, 1, 0, 9, zeros, zeros, zeros, zeros, nullptr);
    EXPECT_EQ(wide.getDigits(), 7);
    EXPECT_EQ(wide.getMax(), 9999999.0f);
    // A negative digit count becomes 0, so the maximum 10^0 - 1 is 0 and the starting value 5 is
    // clamped to 0.
    CScrollMultipleDigits none(CRect(0, 0, 10, 10), nullptr, 1, 5, -2, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(none.getDigits(), 0);
    EXPECT_EQ(none.getValue(), 0.0f);
    // A display without digits draws nothing, without dividing by zero.
    CDrawContext* ctx = CDrawContext::createOffscreen(10, 10);
    none.draw(ctx);
    ctx->forget();
}
