// The panel shows the engine's state: parameter controls, the LEDs that
// stand for parameters, the digit displays and switches of the engine's
// states, the option menu's state texts, the patch name and the filter
// menu; the ring of redraw views; the cords over a rectangle; the full
// redraw. Controls redraw themselves only when their value changes.
#include <cstdio>
#include <cstring>

#include "mycommon/controls/CDirtyRect.h"
#include "mycommon/controls/CIlluButton.h"
#include "mycommon/controls/CMyKnob.h"
#include "mycommon/menus/CMyOptionMenu.h"
#include "mycommon/patchbay/CPatchCord.h"
#include "mycommon/skin/Skin.h"
#include "mycommon/sprites/CAnimSprite.h"
#include "mycommon/text/TextHelpers.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/editor/elements/ParameterTags.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/pattern/TarvonPattern.h"
#include "tarvon2/registry/FilterModeNames.h"
#include "tarvon2/registry/TarvonRegistry.h"

using namespace VSTGUI;

namespace {

void setIf(CControl* control, float value) {
    if (control) control->setValue(value);
}

void setEntryIf(CMyOptionMenu* menu, int entry, const char* text) {
    if (menu && entry >= 0) menu->setEntry(entry, text);
}

// The option menu's filter entry by filter mode; null for modes it has no text for.
const char* filterEntryText(int mode) {
    const tarvon::FilterModeName* names = tarvon::filterModeName(mode);
    return names ? names->optionEntry : nullptr;
}

}  // namespace

