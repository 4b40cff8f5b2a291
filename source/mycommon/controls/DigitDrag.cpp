/*
 * Shared mouse editing for the digit displays. Press, move and release keep the drag's starting
 * point and value, while the wheel needs no state.
 */
#include "mycommon/controls/DigitDrag.h"

using namespace VSTGUI;

CMouseEventResult DigitDrag::press(CControl& c, const CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    startValue = c.getValue();
    startPoint = where;
    c.beginEdit();
    c.invalid();
    c.valueChanged();
    return kMouseEventHandled;
}

CMouseEventResult DigitDrag::move(CControl& c, const CPoint& where, const CButtonState& buttons) {
    if (!c.getMouseEnabled() || !c.isEditing()) return kMouseEventNotHandled;
    if (buttons.isLeftButton()) {
        const float fine = (buttons & CControl::kZoomModifier) ? 0.1f : 1.0f;
        // Example: factor 0.5, start value 40, pointer 20 pixels above the press gives 40 + 10 =
        // 50, or 41 with Shift.
        c.setValueFromGesture(startValue - factor * static_cast<float>(where.y - startPoint.y) * fine);
    }
    return kMouseEventHandled;
}

CMouseEventResult DigitDrag::release(CControl& c) {
    c.valueChanged();
    c.invalid();
    c.endEdit();
    return kMouseEventHandled;
}

bool DigitDrag::wheel(CControl& c, float distance, const CButtonState& buttons) {
    if (!c.getMouseEnabled()) return false;
    const float steps = (buttons & CControl::kZoomModifier) ? 1.0f : 10.0f;
    const float before = c.getValue();
    c.setValue(before + distance * c.getWheelInc() * steps);
    // The value is clamped before the comparison, so a turn at the end of the range reports
    // nothing but is still taken.
    c.bounceValue();
    if (c.getValue() != before) {
        c.invalid();
        c.beginEdit();
        c.valueChanged();
        c.endEdit();
    }
    return true;
}
