/*
 * Draws and drives the lit push button. The draw picks a film-strip frame from the pressed value
 * and the light, cross-fading the lit frame over the unlit one when blending is on. Mouse handling
 * starts with the kick button's press, then follows moves while the edit lasts, giving the maximum
 * inside and the minimum outside. The release always gives the minimum and ends the edit. The
 * light calls only change the lit state and the brightness, and ask for redraws.
 */
#include "mycommon/controls/CIlluButton.h"

#include <cmath>

#include "platform/gui/CDrawContext.h"
#include "platform/gui/FilmStrip.h"

using namespace VSTGUI;

namespace {
// Pressed adds 1 to the released frame and lighting adds 2, so pressed and lit is frame 3.
enum Frame { kReleased = 0, kPressed = 1, kLitOffset = 2 };
}

CIlluButton::CIlluButton(const CRect& size, CControlListener* listener, int tag, int frameHeight, CBitmap* background,
                         const CPoint& offset)
    : CKickButton(size, listener, tag, background, CPoint(0, 0)), bitmapOffset(offset), imageHeight(frameHeight) {
    setWantsIdle(true);
}

void CIlluButton::setLighten(bool on) {
    // Without blending the frame changes at once, so a flip needs a redraw now; with blending,
    // iterateLight asks for the redraws as the brightness moves.
    if (on != lit && !useBlend) setDirty(true);
    // Lighting a button that is already lit jumps to full brightness; lighting it from off leaves
    // the rise to iterateLight.
    if (on && lit) brightness = 1.0f;
    lit = on;
}

void CIlluButton::setBrightness(float level) {
    brightness = level;
    setDirty(true);
}

void CIlluButton::iterateLight() {
    const float target = lit ? 1.0f : 0.0f;
    // Each step closes 75% of the gap. From 0 toward 1 it gives 0.75, 0.9375 and 0.984, each still
    // asking for a redraw; then 0.996 is within 0.01, and the redraws stop.
    brightness += (target - brightness) * fadeFactor;
    if (std::fabs(brightness - target) > 0.01f) setDirty(true);
}

void CIlluButton::draw(CDrawContext* context) {
    bounceValue();
    const int frame = value != 0 ? kPressed : kReleased;
    if (background) {
        if (useBlend) {
            // The weights 1 - b and b add up to one, so the two frames cross-fade.
            drawFilmStripFrame(background, context, size, frame, imageHeight, bitmapOffset, 1.0f - brightness);
            drawFilmStripFrame(background, context, size, frame + kLitOffset, imageHeight, bitmapOffset, brightness);
        } else {
            drawFilmStripFrame(background, context, size, lit ? frame + kLitOffset : frame, imageHeight, bitmapOffset);
        }
    } else {
        context->drawRect(size, kDrawStroked);
        if (value != 0) {
            context->drawLine(CPoint(size.left, size.top), CPoint(size.right, size.bottom));
            context->drawLine(CPoint(size.right, size.top), CPoint(size.left, size.bottom));
        }
    }
    setDirty(false);
}

bool CIlluButton::holds(const CPoint& p) const {
    return p.x >= size.left && p.x <= size.right && p.y >= size.top && p.y <= size.bottom;
}

CMouseEventResult CIlluButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // The kick's press (edit begun, maximum reported), then followed as a move.
    if (CKickButton::onMouseDown(where, buttons) != kMouseEventHandled) return kMouseEventNotHandled;
    // The press is handled as a move at the same point, so a press inside reports the maximum at
    // once.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CIlluButton::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // Only a press on this button is followed.
    if (!isEditing()) return kMouseEventNotHandled;
    // A move without the left button keeps the value but still counts as handled.
    if (buttons.isLeftButton()) setValueFromGesture(holds(where) ? getMax() : getMin());
    return kMouseEventHandled;
}

CMouseEventResult CIlluButton::onMouseUp(CPoint&, const CButtonState&) {
    value = getMin();
    valueChanged();
    invalid();
    endEdit();
    return kMouseEventHandled;
}

void CIlluButton::mouse(CDrawContext*, CPoint& where, int buttons) {
    if (!(buttons & kLButton)) return;
    // The value is taken before the edit begins, so the flip depends on the state at the click.
    const float atPress = value;
    beginEdit();
    if (holds(where)) setValueFromGesture(atPress == 0 ? getMax() : getMin());
    endEdit();
}
