/*
 * Checks the KnobDrag helper on a knob in linear mode. Without shift the value follows the pixel
 * distance. With shift, finer movement is cut down to steps of 1/4. SteppedKnob sends its three
 * mouse handlers to the helper and moves only while an edit is open. Going by the cases, 100 px up
 * gives 0.5 without shift, so the full range is 200 px. With shift, 100 px gives 1/3, cut to 0.25,
 * so the range is 300 px; 240 px gives 0.8, cut to 0.75.
 */
#include "mycommon/controls/KnobDrag.h"

#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// A knob that quantizes its fine drag to quarters, as a stepped film-strip knob does.
struct SteppedKnob : CKnob {
    // Holds the drag state from press through release.
    KnobDrag drag;
    SteppedKnob() : CKnob(CRect(0, 0, 40, 40), nullptr, 1, nullptr, nullptr) {}
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override {
        return drag.press(*this, where, buttons);
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override {
        // A move with no press before it is not handled, so hovering never changes the value.
        if (!isEditing()) return kMouseEventNotHandled;
        // The 4.0f is the step count that fine drags are cut to.
        drag.move(*this, where, buttons, 4.0f);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint&, const CButtonState&) override {
        drag.release(*this);
        return kMouseEventHandled;
    }
};

}  // namespace

TEST(KnobDrag, QuantizedStepsOnlyWhileShiftIsHeld) {
    struct Case {
        int buttons;
        double up;
        float expect;
    };
    const Case cases[] = {
        {kLButton, 100, 0.5f},            // coarse: no steps
        {kLButton, 70, 0.35f},
        {kLButton | kShift, 100, 0.25f},  // 1/3 down to a quarter
        {kLButton | kShift, 240, 0.75f},  // 0.8 down to three quarters
        {kLButton | kShift, 300, 1.0f},
    };
    for (const Case& c : cases) {
        MouseRig rig;
        // Set before the knob is added, so the press uses linear mode.
        rig.editor.knobMode = CKnob::kLinearMode;
        auto* knob = rig.add(new SteppedKnob);
        knob->setValue(0.0f);
        rig.down(20, 20, c.buttons);
        rig.move(20, 20 - c.up, c.buttons);
        rig.up(20, 20 - c.up, c.buttons);
        EXPECT_NEAR(knob->getValue(), c.expect, 1e-6) << c.up << " up, buttons " << c.buttons;
        EXPECT_TRUE(knob->drag.isLinear());
    }
}
