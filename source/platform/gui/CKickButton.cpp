/*
 * Drives a momentary button through one edit per press: the press sends the maximum, moving the
 * pointer off and back on only changes which film-strip frame shows, and the release sends the
 * minimum.
 */
#include "platform/gui/CKickButton.h"

#include "platform/gui/FilmStrip.h"

namespace VSTGUI {

CKickButton::CKickButton(const CRect& r, CControlListener* l, int t, CBitmap* bg, const CPoint& off)
    : CControl(r, l, t, bg), offset(off), heightOfOneImage(r.height()) {
    // Starts released, so draw shows frame 0 until the first press.
    value = vmin;
}

CKickButton::CKickButton(const CRect& r, CControlListener* l, int t, CCoord h, CBitmap* bg, const CPoint& off)
    : CControl(r, l, t, bg), offset(off), heightOfOneImage(h) {
    value = vmin;
}

void CKickButton::draw(CDrawContext* context) {
    drawFilmStripFrame(background, context, size, value == vmax ? 1 : 0, heightOfOneImage, offset);
    setDirty(false);
}

CMouseEventResult CKickButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    beginEdit();
    value = vmax;
    invalid();
    valueChanged();
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!isEditing()) return kMouseEventNotHandled;
    // Leaving the button while pressed shows it released; coming back presses it again.
    const float want = size.pointInside(where) ? vmax : vmin;
    // Only the shown frame changes while dragging; the listener hears nothing more until the
    // release.
    if (want != value) {
        value = want;
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint& where, const CButtonState&) {
    if (!isEditing()) return kMouseEventNotHandled;
    // Released outside the button, the value is already the minimum and no second valueChanged is
    // sent; the redraw and endEdit still happen.
    if (value == vmax) {
        // Released over the button: the kick ends with the minimum.
        value = vmin;
        valueChanged();
    }
    invalid();
    endEdit();
    return kMouseEventHandled;
}

}  // namespace VSTGUI
