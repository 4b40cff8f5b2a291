// valueChanged for the panel's keys: the sequencer keys that program the
// current pattern and run it, the digit displays, rockers and switches of
// the engine's states, the option buttons and the pitch keyboard.
#include <cmath>

#include "mycommon/controls/CPitchKeyboard.h"
#include "mycommon/dialogs/Alerts.h"
#include "mycommon/patchbay/CFloatingDisplay.h"
#include "mycommon/skin/Skin.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/Dialogs/PatchInfoHandler.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/editor/elements/ParameterTags.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/pattern/TarvonPattern.h"
#include "tarvon2/registry/FilterModeNames.h"
#include "tarvon2/sequencer/StepKeys.h"

using namespace VSTGUI;

namespace {

// The keyboard's keys enter notes 0..35, key k as the step key of note k.
constexpr int kPreviewKeys = kStepKeyLastNote - kStepKeyFirstNote + 1;
constexpr int kPreviewBase = 36;      // key 0 sounds MIDI note 36
// A held rocker's first repeat waits this long (the idle repeats every 50 ms).
constexpr unsigned long kRockerDelay = 300;
// Run/stop sets the blink clock back this far, so the next idle blinks at once.
constexpr unsigned long kBlinkPeriod = 200;

int whole(float v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

float TarvonGui::elementValue(int id) const {
    const CControl* control = getElement(id);
    return control ? control->getValue() : 0.0f;
}

bool TarvonGui::patternClearEvent(CControl* control, int tag, float value) {
    if (tag != element::B_PATTERNCLEAR || value <= 0.0f) return false;
    if (settings.clearConfirm == 1) {
        // The pattern is cleared when the question is answered with OK.
        pendingDialog.await(OKCancelAlert(pendingDialog.dialog(), "Are you sure you want to clear the pattern?",
                                          "Clear Pattern"),
                            PendingDialog::Command::kClearPattern);
        control->setValue(0.0f);
    } else {
        engine->SwitchBoard(kStepKeyClear);
    }
    // A function button waiting for a command gives up.
    if (settings.functionButton1 == -2) settings.functionButton1 = -1;
    if (settings.functionButton2 == -2) settings.functionButton2 = -1;
    refreshPanel();
    return true;
}

void TarvonGui::clearPatternAnswered(bool confirmed) {
    if (!confirmed) return;
    engine->SwitchBoard(kStepKeyClear);
    refreshPanel();
}

void TarvonGui::sequencerKeyEvent(int tag, float value) {
    const int key = parametertags::stepKey(tag);
    if (key < 0 || value <= 0.0f) return;
    engine->SwitchBoard(key);
    if (key == kStepKeyRunStop) blinkTick = now() - kBlinkPeriod;
    UpdatePatternSection();
}

void TarvonGui::optionButtonEvent(int tag, float value) {
    using namespace element;
    switch (tag) {
        case OPTIONCABLES:
            setDisplayCables(!getDisplayCables());
            rebuildCables(true);
            refreshPanel();
            RedrawAll();
            break;
        case OPTIONMIDILEARN:
            engine->setMidiLearn(1 - engine->getMidiLearn());
            if (floatingDisplay) floatingDisplay->closeWindow();
            refreshPanel();
            break;
        case OPTIONFILTER: {
            if (value <= 0.0f) break;
            // The button steps through the filter models as the option menu's command does.
            const int m = tarvon::nextFilterModel(engine->getFilterMode());
            engine->setFilterMode(m);
            if (skin) setFloatingDisplayText(skin->getRect(OPTIONFILTER), "Filter", Tarvon::getFilterModeText(m));
            refreshPanel();
            break;
        }
        case OPTIONAUX:
            engine->setAuxInput(1 - engine->getAuxInput());
            refreshPanel();
            break;
        case OPTIONPANIC:
            if (value != 0.0f) engine->Panic();
            break;
        case OPTIONINFO:
            if (patchInfoHandler) patchInfoHandler->open();
            refreshPanel();
            break;
        case PATTERNLOCK:
            engine->setPatternLock(1 - engine->getPatternLock());
            refreshPanel();
            break;
        case PATTERNWRITEPROTECT:
            engine->setPatternWriteProtect(1 - engine->getPatternWriteProtect());
            refreshPanel();
            break;
        default: break;
    }
}

void TarvonGui::stateControlEvent(CControl* control, int tag, float value) {
    using namespace element;
    TarvonPattern* pattern = engine->getCurrentPatternPtr();
    switch (tag) {
        case STEPSDIGITS:
            if (pattern) pattern->setLength(whole(value));
            refreshPanel();
            break;
        case STEPSROCKER:
            // The rocker reports -1 or +1 while a half is held and 0 at the
            // release, which leaves the length as it is.
            stepsRockerTick = now() + kRockerDelay;
            if (pattern) {
                pattern->setLength(whole(elementValue(STEPSDIGITS) - value));
                if (CControl* digits = getElement(STEPSDIGITS))
                    digits->setValue(static_cast<float>(pattern->GetLength()));
            }
            break;
        case STEPDISPLAY:
            // The display counts steps from the first step number (1): the
            // edit step is what it shows less that.
            engine->setEditNote(whole(value) - engine->getFirstStep());
            refreshPanel();
            break;
        case PRESCALESWITCH:
            if (pattern) pattern->setPrescale(whole(value * 3.0f));
            break;
        case TEMPODIGITS:
            engine->setTempo(value);
            control->setValue(static_cast<float>(engine->getTempo()));
            break;
        case TEMPOROCKER:
            tempoRockerTick = now() + kRockerDelay;
            engine->setTempo(engine->getTempo() - value);
            if (CControl* digits = getElement(TEMPODIGITS)) digits->setValue(static_cast<float>(engine->getTempo()));
            break;
        case PATTERNDIGITS:
            engine->setCurrentPattern(whole(value));
            refreshPanel();
            break;
        case PATTERNROCKER:
            patternRockerTick = now() + kRockerDelay;
            engine->setCurrentPattern(whole(elementValue(PATTERNDIGITS) - value));
            refreshPanel();
            break;
        case SYNCSWITCH:
            engine->setSyncMode(1 - engine->getSyncMode());
            control->setValue(static_cast<float>(engine->getSyncMode()));
            break;
        case MODESWITCH:
            engine->setMidiMode(engine->getMidiMode() == 1 ? 0 : 1);
            refreshPanel();
            break;
        default: break;
    }
}

void TarvonGui::noteSwitchEvent(int tag) {
    if (tag != element::NOTESWITCH) return;
    engine->setNoteMode(1 - engine->getNoteMode());
    if (CControl* noteSwitch = getElement(element::NOTESWITCH))
        noteSwitch->setValue(static_cast<float>(engine->getNoteMode()));
}

void TarvonGui::pitchKeyboardEvent(CControl* control, int tag, float value) {
    if (tag != element::PITCHKEYBOARD) return;
    auto* keyboard = dynamic_cast<CPitchKeyboard*>(control);
    if (!keyboard) return;
    // The key sounds in the octave the edit step's flags give it.
    const int k = keyboard->getLastKey();
    int n = k + kPreviewBase;
    if (elementValue(element::DOWNLED) > 0.0f) n -= 12;
    if (elementValue(element::UPLED) > 0.0f) n += 12;
    // Only the keyboard's own 36 keys are notes a step can hold; a wider
    // keyboard image or no key at all plays and enters nothing.
    const bool key = k >= 0 && k < kPreviewKeys;
    const bool stopped = engine->getRunStop() == 0;
    if (value > 0.0f) {
        if (!key || n < 1 || k == previewKey) return;
        if (stopped) {
            engine->NoteOff(-1, 0);
            engine->NoteOn(n, elementValue(element::ACCENTLED) > 0.0f ? 127 : 1, 0);
        }
        previewKey = k;
        engine->SwitchBoard(kStepKeyFirstNote + k);
        refreshPanel();
    } else if (n >= 1) {
        if (stopped) engine->NoteOff(-1, 0);
        previewKey = -1;
    }
}
