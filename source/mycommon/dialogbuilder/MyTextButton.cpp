/*
 * Gives the toolkit's text button a gradient face that switches between the class's rest and hover
 * colours as the pointer enters and leaves; presses stay with the base class.
 */
#include "mycommon/dialogbuilder/MyTextButton.h"

using namespace VSTGUI;

MyTextButton::MyTextButton(const CRect& r, CControlListener* l, int t, const char* title) : CTextButton(r, l, t, title) {}

void MyTextButton::shade(const CColor& start, const CColor& end) {
    setGradientStartColor(start);
    setGradientEndColor(end);
    // Opacity is forced to full and invalid() marks the button for redraw, so the new gradient
    // shows at once.
    setAlphaValue(1.0f);
    invalid();
}

CMouseEventResult MyTextButton::onMouseEntered(CPoint& where, const CButtonState& buttons) {
    shade(kHoverGradientStart, kHoverGradientEnd);
    return CTextButton::onMouseEntered(where, buttons);
}

CMouseEventResult MyTextButton::onMouseExited(CPoint& where, const CButtonState& buttons) {
    shade(kGradientStart, kGradientEnd);
    return CTextButton::onMouseExited(where, buttons);
}
