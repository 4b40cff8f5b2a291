// The sequencer section shows the step being programmed: its note on the
// 36 lights over the pitch keyboard, its gate, octave, accent and slide
// lights, whether the step advances after a note, and the step, pattern,
// length and prescale of the current pattern.
#include "mycommon/controls/CMyMovieBitmap.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/pattern/TarvonPattern.h"

using namespace VSTGUI;

namespace {

void setIf(CControl* control, float value) {
    if (control) control->setValue(value);
}

float bit(int flags, unsigned char mask) { return (flags & mask) ? 1.0f : 0.0f; }

}  // namespace

void TarvonGui::UpdatePatternSection() {
    if (!frame || !isOpened() || !engine) return;
    using namespace element;
    TarvonPattern* pattern = engine->getCurrentPatternPtr();
    if (!pattern) return;
    const step_t* step = pattern->FetchNote(engine->getEditNote());
    // The note byte as the pitch keyboard enters it, 0..35; anything else lights nothing.
    const int note = static_cast<signed char>(step->getNote());
    const int flags = step->getFlags();

    if (noteLeds[0]) {
        for (int i = 0; i < kNoteLeds; ++i)
            if (noteLeds[i]) noteLeds[i]->setValue(i == note ? 1.0f : 0.0f);
        setIf(getElement(TIMEMODELED), bit(flags, step_t::kGate));
        setIf(getElement(DOWNLED), bit(flags, step_t::kDown));
        setIf(getElement(UPLED), bit(flags, step_t::kUp));
        setIf(getElement(ACCENTLED), bit(flags, step_t::kAccent));
        setIf(getElement(SLIDELED), bit(flags, step_t::kSlide));
        setIf(getElement(AUTOADVLED), static_cast<float>(engine->getPitchMode()));
    }
    if (CControl* stepDisplay = getElement(STEPDISPLAY)) {
        stepDisplay->setValue(static_cast<float>(engine->getFirstStep() + engine->getEditNote()));
        stepDisplay->setDirty(true);
    }
    setIf(getElement(PATTERNDIGITS), static_cast<float>(engine->getCurrentPattern()));
    setIf(getElement(STEPSDIGITS), static_cast<float>(pattern->getLength()));
    setIf(getElement(PRESCALESWITCH), static_cast<float>(pattern->getPrescale()) / 3.0f);
}

void TarvonGui::setPatternDigits(int n) { setIf(getElement(element::PATTERNDIGITS), static_cast<float>(n)); }
