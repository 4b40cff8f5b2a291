/*
 * Checks the look and behaviour of text buttons, check boxes, a text edit and sliders. Look tests
 * draw a CFrame into a Snapshot and compare packed 0xRRGGBB values, or full pixels with alpha.
 * Behaviour tests use MouseRig, which sends presses to the frame; its RecordingListener counts the
 * reported messages, such as "value 3", by tag.
 */
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "platform/gui/CSlider.h"
#include "platform/gui/CTextButton.h"
#include "platform/gui/CTextEdit.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// Takes one 8-bit component of a packed pixel: shift 16 for red, 8 for green, 0 for blue, 24 for
// alpha.
std::uint32_t channel(std::uint32_t argb, int shift) { return (argb >> shift) & 255; }

}  // namespace

TEST(TextButtonLook, GradientFrameAndHighlight) {
    CFrame frame(CRect(0, 0, 60, 40));
    auto* button = new CTextButton(CRect(0, 0, 60, 40), nullptr, 1, "");
    button->setGradientStartColor(CColor(200, 0, 0));
    button->setGradientEndColor(CColor(0, 0, 200));
    button->setGradientStartColorHighlighted(CColor(0, 200, 0));
    button->setGradientEndColorHighlighted(CColor(0, 200, 0));
    button->setFrameColor(CColor(255, 255, 0));
    button->setFrameColorHighlighted(CColor(0, 255, 255));
    button->setFrameWidth(2);
    frame.addView(button);
    {
        Snapshot shot(&frame);
        // Rows 3 and 36 lie inside the two-pixel frame, so they sample the gradient and not the
        // border.
        const std::uint32_t top = shot.rgb(30, 3), bottom = shot.rgb(30, 36);
        EXPECT_GT(channel(top, 16), channel(bottom, 16)) << "red fades out downwards";
        EXPECT_LT(channel(top, 0), channel(bottom, 0)) << "blue grows downwards";
        EXPECT_EQ(shot.rgb(30, 0), 0xFFFF00u) << "frame, two pixels wide, inside the rectangle";
        EXPECT_EQ(shot.rgb(30, 1), 0xFFFF00u);
        EXPECT_EQ(shot.rgb(0, 20), 0xFFFF00u);
    }
    button->setValue(1);
    {
        Snapshot shot(&frame);
        // The highlighted start and end colours are the same green (200 = 0xC8), so the whole fill
        // has that one value.
        EXPECT_EQ(shot.rgb(30, 20), 0x00C800u) << "highlighted gradient while pressed";
        EXPECT_EQ(shot.rgb(30, 0), 0x00FFFFu);
    }
    button->setValue(0);
    button->setAlphaValue(0.5f);
    button->setFrameWidth(0);
    {
        Snapshot shot(&frame);
        // pixel() keeps the alpha byte. Half alpha gives about 128, and the tolerance of 2 allows
        // for rounding. With the frame width at 0, row 0 shows the fill.
        EXPECT_NEAR(static_cast<int>(shot.pixel(30, 0) >> 24), 128, 2) << "the view's alpha fades the button";
    }
}

TEST(TextButtonLook, RoundCornersLeaveTheCornerEmpty) {
    CFrame frame(CRect(0, 0, 40, 20));
    auto* button = new CTextButton(CRect(0, 0, 40, 20), nullptr, 1, "");
    button->setFillColor(CColor(90, 90, 90));
    button->setFrameWidth(0);
    button->setRoundRadius(8);
    frame.addView(button);
    Snapshot shot(&frame);
    // With radius 8 the corner pixel lies outside the rounded shape and stays fully transparent.
    EXPECT_EQ(shot.pixel(0, 0), 0u);
    EXPECT_EQ(shot.rgb(20, 10), 0x5A5A5Au);
    EXPECT_EQ(shot.rgb(20, 0), 0x5A5A5Au) << "the straight edge between the corners is filled";
}

