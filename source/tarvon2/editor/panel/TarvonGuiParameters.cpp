// Parameters both ways: the engine shows a stored value on the panel, a
// control's change goes to the engine (which tells the host), and a
// control's gesture is bracketed by begin and end of edit for the host.
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/engine/Tarvon.h"

using namespace VSTGUI;

void TarvonGui::showParameter(int index, float value) {
    if (!isOpened() || !frame) return;
    if (CControl* control = parameterControl(index)) {
        control->setValue(value);
        control->setDirty(true);
    } else {
        // Parameters without a control of their own show on LEDs and displays.
        refreshPanel();
    }
    if (settings.floatingDisplay && engine && engine->getMidiLearn()) setFloatingDisplayText(index);
}

void TarvonGui::setParameterAutomated(int index, float value) {
    if (engine) engine->setParameterAutomated(index, value);
}

void TarvonGui::beginEdit(int tag) {
    // Identifier 0 stands for "no control": views with tag 0 edit no parameter.
    const int p = engine && tag > 0 ? engine->getParameterIndexFromControlID(tag) : -1;
    if (p >= 0) engine->beginEdit(p);
    editedTag = tag;
}

void TarvonGui::endEdit(int tag) {
    // Identifier 0 stands for "no control": views with tag 0 edit no parameter.
    const int p = engine && tag > 0 ? engine->getParameterIndexFromControlID(tag) : -1;
    if (p >= 0) engine->endEdit(p);
    editedTag = -1;
}
