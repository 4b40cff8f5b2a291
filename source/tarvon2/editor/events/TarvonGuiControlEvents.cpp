// valueChanged: every control of the panel reports here, and its tag says
// what the report means. The handlers run in a fixed order, and a later
// one sees a tag an earlier one changed (a function button becomes the
// pattern menu). This file holds the order and the parameter controls;
// the panel keys, the menus and the sockets have files of their own.
#include <cmath>

#include "platform/gui/CFrame.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/editor/elements/ParameterTags.h"
#include "tarvon2/engine/Tarvon.h"

using namespace VSTGUI;
using parametertags::Rule;

// shownParameter is cleared for every event, and only a handler that claims a parameter sets it
// again; the value it had before stays in previousShownParameter.
void TarvonGui::valueChanged(CControl* control) {
    if (!control || !engine) return;
    const float value = control->getValue();
    int tag = control->getTag();
    lastControl = control;
    previousShownParameter = shownParameter;
    shownParameter = -1;

    if (tag == element::SPLASH) RedrawAll();
    patchMenuEvent(control, tag, value);
    // A handled pattern clear ends the event before any other handler sees it.
    if (patternClearEvent(control, tag, value)) return;
    sequencerKeyEvent(tag, value);
    // From here on the handlers see the tag this returns, which may differ from the control's own.
    tag = functionButtonEvent(tag, value);
    menuEvent(control, tag, value);
    optionButtonEvent(tag, value);
    stateControlEvent(control, tag, value);
    pitchKeyboardEvent(control, tag, value);
    parameterEvent(control, tag, value);
    easterEggCheck();
    showFloatingDisplayFor(control);
    socketMenuEvent(tag);
    noteSwitchEvent(tag);
    socketEvent(tag, value);
}

// Tags without a row return false; every other tag returns true, even when its rule ignores the
// event.
bool TarvonGui::parameterEvent(CControl* control, int tag, float value) {
    const parametertags::Row* row = parametertags::find(tag);
    if (!row) return false;
    const int p = row->parameter;
    // Press rules act only on values above 0, so a button's release does nothing.
    const bool press = value > 0.0f;
    auto set = [&](float v) { setParameterAutomated(p, v); };
    auto touch = [&] { engine->touchParameter(p); };
    auto current = [&] { return engine->getParameter(p); };

    switch (row->rule) {
        case Rule::Set:
        case Rule::SetThenDelayLed:
            shownParameter = p;
            set(value);
            touch();
            if (row->rule == Rule::SetThenDelayLed) {
                if (CControl* led = getElement(element::DELAYLED))
                    led->setValue(current() > 0.0f ? 1.0f : 0.0f);
            }
            break;
        case Rule::ClampedSet:
            // The control's value is clamped into its range, and the parameter takes the clamped
            // value.
            control->bounceValue();
            shownParameter = p;
            set(control->getValue());
            touch();
            if (tag == element::DISTORTIONSWITCH) refreshPanel();
            break;
        case Rule::QuantisedSet: {
            // Unless Shift is held the value drops to a multiple of 1/2400: 0.12345 gives 296.28
            // steps, cut to 296, so 0.123333.
            const bool fine = frame && ((frame->getCurrentMouseButtons() & kShift));
            if (!fine)
                control->setValue(static_cast<float>(std::trunc(static_cast<double>(control->getValue()) * 2400.0) /
                                                     2400.0));
            shownParameter = p;
            set(control->getValue());
            touch();
            break;
        }
        case Rule::RangeStep: {
            if (!press) break;
            shownParameter = p;
            control->bounceValue();
            // Each press moves one step round: 0 gives 0.5, 0.5 gives 1, and 1 gives n = 3, which
            // wraps to 0.
            int n = static_cast<int>(std::trunc(2.0f * current())) + 1;
            if (n > 2) n = 0;
            if (n < 0) n = 2;
            set(static_cast<float>(n) / 2.0f);
            touch();
            refreshPanel();
            break;
        }
        case Rule::PressToggle:
            if (!press) break;
            shownParameter = p;
            set(1.0f - std::trunc(current()));
            touch();
            refreshPanel();
            break;
        case Rule::ClampedPressToggle: {
            if (!press) break;
            control->bounceValue();
            shownParameter = p;
            float v = 1.0f - std::trunc(current());
            // The clamp matters only for values outside 0..1: a stored -1.5 truncates to -1, gives
            // 2 and is clamped to 1.
            v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
            set(v);
            touch();
            refreshPanel();
            break;
        }
        case Rule::FlipShown:
        case Rule::FlipNotShown:
            // Unlike the toggles this flips without truncating, so 0.3 becomes 0.7; the not-shown
            // case refreshes the panel instead of claiming the display.
            touch();
            set(1.0f - current());
            if (row->rule == Rule::FlipShown)
                shownParameter = p;
            else
                refreshPanel();
            break;
    }
    return true;
}
