#pragma once
// How a digit display is edited with the mouse: a vertical drag sets the
// value at the press minus `factor` per pixel moved down (a tenth of that
// with Shift), so moving up raises it; the wheel adds ten wheel increments
// per step (one with Shift), each step a complete edit. Values stay within
// the control's range; a view whose mouse is off takes neither.
#include "platform/gui/CControl.h"

class DigitDrag {
public:
    explicit DigitDrag(float factor) : factor(factor) {}

    // Not handled without the left button. Otherwise opens the edit and
    // reports the value at the press; the control then treats the press as
    // its first move.
    VSTGUI::CMouseEventResult press(VSTGUI::CControl& control, const VSTGUI::CPoint& where,
                                    const VSTGUI::CButtonState& buttons);
    VSTGUI::CMouseEventResult move(VSTGUI::CControl& control, const VSTGUI::CPoint& where,
                                   const VSTGUI::CButtonState& buttons);
    // Reports the value once more and closes the edit.
    VSTGUI::CMouseEventResult release(VSTGUI::CControl& control);
    static bool wheel(VSTGUI::CControl& control, float distance, const VSTGUI::CButtonState& buttons);

private:
    float factor;
    float startValue = 0;
    VSTGUI::CPoint startPoint;
};
