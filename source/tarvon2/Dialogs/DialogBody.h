#pragma once
// What every dialog handler holds for its whole life: the panel its
// controls live in, centred over the front panel, and those controls by
// tag as the dialog's table built them. The panel is made once; showing
// and hiding only put it into the frame and take it out.
#include "mycommon/dialogbuilder/DialogBuilder.h"

class DialogPanel;

namespace VSTGUI {
class CFrame;
}

class DialogBody {
public:
    static constexpr int kControls = 256;   // tags 0..255

    DialogBody(VSTGUI::CFrame* frame, int width, int height, const VSTGUI::CColor& background);
    // Takes the panel out of the frame when it is there, and releases it.
    ~DialogBody();
    DialogBody(const DialogBody&) = delete;
    DialogBody& operator=(const DialogBody&) = delete;

    // The table's controls into the panel, each reporting to `listener`.
    void build(VSTGUI::CControlListener* listener, const dialog_option_t* rows, int count);
    // A control of the dialog's own, added to the panel under its tag.
    void add(VSTGUI::CControl* control);

    void show();
    void hide();
    bool isShown() const;

    DialogPanel* panel() const { return container; }
    VSTGUI::CControl* control(int tag) const { return tag >= 0 && tag < kControls ? controls[tag] : nullptr; }
    VSTGUI::CFrame* getFrame() const { return frame; }

private:
    VSTGUI::CFrame* frame;
    DialogPanel* container;
    VSTGUI::CControl* controls[kControls] = {};
};
