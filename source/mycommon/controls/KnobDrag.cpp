/*
 * Tracks a knob drag between press and release. It keeps the press point, the mode chosen at the
 * press and, for linear drags, the value per pixel, so each move computes its value from the press
 * rather than from the previous step.
 */
#include "mycommon/controls/KnobDrag.h"

#include "platform/gui/CFrame.h"

using namespace VSTGUI;

float KnobDrag::linearRange(const CKnob& knob, const CButtonState& b) const {
    return (b & CControl::kZoomModifier) ? kRange * knob.getZoomFactor() : kRange;
}

CMouseEventResult KnobDrag::press(CKnob& knob, const CPoint& where, const CButtonState& b) {
    if (!b.isLeftButton()) return kMouseEventNotHandled;
    knob.beginEdit();
    if (knob.checkDefaultValue(b)) {
        knob.endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    first = where;
    buttons = b;
    startValue = knob.getValue();
    entryValue = knob.getValue();
    CFrame* frame = knob.getFrame();
    const bool frameLinear = frame && frame->getKnobMode() == CKnob::kLinearMode;
    // Alt flips the frame's mode: a linear frame plus Alt gives circular, and the other way round.
    linear = frameLinear != ((b & kAlt) != 0);
    range = linearRange(knob, b);
    // For a range of 0 to 1 this is 1 / 200 = 0.005 per pixel.
    coef = knob.getRange() / range;
    if (!linear) startValue = knob.valueFromPoint(where);
    // The press itself moves nothing: the first move is measured from here.
    last = where;
    return kMouseEventHandled;
}

void KnobDrag::move(CKnob& knob, const CPoint& where, const CButtonState& b, float quantizeSteps) {
    if (!b.isLeftButton() || where == last) return;
    last = where;
    float v;
    if (linear) {
        const float diff = static_cast<float>((first.y - where.y) + (where.x - first.x));
        if (b != buttons) {
            // A modifier changed: new speed from here on, no jump.
            range = linearRange(knob, b);
            const float c2 = knob.getRange() / range;
            // This keeps the value where it was. With zoom factor 10, coef goes from 0.005 to
            // 0.0005; at diff 40 the entry rises by 0.18, and 0.18 + 40 × 0.0005 equals the old
            // 0.2.
            entryValue += diff * (coef - c2);
            coef = c2;
            buttons = b;
        }
        v = entryValue + diff * coef;
        if (quantizeSteps > 0 && (b & CControl::kZoomModifier))
            v = static_cast<float>(static_cast<int>(v * quantizeSteps)) / quantizeSteps;
    } else {
        v = knob.valueFromPoint(where);
        const float half = knob.getRange() * 0.5f;
        if (startValue - v > half) v = knob.getMax();        // crossed the gap past the top
        else if (v - startValue > half) v = knob.getMin();   // crossed it below the bottom
        else startValue = v;
    }
    knob.setValueFromGesture(v);
}

void KnobDrag::release(CKnob& knob) { knob.endEdit(); }
