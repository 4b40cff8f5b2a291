// The panel shows the engine's state: parameter controls, the LEDs that
// stand for parameters, the digit displays and switches of the engine's
// states; the ring of redraw views; the full redraw.
#include "mycommon/controls/CDirtyRect.h"
#include "mycommon/controls/CIlluButton.h"
#include "mycommon/controls/CMyKnob.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/ParameterTags.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/pattern/TarvonPattern.h"

using namespace VSTGUI;

namespace {

// A missing control is skipped, so each step below can name any element without testing for it
// first.
void setIf(CControl* control, float value) {
    if (control) control->setValue(value);
}

}  // namespace

// Every value comes from the engine and goes into controls of the open frame, so without any of
// the three the call does nothing.
void TarvonGui::refreshPanel() {
    if (!frame || !isOpened() || !engine) return;
    using namespace element;

    // Four knobs rest at their stick value while the setting says so.
    for (int id : {VCFTRACKINGKNOB, VCO1FINE, VCO2FINE, VCKNOB4})
        if (auto* knob = dynamic_cast<CMyKnob*>(getElement(id))) knob->setStickToValue(settings.stickToValue != 0);

    // Parameter controls take the parameter's value as it is.
    for (const parametertags::Registered& r : parametertags::kRegistered)
        setIf(getElement(r.tag), engine->getParameter(r.parameter));
    // The distortion switch takes parameter 11 here as well; parameterEvent calls this refresh
    // after that switch changes.
    setIf(getElement(DISTORTIONSWITCH), engine->getParameter(11));

    // LEDs that show parameters.
    auto p = [this](int index) { return engine->getParameter(index); };
    // Exactly one trigger LED is lit: parameter 68 at 0.3 gives single 1 and multi 0, and at 0.5
    // or above it is the reverse.
    const float single = p(68) < 0.5f ? 1.0f : 0.0f;
    setIf(getElement(TRIGGERSINGLE), single);
    setIf(getElement(TRIGGERMULTI), 1.0f - single);
    struct RangeLeds {
        int parameter, led16, led8, led4;
    };
    for (const RangeLeds& r : {RangeLeds{16, VCO1LED16, VCO1LED8, VCO1LED4}, RangeLeds{21, VCO2LED16, VCO2LED8, VCO2LED4}}) {
        // Parameter values 0, 0.5 and 1 give range 0, 1 and 2, the steps RangeStep sets; LED i
        // lights when range equals 2 - i, so 1 lights led16, 0.5 lights led8 and 0 lights led4.
        const int range = static_cast<int>(p(r.parameter) * 2.0f);
        const int leds[3] = {r.led16, r.led8, r.led4};
        for (int i = 0; i < 3; ++i) {
            if (CControl* led = getElement(leds[i])) {
                led->setValue(range == 2 - i ? 1.0f : 0.0f);
                led->setDirty(true);
            }
        }
    }
    struct OnLed {
        int led, parameter;
    };
    // Each LED is on only while its parameter is above 0.5.
    for (const OnLed& l : {OnLed{MGRETRIGLED, 58}, OnLed{MGAUDIOLED, 59}, OnLed{MGVCO1LED, 33}, OnLed{MGVCO2LED, 34},
                           OnLed{MGVCFLED, 35}, OnLed{MGVCALED, 36}, OnLed{MGPW1LED, 37}, OnLed{SYNC12LED, 38},
                           OnLed{SYNC21LED, 39}, OnLed{ACCEXTLED, 42}})
        setIf(getElement(l.led), p(l.parameter) > 0.5f ? 1.0f : 0.0f);

    // Displays and switches of the engine's states.
    TarvonPattern* pattern = engine->getCurrentPatternPtr();
    // The step shown is the edited note counted from the first step: first step 16 and edit note 3
    // show 19.
    setIf(getElement(STEPDISPLAY), static_cast<float>(engine->getFirstStep() + engine->getEditNote()));
    setIf(getElement(PATTERNDIGITS), static_cast<float>(engine->getCurrentPattern()));
    // Without a current pattern the steps digits keep what they showed.
    if (pattern) setIf(getElement(STEPSDIGITS), static_cast<float>(pattern->getLength()));
    setIf(getElement(MODESWITCH), static_cast<float>(engine->getMidiMode()));
    setIf(getElement(SYNCSWITCH), static_cast<float>(engine->getSyncMode()));
    setIf(getElement(NOTESWITCH), static_cast<float>(engine->getNoteMode()));
    setIf(getElement(OPTIONCABLES), settings.displayCables ? 1.0f : 0.0f);
    setIf(getElement(OPTIONMIDILEARN), static_cast<float>(engine->getMidiLearn()));
    setIf(getElement(OPTIONAUX), static_cast<float>(engine->getAuxInput()));
    setIf(getElement(PATTERNLOCK), static_cast<float>(engine->getPatternLock()));
    setIf(getElement(PATTERNWRITEPROTECT), static_cast<float>(engine->getPatternWriteProtect()));
    // Lit for any amount above 0, the same test parameterEvent applies for SetThenDelayLed.
    setIf(getElement(DELAYLED), p(52) > 0.0f ? 1.0f : 0.0f);

    if (auto* triplet = dynamic_cast<CIlluButton*>(getElement(TRIPLETBUTTON)))
        triplet->setLighten(pattern && pattern->getTriplet());
}

// The dirty-rect views form a ring: each call moves the next view onto rect and advances the index
// modulo kDirtyRects, so the oldest is reused; a missing view drops the rect and the index stays
// put.
void TarvonGui::addDirtyRect(const CRect& rect) {
    if (!dirtyRects[dirtyRectIndex]) return;
    dirtyRects[dirtyRectIndex]->setRect(rect);
    dirtyRectIndex = (dirtyRectIndex + 1) % kDirtyRects;
}

void TarvonGui::RedrawAll() {
    // The flag is set even when there is no frame to invalidate.
    redrawAllRequested = 1;
    if (frame) frame->invalidFrameRect(frame->getViewSize());
}
