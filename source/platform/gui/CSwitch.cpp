/*
 * Maps pointer positions to switch positions and film-strip frames. CSwitchBase splits its length
 * into `positions` equal bands and turns the band under the pointer into a value spread evenly
 * from vmin to vmax. Its draw picks a frame among subPixmaps from the normalized value. A press
 * starts an edit and sets the value through onMouseMoved, so dragging keeps choosing.
 * CRockerSwitch starts with the range -1 to 1: a press picks an end by the half pressed, dragging
 * outside returns to the middle, and release forces the middle and reports it.
 */
#include "platform/gui/CSwitch.h"

#include "platform/gui/FilmStrip.h"

namespace VSTGUI {

CSwitchBase::CSwitchBase(const CRect& r, CControlListener* l, int t, int n, CCoord h, int maxPos, CBitmap* bg,
                         const CPoint& off, bool horiz)
    : CControl(r, l, t, bg), offset(off), subPixmaps(n > 0 ? n : 1), heightOfOneImage(h),
      positions(maxPos > 0 ? maxPos : 1), horizontal(horiz) {}

void CSwitchBase::draw(CDrawContext* context) {
    drawFilmStripFrame(background, context, size, filmStripFrameFor(getValueNormalized(), subPixmaps), heightOfOneImage, offset);
    setDirty(false);
}

float CSwitchBase::valueAt(const CPoint& where) const {
    // Example: 4 positions with the pointer 60% along give scaled 2.4, position 2 and normalized
    // 2/3. Pointers before the start, NaN included, give 0, and those in or past the last band
    // give positions - 1.
    const double along = horizontal ? (where.x - size.left) / size.width() : (where.y - size.top) / size.height();
    const double scaled = along * positions;
    const int pos = !(scaled > 0) ? 0 : (scaled >= positions - 1 ? positions - 1 : static_cast<int>(scaled));
    const float norm = positions > 1 ? static_cast<float>(pos) / static_cast<float>(positions - 1) : 0.0f;
    return vmin + norm * getRange();
}

CMouseEventResult CSwitchBase::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    if (checkDefaultValue(buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CSwitchBase::onMouseMoved(CPoint& where, const CButtonState&) {
    if (!isEditing()) return kMouseEventNotHandled;
    setValueFromGesture(valueAt(where));
    return kMouseEventHandled;
}

CMouseEventResult CSwitchBase::onMouseUp(CPoint&, const CButtonState&) {
    if (isEditing()) endEdit();
    return kMouseEventHandled;
}

CRockerSwitch::CRockerSwitch(const CRect& r, CControlListener* l, int t, CCoord h, CBitmap* bg, const CPoint& off, bool vert)
    : CControl(r, l, t, bg), offset(off), heightOfOneImage(h), vertical(vert) {
    vmin = -1;
    vmax = 1;
    value = 0;
}

void CRockerSwitch::draw(CDrawContext* context) {
    // Frames 0, 1 and 2 stand for minimum, middle and maximum; any value not exactly at an end
    // draws the middle.
    const int frame = value == vmax ? 2 : (value == vmin ? 0 : 1);
    drawFilmStripFrame(background, context, size, frame, heightOfOneImage, offset);
    setDirty(false);
}

float CRockerSwitch::valueAt(const CPoint& where) const {
    const bool first = vertical ? where.y < size.top + size.height() / 2 : where.x < size.left + size.width() / 2;
    return first ? vmin : vmax;
}

CMouseEventResult CRockerSwitch::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    beginEdit();
    // The press sets the value directly and reports it at once, instead of going through
    // setValueFromGesture.
    value = valueAt(where);
    invalid();
    valueChanged();
    return kMouseEventHandled;
}

CMouseEventResult CRockerSwitch::onMouseMoved(CPoint& where, const CButtonState&) {
    if (!isEditing()) return kMouseEventNotHandled;
    // Dragging out of the view returns to the middle, which is 0 with the range set in the
    // constructor.
    setValueFromGesture(size.pointInside(where) ? valueAt(where) : (vmin + vmax) / 2);
    return kMouseEventHandled;
}

CMouseEventResult CRockerSwitch::onMouseUp(CPoint&, const CButtonState&) {
    if (!isEditing()) return kMouseEventNotHandled;
    // Release always reports the middle before ending the edit, so the listener hears the
    // spring-back.
    value = (vmin + vmax) / 2;
    invalid();
    valueChanged();
    endEdit();
    return kMouseEventHandled;
}

}  // namespace VSTGUI
