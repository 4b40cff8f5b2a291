#pragma once
// What the three dialog handlers share: the engine they act on, their panel
// with its controls, and whether the dialog is open. Each handler builds its
// own table of controls into the body and says what opening, closing and a
// control's report do.
#include "platform/gui/CControl.h"
#include "tarvon2/Dialogs/DialogBody.h"

class Tarvon;

class DialogHandler : public VSTGUI::CControlListener {
public:
    DialogHandler(const DialogHandler&) = delete;
    DialogHandler& operator=(const DialogHandler&) = delete;

    // The dialog view is in the frame.
    bool isOpen() const { return openFlag; }
    DialogPanel* getContainer() const { return body.panel(); }
    VSTGUI::CControl* getControl(int tag) const { return body.control(tag); }

protected:
    DialogHandler(Tarvon* engine, VSTGUI::CFrame* frame, int width, int height, const VSTGUI::CColor& background)
        : engine(engine), body(frame, width, height, background) {}
    ~DialogHandler() override = default;

    Tarvon* engine;
    DialogBody body;
    bool openFlag = false;
};
