/*
 * Momentary button whose strip holds a released and a pressed frame for each state. The press
 * reuses the kick button's press, moves light the button only while the pointer is inside it, and
 * the release reports the minimum and closes the edit.
 */
#include "mycommon/variants/CMyButton.h"

#include "mycommon/variants/KickGesture.h"
#include "platform/gui/CBitmap.h"

using namespace VSTGUI;

CMyButton::CMyButton(const CRect& r, CControlListener* l, int t, CCoord h, CBitmap* bg, const CPoint& off)
    : CKickButton(r, l, t, h, bg, off) {}

void CMyButton::setState(int s) {
    if (s != state) {
        setDirty(true);
        // Redraws only on a real change; the new state is stored in either case.
        invalid();
    }
    state = s;
}

void CMyButton::draw(CDrawContext* context) {
    CPoint from = offset;
    bounceValue();
    // Frame offsets: pressed adds one image and each state two. With 30-pixel images, state 2
    // pressed starts at 30 + 120 = 150. A state of 0 or less uses the first pair.
    if (value == getMax()) from.y += heightOfOneImage;
    if (state > 0) from.y += 2 * heightOfOneImage * state;
    if (background) background->draw(context, size, from, 1.0f);
    setDirty(false);
}

CMouseEventResult CMyButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // The kick's press (edit begun, maximum reported), then followed as a move.
    if (CKickButton::onMouseDown(where, buttons) != kMouseEventHandled) return kMouseEventNotHandled;
    // The press is treated as a first move, so the pressed look appears at once.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CMyButton::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (buttons.isLeftButton()) {
        // Leaving the button while held shows it released, and coming back shows it pressed; the
        // listener is not called here.
        value = isInsideWithEdges(where, size) ? getMax() : getMin();
        if (isDirty()) invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CMyButton::onMouseUp(CPoint&, const CButtonState&) {
    // The release always reports the minimum, wherever the pointer is.
    value = getMin();
    valueChanged();
    if (isDirty()) invalid();
    endEdit();
    return kMouseEventHandled;
}
