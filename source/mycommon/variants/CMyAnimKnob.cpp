/*
 * Film-strip knob: the value picks a frame of the strip, or a blend of two neighbouring frames.
 * Dragging is either linear or circular. The press sets the mode from the frame's knob mode,
 * flipped by Alt, opens the edit and records the start. Each move turns the pointer into a value,
 * and the release closes the edit. A linear drag measures everything from a stored press point and
 * value, which startLinearDrag resets whenever the buttons change.
 */
#include "mycommon/variants/CMyAnimKnob.h"

#include <cmath>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CFrame.h"

using namespace VSTGUI;

namespace {
// A strip needs frames at least a pixel high.
int usableHeight(CCoord h) { return h >= 1 ? static_cast<int>(h) : 1; }
}  // namespace

CMyAnimKnob::CMyAnimKnob(const CRect& r, CControlListener* l, int t, int count, int height, CBitmap* bg,
                         const CPoint& off)
    : CKnob(r, l, t, bg, nullptr, off, 0), frameCount(count > 0 ? count : 1), frameHeight(usableHeight(height)) {
    setInsetValue(0);
}

CMyAnimKnob::CMyAnimKnob(const CRect& r, CControlListener* l, int t, CBitmap* bg, const CPoint& off)
    : CKnob(r, l, t, bg, nullptr, off, 0), frameCount(1), frameHeight(usableHeight(r.height())) {
    // Whole frames only: a 100-pixel image with 30-pixel frames gives 3 frames. No image, or one
    // shorter than a frame, gives 1.
    const int frames = bg ? static_cast<int>(bg->getHeight()) / frameHeight : 0;
    frameCount = frames > 0 ? frames : 1;
    setInsetValue(0);
}

void CMyAnimKnob::draw(CDrawContext* context) {
    float v = getValueNormalized();
    if (background && v >= 0) {
        if (reversed) v = 1 - v;
        // range is the offset of the last frame's top. With 20-pixel frames and 5 frames it is 80.
        const int range = frameHeight * (frameCount - 1);
        const float exact = v * static_cast<float>(range);
        // With that strip, v 0.3 gives exact 24. Integer division rounds it down to y 20, the
        // second frame.
        const int y = static_cast<int>(exact) / frameHeight * frameHeight;   // down to the top of its frame
        background->draw(context, size, CPoint(offset.x, offset.y + y), 1.0f);
        // between is how far past that frame the value lies: 4 / 20 = 0.2, so the next frame is
        // drawn at alpha 0.2. At v 1, y equals range and no frame past the last is drawn.
        const float between = (exact - static_cast<float>(y)) / static_cast<float>(frameHeight);
        if (blend && between > 0 && y < range)
            background->draw(context, size, CPoint(offset.x, offset.y + y + frameHeight), between);
    } else if (background) {
        // A negative normalized value shows the strip's first frame.
        background->draw(context, size, offset, 1.0f);
    }
    setDirty(false);
}

void CMyAnimKnob::setValue(float v) {
    const float before = value;
    value = v;
    bounceValue();
    // The comparison is made after bouncing, so setting the value it already has does not trigger
    // a redraw.
    if (value != before) setDirty(true);
}

void CMyAnimKnob::startLinearDrag(const CPoint& from, const CButtonState& buttons) {
    pressPoint = from;
    valueAtPress = value;
    buttonsAtPress = buttons;
    // Each restart begins from the unzoomed range, so the zoom modifier never compounds across
    // restarts.
    dragRange = kDragRange;
    if (buttons & kZoomModifier) dragRange *= zoomFactor;
}

CMouseEventResult CMyAnimKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    // A click that checkDefaultValue takes opens no drag and no edit.
    if (checkDefaultValue(buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    CFrame* frame = getFrame();
    // Without a frame the drag is circular, unless Alt makes it linear.
    linearDrag = frame && frame->getKnobMode() == kLinearMode;
    if (buttons & kAlt) linearDrag = !linearDrag;
    beginEdit();
    lastPoint = where;
    startLinearDrag(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CMyAnimKnob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // Moves outside an open edit, such as after a default-value click, are ignored.
    if (!isEditing()) return kMouseEventNotHandled;
    if (!buttons.isLeftButton()) return kMouseEventHandled;
    float v;
    if (linearDrag) {
        // A change of buttons or modifiers starts the drag afresh from
        // here, so switching to fine steps does not make the value jump.
        if (buttons != buttonsAtPress) startLinearDrag(lastPoint, buttons);
        // Right and up both count positively. 30 pixels right and 20 down gives moved 10.
        const float moved = static_cast<float>((where.x - pressPoint.x) + (pressPoint.y - where.y));
        // With a range of 1 and dragRange 200, moving 100 pixels adds 0.5 to the value held at the
        // press.
        v = valueAtPress + moved * getRange() / dragRange;
        if (quantize && (buttons & kShift)) {
            v = v < vmin ? vmin : (v > vmax ? vmax : v);
            // Clamped first, then truncated toward zero to a multiple of 1 / quantizeSteps. With
            // 24 steps, 0.51 becomes 12 / 24 = 0.5.
            v = static_cast<float>(static_cast<int>(v * quantizeSteps)) / quantizeSteps;
        }
    } else {
        v = valueFromPoint(where);
        // Crossing the gap between the ends keeps the end it came from.
        if (std::fabs(v - value) > getRange() / 2) v = v < value ? vmax : vmin;
    }
    // lastPoint is where a restarted linear drag begins.
    lastPoint = where;
    setValueFromGesture(v);
    return kMouseEventHandled;
}

CMouseEventResult CMyAnimKnob::onMouseUp(CPoint&, const CButtonState&) {
    // Only an edit that was opened is closed.
    if (isEditing()) endEdit();
    return kMouseEventHandled;
}
