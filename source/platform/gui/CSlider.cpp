/*
 * Places and drags the slider's handle. getHandleRect maps the normalized value onto the pixel
 * span from minPos to maxPos, flipped when the style puts the minimum at the right or bottom, and
 * draw paints the handle there, or a grey box when there is no handle bitmap. A press records
 * where inside the handle it was grabbed, plus the value and position at entry, then passes to
 * onMouseMoved. onMouseMoved turns the pointer back into a value through valueFromPosition or,
 * with the zoom modifier, moves the value by the pointer's travel scaled down by zoomFactor.
 * beginEdit on press and endEdit on release bracket the gesture.
 */
#include "platform/gui/CSlider.h"

#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"

namespace VSTGUI {

// maxPos is kept above minPos, so the span that valueFromPosition and the zoomed drag divide by is
// never zero or negative. For example, iMin 10 and iMax 10 give maxPos 11.
CSlider::CSlider(const CRect& r, CControlListener* l, int t, int iMin, int iMax, CBitmap* h, CBitmap* bg,
                 const CPoint& off, int st)
    : CControl(r, l, t, bg), handle(h), offset(off), minPos(iMin), maxPos(iMax > iMin ? iMax : iMin + 1), style(st) {
    // The slider holds its own reference to the handle bitmap, and the destructor gives it back
    // with forget.
    if (handle) handle->remember();
}

// The copy shares the handle bitmap, so it takes its own reference, balanced by forget in the
// destructor.
CSlider::CSlider(const CSlider& o)
    : CControl(o), handle(o.handle), offset(o.offset), minPos(o.minPos), maxPos(o.maxPos), style(o.style),
      zoomFactor(o.zoomFactor) {
    if (handle) handle->remember();
}

// This first delegates with a placeholder range of 0 to 1, so handle and style are set before
// handleLength is asked. It then rebuilds the range so the handle's far edge stops at the range's
// end. Example: horizontal, offsetHandle.x 5, rangeHandle 100 and a handle 20 wide give minPos 5
// and maxPos 85.
CSlider::CSlider(const CRect& r, CControlListener* l, int t, const CPoint& offsetHandle, int rangeHandle, CBitmap* h,
                 CBitmap* bg, const CPoint& off, int st)
    : CSlider(r, l, t, 0, 1, h, bg, off, st) {
    const CCoord start = horizontal() ? offsetHandle.x : offsetHandle.y;
    minPos = static_cast<int>(start);
    const int end = static_cast<int>(start + rangeHandle - handleLength());
    maxPos = end > minPos ? end : minPos + 1;
}

CSlider::~CSlider() {
    if (handle) handle->forget();
}

// Length of the handle along the slider's direction: 8 pixels when there is no handle bitmap.
CCoord CSlider::handleLength() const {
    if (horizontal()) return handle ? handle->getWidth() : 8;
    return handle ? handle->getHeight() : 8;
}

// Across the direction, the handle takes its bitmap's size, or the whole view's when there is no
// bitmap. Example: vertical with kBottom, minPos 0, maxPos 100 and normalized value 0.25 give n
// 0.75, so the handle's top is 75 pixels below size.top.
CRect CSlider::getHandleRect() const {
    const CCoord hw = horizontal() ? handleLength() : (handle ? handle->getWidth() : size.width());
    const CCoord hh = horizontal() ? (handle ? handle->getHeight() : size.height()) : handleLength();
    float n = getValueNormalized();
    if (inverted()) n = 1 - n;
    const CCoord pos = minPos + n * (maxPos - minPos);   // handle's leading edge, relative to the view
    return horizontal() ? CRect(size.left + pos, size.top, size.left + pos + hw, size.top + hh)
                        : CRect(size.left, size.top + pos, size.left + hw, size.top + pos + hh);
}

void CSlider::draw(CDrawContext* context) {
    if (background) background->draw(context, size, offset);
    const CRect h = getHandleRect();
    if (handle) {
        handle->draw(context, h);
    } else {
        context->setFillColor(kGreyCColor);
        context->drawRect(h, kDrawFilled);
    }
    setDirty(false);
}

// This is the inverse of getHandleRect: it turns a leading-edge position into a value, clamped to
// the range. Example: minPos 10, maxPos 110 and pos 60 give 0.5, so vmin plus half the range.
float CSlider::valueFromPosition(CCoord pos) const {
    float n = static_cast<float>((pos - minPos) / (maxPos - minPos));
    n = n < 0 ? 0 : (n > 1 ? 1 : n);
    if (inverted()) n = 1 - n;
    return vmin + n * getRange();
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    if (checkDefaultValue(buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    const CRect h = getHandleRect();
    // Positions are measured from the view's leading edge, the same frame that minPos and maxPos
    // use.
    const CCoord along = horizontal() ? where.x - size.left : where.y - size.top;
    const CCoord handleStart = horizontal() ? h.left - size.left : h.top - size.top;
    const CCoord handleLen = horizontal() ? h.width() : h.height();
    // Grabbing the handle keeps it under the pointer where it was taken;
    // elsewhere the handle's middle jumps to the pointer.
    grabDelta = h.pointInside(where) ? along - handleStart : handleLen / 2;
    // The entry value and position anchor the zoomed drag, which moves relative to them rather
    // than following the handle.
    entryValue = value;
    entryPos = along;
    beginEdit();
    // Passing on to onMouseMoved applies the press position at once, so a click off the handle
    // jumps immediately.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!isEditing()) return kMouseEventNotHandled;
    const CCoord along = horizontal() ? where.x - size.left : where.y - size.top;
    // In a zoomed drag the full range takes zoomFactor times the pixel span. Example: a span of
    // 100, zoomFactor 10 and range 1 mean moving 50 pixels changes the value by 0.05. Inverted
    // styles reverse the sign.
    if (buttons & kZoomModifier) {
        const float span = static_cast<float>(maxPos - minPos) * zoomFactor;
        const float delta = static_cast<float>(along - entryPos) / span * getRange();
        setValueFromGesture(entryValue + (inverted() ? -delta : delta));
    } else {
        // Subtracting grabDelta turns the pointer position into the handle's leading edge, which
        // is what minPos and maxPos measure.
        setValueFromGesture(valueFromPosition(along - grabDelta));
    }
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint&, const CButtonState&) {
    // A press with another button returns before beginEdit, so its release finds no edit to end.
    if (isEditing()) endEdit();
    return kMouseEventHandled;
}

}  // namespace VSTGUI
