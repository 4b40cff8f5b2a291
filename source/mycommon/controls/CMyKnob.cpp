/*
 * Draws the knob as one strip frame for its shown value and hands every mouse gesture to its
 * KnobDrag, which turns the drag into value changes. With animation on, the shown value eases
 * toward the value one step per redraw.
 */
#include "mycommon/controls/CMyKnob.h"

#include <cmath>

#include "mycommon/controls/KnobStripFrame.h"
#include "platform/gui/FilmStrip.h"

using namespace VSTGUI;

// Off until setAnimation turns it on for every knob.
bool CMyKnob::bAnimate = false;

CMyKnob::CMyKnob(const CRect& size, CControlListener* listener, int tag, int count, int height, CBitmap* background,
                 const CPoint& offset)
    : CKnob(size, listener, tag, background, nullptr, offset, 0), frameCount(count), frameHeight(height) {
    setInsetValue(0);
}

float CMyKnob::nextDrawnValue() const {
    // A shown value that is not a number would never come back: take the value.
    if (!bAnimate || !std::isfinite(drawnValue)) return value;
    // The gap is halved and snapped once under 0.05: from 0 to 1 it shows 0.5, 0.75, 0.875, 0.9375
    // and 0.96875, then 1, six redraws.
    if (std::fabs(value - drawnValue) < 0.05f) return value;
    return drawnValue + (value - drawnValue) * 0.5f;
}

void CMyKnob::draw(CDrawContext* context) {
    drawnValue = nextDrawnValue();
    // With no frames nothing is painted, but the dirty flag is still cleared.
    if (frameCount >= 1)
        drawFilmStripFrame(background, context, size, knobStripFrame(drawnValue, frameCount, frameHeight), frameHeight,
                           offset);
    setDirty(false);
}

CMouseEventResult CMyKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // A press KnobDrag does not handle is passed back as is; a handled one is followed at once as
    // a move from the same point.
    const CMouseEventResult result = drag.press(*this, where, buttons);
    if (result != kMouseEventHandled) return result;
    return onMouseMoved(where, buttons);
}

CMouseEventResult CMyKnob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // Only a drag that began with a press on this knob moves it.
    if (!isEditing()) return kMouseEventNotHandled;
    drag.move(*this, where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CMyKnob::onMouseUp(CPoint&, const CButtonState&) {
    drag.release(*this);
    return kMouseEventHandled;
}
