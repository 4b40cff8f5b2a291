/*
 * Turns a text button into one that sets its maximum on the press and its minimum on the release,
 * with both inside one open edit.
 */
#include "mycommon/dialogbuilder/CMyTextButton.h"

using namespace VSTGUI;

CMyTextButton::CMyTextButton(const CRect& r, CControlListener* l, int t, const char* title) : CTextButton(r, l, t, title) {}

CMouseEventResult CMyTextButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    beginEdit();
    value = vmax;
    invalid();
    valueChanged();
    return kMouseEventHandled;
}

CMouseEventResult CMyTextButton::onMouseUp(CPoint&, const CButtonState&) {
    value = vmin;
    valueChanged();
    // The button is redrawn only if the value change marked it dirty.
    if (isDirty()) invalid();
    endEdit();
    return kMouseEventHandled;
}
