/*
 * Draws frame 1 at the maximum and frame 0 otherwise, without offset, and flips the value on each
 * left press.
 */
#include "platform/gui/COnOffButton.h"

#include "platform/gui/FilmStrip.h"

namespace VSTGUI {

COnOffButton::COnOffButton(const CRect& r, CControlListener* l, int t, CBitmap* bg, int st)
    : CControl(r, l, t, bg), heightOfOneImage(r.height()), style(st) {}

void COnOffButton::draw(CDrawContext* context) {
    drawFilmStripFrame(background, context, size, value == vmax ? 1 : 0, heightOfOneImage);
    setDirty(false);
}

CMouseEventResult COnOffButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    toggleAsEdit();
    // The whole toggle happens at the press, so no moves or release are asked for.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

}  // namespace VSTGUI