TEST(CheckBoxLook, FillFrameAndCrossMark) {
    // A 14 px box: the cross runs through its middle, a tick does not reach the top-left corner.
    struct Case {
        int style;
        bool markAtTopLeft;
    };
    // Style 0 draws a mark that leaves pixel (4, 4) in fill colour, while the cross style paints
    // it in the mark colour.
    for (const Case& c : {Case{0, false}, Case{CCheckBox::kDrawCrossBox, true}}) {
        CFrame frame(CRect(0, 0, 80, 14));
        auto* box = new CCheckBox(CRect(0, 0, 80, 14), nullptr, 1, "", c.style);
        box->setBoxFillColor(CColor(60, 60, 60));
        box->setBoxFrameColor(CColor(10, 10, 10));
        box->setCheckMarkColor(CColor(130, 130, 130));
        frame.addView(box);
        {
            Snapshot shot(&frame);
            EXPECT_EQ(shot.rgb(0, 7), 0x0A0A0Au) << "frame";
            EXPECT_EQ(shot.rgb(4, 4), 0x3C3C3Cu) << "fill, no mark while off";
        }
        box->setValue(1);
        Snapshot shot(&frame);
        EXPECT_EQ(shot.rgb(4, 4) == 0x828282u, c.markAtTopLeft) << c.style;
    }
}

// One typed character plus two backspaces that delete "b" and "a" give the three reports. The
// third backspace finds nothing to delete.
TEST(TextEditImmediate, EveryChangingKeystrokeIsReported) {
    MouseRig rig;
    RecordingListener& listener = rig.listener;
    CFrame& frame = rig.frame;
    auto* edit = rig.add(new CTextEdit(CRect(0, 0, 100, 20), &listener, 3, "a"));
    edit->setImmediateTextChange(true);
    // The press gives the edit focus, so the keys that follow reach it.
    rig.down(5, 5);
    VstKeyCode k;
    k.character = 'b';
    frame.onKeyDown(k);
    EXPECT_STREQ(edit->getText(), "ab");
    k = VstKeyCode{};
    k.virt = CTextEdit::kVKeyBack;
    frame.onKeyDown(k);
    frame.onKeyDown(k);
    frame.onKeyDown(k);   // nothing left to delete: no report
    EXPECT_EQ(listener.count("value 3"), 3);
    edit->setImmediateTextChange(false);
    k = VstKeyCode{};
    k.character = 'z';
    frame.onKeyDown(k);
    EXPECT_EQ(listener.count("value 3"), 3) << "without it only Return reports";
}

// Both sliders use a 10 px handle. Horizontally it travels 90 px, from 0 .. 10 at the minimum to
// 90 .. 100 at the maximum.
TEST(SliderHandleRange, HandleTravelsInsideItsRange) {
    MouseRig rig;
    RecordingListener& listener = rig.listener;
    CBitmap* handle = solidStrip({0xFFFFFF}, 10, 10);
    auto* h = new CHorizontalSlider(CRect(0, 0, 100, 10), &listener, 1, CPoint(0, 0), 100, handle, nullptr);
    auto* v = new CVerticalSlider(CRect(150, 0, 160, 100), &listener, 2, CPoint(0, 0), 100, handle, nullptr);
    // The test drops its own reference once both sliders have been given the bitmap.
    handle->forget();
    h->setStyle(CSlider::kHorizontal | CSlider::kLeft);
    v->setStyle(CSlider::kVertical | CSlider::kTop);
    rig.add(h);
    rig.add(v);
    h->setValue(1);
    EXPECT_EQ(h->getHandleRect(), CRect(90, 0, 100, 10)) << "the far edge stops at the range's end";
    h->setValue(0);
    EXPECT_EQ(h->getHandleRect(), CRect(0, 0, 10, 10));
    v->setValue(0);
    EXPECT_EQ(v->getHandleRect(), CRect(150, 0, 160, 10)) << "minimum at the top";
    // A press in the middle of the track centres the handle there.
    rig.down(50, 5);
    rig.up(50, 5);
    EXPECT_NEAR(h->getValue(), 0.5f, 1e-6);
    // Switching to the right-hand origin mirrors the travel. Value 0.5 stays centred at 45 .. 55,
    // and value 1 moves to the left end.
    h->setStyle(CSlider::kHorizontal | CSlider::kRight);
    EXPECT_EQ(h->getHandleRect(), CRect(45, 0, 55, 10));
    h->setValue(1);
    EXPECT_EQ(h->getHandleRect(), CRect(0, 0, 10, 10)) << "minimum at the right end";
}
