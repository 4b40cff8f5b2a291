/*
 * Connects the digit display to a DigitDrag at half a unit per pixel. The press opens the edit and
 * then runs as the first move. Moves and the release go straight to the drag, and the wheel goes
 * to DigitDrag's static handler.
 */
#include "mycommon/controls/CScrollDigits.h"

using namespace VSTGUI;

CScrollDigits::CScrollDigits(const CRect& size, CControlListener* listener, int tag, int value, int digits, int* xpos,
                             int* ypos, int width, int height, CBitmap* background)
    : CSpecialDigit(size, listener, tag, value, digits, xpos, ypos, width, height, background) {}

CMouseEventResult CScrollDigits::onMouseDown(CPoint& where, const CButtonState& buttons) {
    const CMouseEventResult result = drag.press(*this, where, buttons);
    // A press without the left button is passed back unhandled, so no move runs for it.
    if (result != kMouseEventHandled) return result;
    return onMouseMoved(where, buttons);
}

CMouseEventResult CScrollDigits::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    return drag.move(*this, where, buttons);
}

CMouseEventResult CScrollDigits::onMouseUp(CPoint&, const CButtonState&) { return drag.release(*this); }

bool CScrollDigits::onWheel(const CPoint&, const CMouseWheelAxis&, const float& distance, const CButtonState& buttons) {
    return DigitDrag::wheel(*this, distance, buttons);
}
