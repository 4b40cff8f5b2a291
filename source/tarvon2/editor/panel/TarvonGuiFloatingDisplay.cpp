// The floating value display: the parameter being changed, shown under its
// control for a moment (the idle closes it), or during MIDI learn the
// controller bound to the parameter last touched.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "mycommon/patchbay/CFloatingDisplay.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/engine/Tarvon.h"

using namespace VSTGUI;

// Builds the display's name line as the parameter name followed by a colon. Outside MIDI learn the
// second line is the parameter's value; during MIDI learn it is the controller bound to the last
// touched parameter.
void TarvonGui::setFloatingDisplayText(int parameter) {
    if (!floatingDisplay || !engine) return;
    char name[256];
    char text[256];
    char shown[256];
    // Both strings start empty, so a getter that writes nothing still leaves a valid empty string.
    name[0] = text[0] = 0;
    engine->getParameterName(parameter, name);
    const size_t length = std::strlen(name);
    // The colon is added only while two bytes remain, one for the colon and one for the
    // terminator, which means names of up to 254 characters.
    if (length + 1 < sizeof name) {
        name[length] = ':';
        name[length + 1] = 0;
    }
    engine->getParameterDisplay(parameter, text);
    if (engine->getMidiLearn()) {
        const int touched = engine->getTouchedParameter();
        // With no parameter touched there is no lookup, and cc of -1 leads to the N/A text.
        const int cc = touched >= 0 ? engine->LookupCC(touched) : -1;
        if (cc >= 0) {
            char ccName[200];
            ccName[0] = 0;
            engine->getMidiCCText(ccName, cc);
            // Controller 74, for example, shows as its name followed by " (#74)".
            std::snprintf(shown, sizeof shown, "%s (#%d)", ccName, cc);
        } else {
            std::snprintf(shown, sizeof shown, "Midi CC: N/A");
        }
        floatingDisplay->setDisplayName(name);
        floatingDisplay->setDisplayText(shown);
    } else {
        floatingDisplay->setDisplayName(name);
        floatingDisplay->setDisplayText(text);
    }
    floatingDisplay->setDirty(true);
}

void TarvonGui::showFloatingDisplayFor(CControl* control) {
    // Nothing is shown unless the setting is on and a parameter has been recorded as shown.
    if (!settings.floatingDisplay || shownParameter < 0 || !floatingDisplay || !control) return;
    setFloatingDisplayText(shownParameter);
    const CRect c = control->getViewSize();
    const CRect d = floatingDisplay->getViewSize();
    // Centres the display under the control, shifted 2 pixels left. A control spanning 100 to 140
    // with a 60-pixel display gives 100 + 20 - 30 - 2 = 88.
    const int x = static_cast<int>(std::trunc(c.left + (c.right - c.left) / 2.0 + (d.right - d.left) / -2.0 - 2.0));
    const int y = static_cast<int>(std::trunc(c.bottom));
    // d is still the old position. When a different parameter takes over an open display, that
    // area, grown by 2 pixels on each side, is marked for repainting.
    if (shownParameter != previousShownParameter && floatingDisplay->isWindowOpened()) {
        CRect old = d;
        old.inset(-2, -2);
        addDirtyRect(old);
    }
    floatingDisplay->openWindow();
    floatingDisplay->moveTo(x, y);
    floatingDisplay->setDirty(true);
    // The timeout is counted from this tick.
    floatingDisplayTick = now();
    floatingDisplay->restartTimeout(floatingDisplayTick);
}

void TarvonGui::closeFloatingDisplayAfterTimeout(unsigned long t) {
    // Closes 500 ms after it was last placed (repainting where it was), but
    // stays up during MIDI learn; the panel under it is refreshed.
    if (floatingDisplay && engine && floatingDisplay->closeAfterTimeout(t, engine->getMidiLearn() != 0)) refreshPanel();
}

// Shows caller-supplied text under a given rectangle, one pixel below it. For example, left 0,
// right 40 and bottom 50 with a 60-pixel display give x = -12 and y = 51.
void TarvonGui::setFloatingDisplayText(const CRect& r, const char* name, const char* text) {
    if (!floatingDisplay) return;
    const double width = floatingDisplay->getViewSize().width();
    const int x = static_cast<int>(std::trunc(r.left + (r.right - r.left) / 2.0 - width / 2.0 - 2.0));
    const int y = static_cast<int>(std::trunc(r.bottom + 1.0));
    floatingDisplay->moveTo(x, y);
    floatingDisplay->openWindow();
    floatingDisplay->setDisplayName(name);
    floatingDisplay->setDisplayText(text);
    floatingDisplay->setDirty(true);
    floatingDisplayTick = now();
    floatingDisplay->restartTimeout(floatingDisplayTick);
}
