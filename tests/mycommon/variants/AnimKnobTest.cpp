/*
 * Checks CMyAnimKnob, a knob drawn as one frame out of a vertical strip of frames. Each strip is
 * built with solidStrip so that every frame is one solid colour. shownColour draws the knob in a
 * throwaway CFrame and reads one pixel, which maps the value straight back to a frame index. The
 * tests cover frame choice, reversing and blending, clamping in setValue, and mouse drags through
 * MouseRig, which logs listener calls as strings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mycommon/variants/CMyAnimKnob.h"
#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// Frame i of a strip has its own colour.
std::uint32_t frameColour(int i) { return static_cast<std::uint32_t>(((i * 8) << 16) | (255 - i * 8)); }

// One solid frame of w x h pixels per colour, with frame i in frameColour(i).
CBitmap* numberedStrip(int frames, int w, int h) {
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < frames; ++i) colours.push_back(frameColour(i));
    return solidStrip(colours, w, h);
}

std::uint32_t shownColour(CMyAnimKnob* knob) {
    CFrame frame(CRect(0, 0, 60, 60));
    frame.addView(knob);   // lent to the frame: taken back below, not released
    // Pixel (5, 5) lies inside every knob drawn in these tests.
    const std::uint32_t c = Snapshot(&frame).rgb(5, 5);
    frame.removeView(knob, false);
    return c;
}

}  // namespace

TEST(MyAnimKnob, ValueSelectsTheFrameAtOrBelowIt) {
    CBitmap* strip = numberedStrip(31, 10, 50);
    // 31 frames of 50 px each, matching the strip built above.
    auto* knob = new CMyAnimKnob(CRect(0, 0, 10, 50), nullptr, 1, 31, 50, strip);
    struct Case {
        float value;
        int frame;
    };
    // 0.5 is offset 750 (frame 15), 1 is offset 1500 (the last frame);
    // a value between two frames shows the lower one.
    for (const Case& c : {Case{0, 0}, Case{0.5f, 15}, Case{1, 30}, Case{0.49f, 14}, Case{-3, 0}, Case{7, 30}}) {
        // Values outside 0 to 1 are clamped, so -3 shows frame 0 and 7 the last frame. 0.49 is
        // offset 735, which lies in frame 14 (700 to 749).
        knob->setValue(c.value);
        EXPECT_EQ(shownColour(knob), frameColour(c.frame)) << c.value;
    }
    // Reversed, the strip is read from the other end: value 0 shows the last frame and value 1 the
    // first.
    knob->setReversed(true);
    knob->setValue(0);
    EXPECT_EQ(shownColour(knob), frameColour(30)) << "a reversed strip starts at its last frame";
    knob->setValue(1);
    EXPECT_EQ(shownColour(knob), frameColour(0));
    knob->forget();
    strip->forget();
}

TEST(MyAnimKnob, FramesAsHighAsTheKnobFromTheImage) {
    CBitmap* strip = numberedStrip(31, 10, 50);
    // With no frame count given, the count comes from the strip: 31 frames of 50 px over a knob 50
    // px high.
    CMyAnimKnob fromImage(CRect(0, 0, 10, 50), nullptr, 1, strip);
    EXPECT_EQ(fromImage.getFrameCount(), 31);
    EXPECT_EQ(fromImage.getFrameHeight(), 50);
    // A knob 0.5 px high would give a zero frame height, which is raised to one pixel.
    CMyAnimKnob flat(CRect(0, 0, 10, 0.5), nullptr, 1, strip);
    EXPECT_EQ(flat.getFrameHeight(), 1) << "a frame is at least a pixel high";
    // Without a strip the knob has a single frame.
    CMyAnimKnob noImage(CRect(0, 0, 10, 50), nullptr, 1, nullptr);
    EXPECT_EQ(noImage.getFrameCount(), 1);
    strip->forget();
}

TEST(MyAnimKnob, BlendFadesTheNextFrameIn) {
    CBitmap* strip = solidStrip({0xFF0000, 0x0000FF, 0x00FF00}, 10, 10);
    auto* knob = new CMyAnimKnob(CRect(0, 0, 10, 10), nullptr, 1, 3, 10, strip);
    strip->forget();
    knob->setValue(0.25f);   // half way from frame 0 to frame 1
    EXPECT_EQ(shownColour(knob), 0xFF0000u) << "without blending: the lower frame";
    knob->setBlend(true);
    const std::uint32_t mixed = shownColour(knob);
    // With blending, the shown colour is an even mix of frame 0 and frame 1, so red and blue each
    // land near 128, within 2 for rounding.
    EXPECT_NEAR(static_cast<int>(mixed >> 16), 128, 2);
    EXPECT_NEAR(static_cast<int>(mixed & 255), 128, 2);
    knob->setValue(1);
    EXPECT_EQ(shownColour(knob), 0x00FF00u) << "the last frame has nothing above it";
    knob->forget();
}

TEST(MyAnimKnob, SetValueStaysInRangeAndMarksForRedraw) {
    // No strip is needed, since only the value and the dirty flag are checked.
    CMyAnimKnob knob(CRect(0, 0, 10, 10), nullptr, 1, 3, 10, nullptr);
    knob.setDirty(false);
    knob.setValue(0);
    EXPECT_FALSE(knob.isDirty()) << "no change, no redraw";
    knob.setValue(2);
    // 2 is clamped to the maximum of 1.
    EXPECT_EQ(knob.getValue(), 1.0f);
    EXPECT_TRUE(knob.isDirty());
    // NaN is not kept and not clamped toward 1; it becomes 0.
    knob.setValue(std::nanf(""));
    EXPECT_EQ(knob.getValue(), 0.0f);
}

TEST(MyAnimKnob, CircularDragNeverWrapsAcrossTheGap) {
    // The scale runs clockwise from down-left (0) over the top (0.5) to down-right (1).
    struct Path {
        float start;
        std::vector<CPoint> moves;
        float end;
    };
    const Path paths[] = {
        // Up to the maximum, then on past the bottom: stays at the maximum.
        {0.5f, {{50, 0}, {100, 50}, {60, 100}, {40, 100}, {0, 50}}, 1.0f},
        // Down to the minimum, then on past the bottom: stays at the minimum.
        {0.5f, {{50, 0}, {0, 50}, {40, 100}, {60, 100}, {100, 50}}, 0.0f},
        // Coming back the way it went is followed again.
        {0.5f, {{100, 50}, {60, 100}, {40, 100}, {60, 100}, {100, 50}}, 5.0f / 6.0f},
    };
    for (const Path& path : paths) {
        MouseRig rig;
        // The knob fills the 100 x 100 rig, so its centre is (50, 50) and the press at (50, 0) is
        // straight up, value 0.5.
        auto* knob = rig.add(new CMyAnimKnob(CRect(0, 0, 100, 100), &rig.listener, 3, 31, 50, nullptr));
        knob->setValue(path.start);
        rig.down(50, 0);
        EXPECT_EQ(knob->getValue(), path.start) << "a press alone does not move the knob";
        // Each move sets the value from the angle around the centre. A move across the bottom gap
        // from either end stops at the end already reached.
        for (const CPoint& p : path.moves) rig.move(p.x, p.y);
        rig.up(path.moves.back().x, path.moves.back().y);
        // The scale spans 270 degrees, so left, 90 degrees before the top, is 0.5 - 90/270 = 1/6
        // and right is 5/6, where the third path ends.
        EXPECT_NEAR(knob->getValue(), path.end, 1e-5);
        // Every drag is wrapped in a begin edit and an end edit for tag 3.
        EXPECT_EQ(rig.listener.log.front(), "begin 3");
        EXPECT_EQ(rig.listener.log.back(), "end 3");
    }
}

TEST(MyAnimKnob, LinearDragQuantisesWithShift) {
    MouseRig rig;
    // The rig's editor selects linear dragging for knobs.
    rig.editor.knobMode = CKnob::kLinearMode;
    auto* knob = rig.add(new CMyAnimKnob(CRect(0, 0, 100, 100), &rig.listener, 4, 31, 50, nullptr));
    knob->setQuantize(true);
    knob->setQuantizeSteps(4);
    EXPECT_TRUE(knob->getQuantize());
    rig.down(50, 50);
    rig.move(50, -50, kLButton | kShift);   // fine: 100 px of 300 is 1/3, snapped down to 1/4
    EXPECT_FLOAT_EQ(knob->getValue(), 0.25f);
    rig.move(50, -100, kLButton | kShift);   // 150 px of 300
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    rig.move(50, -100);   // Shift let go: the drag goes on from here, unsnapped
    rig.move(70, -100);   // 20 px right of 200
    // Without Shift the full range takes 200 px, so 20 px sideways adds 0.1 to the 0.5 reached
    // with Shift.
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-6);
    rig.up(70, -100);

    knob->setQuantize(false);
    knob->setValue(0);
    rig.down(50, 50);
    rig.move(50, -50, kLButton | kShift);
    EXPECT_NEAR(knob->getValue(), 1.0f / 3.0f, 1e-6) << "quantize off: Shift only drags finely";
    rig.up(50, -50);
}

TEST(MyAnimKnob, AltSwapsLinearAndCircularAndDefaultValueWins) {
    MouseRig rig;
    rig.editor.knobMode = CKnob::kLinearMode;
    auto* knob = rig.add(new CMyAnimKnob(CRect(0, 0, 100, 100), &rig.listener, 5, 31, 50, nullptr));
    knob->setValue(0.5f);
    // Alt swaps the editor's linear mode for circular during this drag.
    rig.down(50, 50, kLButton | kAlt);
    rig.move(0, 50, kLButton | kAlt);   // circular: left is 1/6
    EXPECT_NEAR(knob->getValue(), 1.0f / 6.0f, 1e-5);
    rig.up(0, 50);
    knob->setDefaultValue(0.75f);
    // Control-click jumps to the default value and asks for no further mouse events.
    EXPECT_EQ(rig.down(50, 50, kLButton | kControl), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(knob->getValue(), 0.75f);
    // A right-button press alone is not handled.
    EXPECT_EQ(rig.down(50, 50, kRButton), kMouseEventNotHandled);
    EXPECT_TRUE(knob->isTypeOf("CKnob"));
    // The copy keeps the frame count.
    CMyAnimKnob* copy = knob->newCopy();
    EXPECT_EQ(copy->getFrameCount(), 31);
    copy->forget();
}
