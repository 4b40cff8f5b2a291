/*
 * Maps the value to a handle position on an arc and pointer positions back to values; draw and
 * valueFromPoint share the arc that starts at startAngle and spans rangeAngle, with screen y
 * pointing down. A press latches circular or linear mode, records the start point and value and
 * opens an edit, which moves update through setValueFromGesture and the release closes.
 */
#include "platform/gui/CKnob.h"

#include <cmath>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"

namespace VSTGUI {

CKnob::CKnob(const CRect& r, CControlListener* l, int t, CBitmap* bg, CBitmap* h, const CPoint& off, int style)
    : CControl(r, l, t, bg), offset(off), drawStyle(style), startAngle(static_cast<float>(3.0 * M_PI / 4.0)),
      rangeAngle(static_cast<float>(3.0 * M_PI / 2.0)) {
    // handle starts null, so this only takes a reference to the new bitmap.
    setHandleBitmap(h);
}

CKnob::CKnob(const CKnob& o)
    : CControl(o), offset(o.offset), drawStyle(o.drawStyle), startAngle(o.startAngle), rangeAngle(o.rangeAngle),
      zoomFactor(o.zoomFactor), linearRange(o.linearRange), inset(o.inset), colorHandle(o.colorHandle) {
    setHandleBitmap(o.handle);
}

CKnob::~CKnob() {
    if (handle) handle->forget();
}

void CKnob::setHandleBitmap(CBitmap* b) {
    if (handle) handle->forget();
    handle = b;
    if (handle) handle->remember();
}

void CKnob::draw(CDrawContext* context) {
    if (background) background->draw(context, size, offset);
    // Angle grows clockwise on screen from the start angle.
    const float a = startAngle + getValueNormalized() * rangeAngle;
    const CPoint c = size.getCenter();
    // For a 40 by 40 knob with the default inset of 3, the handle sits at radius 17 from the
    // centre.
    const CCoord radius = std::fmin(size.width(), size.height()) / 2 - inset;
    const CPoint tip(c.x + std::cos(a) * radius, c.y + std::sin(a) * radius);
    if (handle) {
        const CCoord w = handle->getWidth(), h = handle->getHeight();
        handle->draw(context, CRect(tip.x - w / 2, tip.y - h / 2, tip.x + w / 2, tip.y + h / 2));
    } else {
        context->setFrameColor(colorHandle);
        context->setLineWidth(1);
        context->drawLine(c, tip);
    }
    setDirty(false);
}

float CKnob::valueFromPoint(const CPoint& where) const {
    const CPoint c = size.getCenter();
    // With the default angles, a pointer straight above the centre gives atan2 = -π/2; minus 3π/4
    // wraps to 3π/4, half of the 3π/2 range, so v = 0.5.
    double a = std::atan2(where.y - c.y, where.x - c.x) - startAngle;
    while (a < 0) a += 2 * M_PI;
    while (a >= 2 * M_PI) a -= 2 * M_PI;
    double v;
    if (a <= rangeAngle) {
        v = a / rangeAngle;
    } else {
        // In the dead zone below the scale: snap to the nearer end.
        v = (a - rangeAngle) < (2 * M_PI - a) ? 1.0 : 0.0;
    }
    return static_cast<float>(vmin + v * getRange());
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    if (checkDefaultValue(buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    CFrame* frame = getFrame();
    // The mode is fixed for the whole drag, even if the frame's setting changes meanwhile.
    modeAtPress = frame && frame->getKnobMode() == kLinearMode ? kLinearMode : kCircularMode;
    firstPoint = where;
    entryValue = value;
    buttonsAtPress = buttons;
    beginEdit();
    if (modeAtPress == kCircularMode) setValueFromGesture(valueFromPoint(where));
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!isEditing()) return kMouseEventNotHandled;
    if (modeAtPress == kLinearMode) {
        float range = linearRange;
        if (buttons & kZoomModifier) range *= zoomFactor;
        // Up and right both add. With the default 200 pixels and a range of 1, a 100 pixel upward
        // drag adds 0.5; with the zoom modifier the span becomes 300 pixels and the same drag adds
        // about 0.33.
        const float diff = static_cast<float>((firstPoint.y - where.y) + (where.x - firstPoint.x));
        setValueFromGesture(entryValue + diff * getRange() / range);
    } else {
        setValueFromGesture(valueFromPoint(where));
    }
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const CButtonState&) {
    if (isEditing()) endEdit();
    return kMouseEventHandled;
}

}  // namespace VSTGUI