void TarvonGui::refreshPanel() {
    if (!frame || !isOpened() || !engine) return;
    using namespace element;
    using namespace tarvon;   // parameters by their registry names

    // Four knobs rest at their stick value while the setting says so.
    for (int id : {VCFTRACKINGKNOB, VCO1FINE, VCO2FINE, VCKNOB4})
        if (auto* knob = dynamic_cast<CMyKnob*>(getElement(id))) knob->setStickToValue(settings.stickToValue != 0);

    // Parameter controls that show their parameter take its value as it is.
    for (const parametertags::Row& row : parametertags::kRows)
        if (row.shown != parametertags::Shown::NotOnControl)
            setIf(getElement(row.tag), engine->getParameter(row.parameter));

    // LEDs that show parameters.
    auto p = [this](int index) { return engine->getParameter(index); };
    const float single = p(kTriggerMode) < 0.5f ? 1.0f : 0.0f;
    setIf(getElement(TRIGGERSINGLE), single);
    setIf(getElement(TRIGGERMULTI), 1.0f - single);
    struct RangeLeds {
        int parameter, led16, led8, led4;
    };
    for (const RangeLeds& r : {RangeLeds{kVco1Range, VCO1LED16, VCO1LED8, VCO1LED4},
                               RangeLeds{kVco2Range, VCO2LED16, VCO2LED8, VCO2LED4}}) {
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
    for (const OnLed& l : {OnLed{MGRETRIGLED, kMgRetrigger}, OnLed{MGAUDIOLED, kMgAudioOutput},
                           OnLed{MGVCO1LED, kMgVco1Dest}, OnLed{MGVCO2LED, kMgVco2Dest}, OnLed{MGVCFLED, kMgVcfDest},
                           OnLed{MGVCALED, kMgVcaDest}, OnLed{MGPW1LED, kMgPw1Dest}, OnLed{SYNC12LED, kRing1x2},
                           OnLed{SYNC21LED, kSync2to1}, OnLed{ACCEXTLED, kAccentExt}})
        setIf(getElement(l.led), p(l.parameter) > 0.5f ? 1.0f : 0.0f);

    // Displays and switches of the engine's states.
    TarvonPattern* pattern = engine->getCurrentPatternPtr();
    setIf(getElement(MODESWITCH), static_cast<float>(engine->getMidiMode()));
    setIf(getElement(SYNCSWITCH), static_cast<float>(engine->getSyncMode()));
    setIf(getElement(NOTESWITCH), static_cast<float>(engine->getNoteMode()));
    setIf(getElement(OPTIONCABLES), settings.displayCables ? 1.0f : 0.0f);
    setIf(getElement(OPTIONMIDILEARN), static_cast<float>(engine->getMidiLearn()));
    setIf(getElement(OPTIONAUX), static_cast<float>(engine->getAuxInput()));
    setIf(getElement(PATTERNLOCK), static_cast<float>(engine->getPatternLock()));
    setIf(getElement(PATTERNWRITEPROTECT), static_cast<float>(engine->getPatternWriteProtect()));
    setIf(getElement(DELAYLED), p(kDelayAmount) > 0.0f ? 1.0f : 0.0f);

    // The sequencer section: step, pattern, length, prescale and the step's lights.
    UpdatePatternSection();

    // Option menu entries that name a state.
    setEntryIf(optionMenu, getOptionEntry(menucommand::MidiLearn), engine->getMidiLearn() ? "Deactivate Midi learn" : "Activate Midi learn");
    if (const char* filter = filterEntryText(engine->getFilterMode())) setEntryIf(optionMenu, getOptionEntry(menucommand::FilterModel), filter);
    setEntryIf(optionMenu, getOptionEntry(menucommand::BpmSync), engine->getDelaySync() ? "MG/Delay BPM sync: On" : "MG/Delay BPM sync: Off");
    setEntryIf(optionMenu, getOptionEntry(menucommand::AuxInput), engine->getAuxInput() ? "Disable Aux input" : "Enable Aux Input");
    char text[Tarvon::kPathSize + 64];
    if (skin) {
        std::snprintf(text, sizeof text, "Select Skin [now %s]", skin->getName());
        setEntryIf(optionMenu, getOptionEntry(menucommand::SelectSkin), text);
    }
    const char* file = engine->getCurrentPatchFilename();
    if (optionSavePatchEntry >= 0) {
        const char* slash = std::strrchr(file, '/');
        if (slash && slash[1])
            std::snprintf(text, sizeof text, "Save Patch:  %s", slash + 1);
        else
            std::snprintf(text, sizeof text, "Save Patch");
        setEntryIf(optionMenu, optionSavePatchEntry, text);
    }

    if (auto* triplet = dynamic_cast<CIlluButton*>(getElement(TRIPLETBUTTON)))
        triplet->setLighten(pattern && pattern->getTriplet());

    // The learn arrow rests hidden in the corner while learn is off.
    if (arrowSprite && !engine->getMidiLearn()) {
        arrowSprite->moveTo(0, 0);
        arrowSprite->closeWindow();
        arrowSprite->setDirty(true);
    }

    char path[Tarvon::kPathSize];
    copy_text(path, file);
    setPatchDisplay(path);

    // The filter menu marks the mode (entries counted without separators);
    // set only on a change, so an unchanged menu is not redrawn.
    if (filterMenu) {
        const int mode = engine->getFilterMode();
        int entry = -1;
        for (int i = 0, n = 0; i < filterMenu->getNbEntries(); ++i) {
            if (filterMenu->getEntry(i)->isSeparator()) continue;
            if (n++ == mode) {
                entry = i;
                break;
            }
        }
        if (entry >= 0 && entry != filterMenu->getCurrentIndex()) filterMenu->setCurrent(entry, true);
    }
}

void TarvonGui::addCableDirtyRect(const CRect& rect) {
    for (int i = 0; i < cordCount; ++i) {
        CRect box;
        cords[i]->getBoundingBox(box);
        if (box.rectOverlap(rect)) cords[i]->setDirty(true);
    }
}

void TarvonGui::RedrawCables(bool onlyOverlapping) {
    CRect over;
    if (onlyOverlapping && lastControl) over = lastControl->getViewSize();
    for (int i = 0; i < cordCount; ++i) {
        cords[i]->setUseClip(false);
        if (!onlyOverlapping) {
            cords[i]->setDirty(true);
            continue;
        }
        cords[i]->setDirty(false);
        CRect box;
        cords[i]->getBoundingBox(box);
        if (box.rectOverlap(over)) cords[i]->setDirty(true);
    }
}

void TarvonGui::addDirtyRect(const CRect& rect) {
    if (!dirtyRects[dirtyRectIndex]) return;
    dirtyRects[dirtyRectIndex]->setRect(rect);
    dirtyRectIndex = (dirtyRectIndex + 1) % kDirtyRects;
}

void TarvonGui::RedrawAll() {
    redrawAllRequested = 1;
    if (frame) frame->invalidFrameRect(frame->getViewSize());
}
