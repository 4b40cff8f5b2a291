/*
 * Holds a dialog's panel and its controls by tag. The constructor makes the panel centred on the
 * frame, build and add fill the panel and the tag table, and show, hide and the destructor move
 * the panel in and out of the frame.
 */
#include "tarvon2/Dialogs/DialogBody.h"

#include "platform/gui/CFrame.h"
#include "tarvon2/Dialogs/DialogPanel.h"

using namespace VSTGUI;

DialogBody::DialogBody(CFrame* f, int width, int height, const CColor& background)
    : frame(f), container(new DialogPanel(DialogPanel::centredOn(f, width, height), background)) {}

DialogBody::~DialogBody() {
    // Hiding first lets the frame give back the reference show took, so the forget that follows
    // drops the last reference this body holds.
    container->hide(frame);
    container->forget();
}

void DialogBody::build(CControlListener* listener, const dialog_option_t* rows, int count) {
    buildDialog(container, listener, controls, rows, count);
}

void DialogBody::add(CControl* control) {
    if (!control) return;
    const int tag = control->getTag();
    // A control whose tag is outside 0..255 still joins the panel, but control() cannot find it.
    if (tag >= 0 && tag < kControls) controls[tag] = control;
    container->addView(control);
}

void DialogBody::show() { container->show(frame); }
void DialogBody::hide() { container->hide(frame); }
bool DialogBody::isShown() const { return container->isShownIn(frame); }
