#pragma once
// The drag of a film-strip knob, from the press to the release.
//
// Linear: up and right increase, 200 pixels of combined movement cross the
// whole range, the knob's zoom factor times as many while Shift is held;
// pressing or releasing Shift mid-drag changes the speed, not the value.
// Circular: the value follows the pointer's angle around the centre; a
// jump across the gap between the ends of the scale stops at the end the
// pointer left instead of wrapping.
// The frame's knob mode (2 = linear) chooses between them at the press;
// Alt chooses the other one.
#include "platform/gui/CKnob.h"

class KnobDrag {
public:
    static constexpr float kRange = 200.0f;   // pixels for the whole range

    // Opens the edit and sets the drag up. Not handled without the left
    // button; a default-value click sets the default, closes the edit and
    // answers kMouseDownEventHandledButDontNeedMovedOrUpEvents. Handled
    // otherwise: the knob then treats the press as its first move.
    VSTGUI::CMouseEventResult press(VSTGUI::CKnob& knob, const VSTGUI::CPoint& where,
                                    const VSTGUI::CButtonState& buttons);
    // One pointer position while the button is held. With quantizeSteps
    // above 0 a linear value snaps to whole steps while Shift is held.
    void move(VSTGUI::CKnob& knob, const VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons,
              float quantizeSteps = 0.0f);
    void release(VSTGUI::CKnob& knob);

    bool isLinear() const { return linear; }

private:
    float linearRange(const VSTGUI::CKnob& knob, const VSTGUI::CButtonState& buttons) const;

    VSTGUI::CPoint first;
    VSTGUI::CPoint last;
    float startValue = 0;      // circular: the value the pointer last stood at
    float entryValue = 0;      // linear: the value at no movement
    float range = kRange;      // linear: pixels for the whole range
    float coef = 0;            // linear: value per pixel
    std::int32_t buttons = 0;  // the buttons at the last speed change
    bool linear = false;
};
