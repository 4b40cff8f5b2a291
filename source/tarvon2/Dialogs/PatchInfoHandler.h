#pragma once
// The patch info dialog: the current patch's info text in a dark panel
// centred over the front panel, fading in when opened and out when closed.
// It only shows the text; the text comes with patch files and host chunks.
//
// The editor makes one handler every time its window opens and releases it
// before the window closes. The fade steps come from the toolkit's idle
// calls (the handler is a view that wants them), which the editor's idle
// drives.
#include "platform/gui/CView.h"
#include "tarvon2/Dialogs/DialogHandler.h"

class PatchInfoHandler : public DialogHandler, public VSTGUI::CView {
public:
    static constexpr int kDialogWidth = 500;
    static constexpr int kDialogHeight = 256;
    static constexpr int kTextTag = 2;
    static constexpr int kCloseTag = 31;

    PatchInfoHandler(Tarvon* engine, VSTGUI::CFrame* frame);
    ~PatchInfoHandler() override;

    // Shows the dialog and fades it in (also back in while it fades out).
    void open();
    // Starts the fade-out; the dialog leaves the frame once nearly clear.
    void close();
    // The engine's current patch info text goes into the text view.
    void update();

    // One fade step.
    void onIdle() override;
    // The close box closes; nothing else reacts.
    void valueChanged(VSTGUI::CControl* control) override;

    // isOpen() holds while the dialog shows and while it fades out.
    bool isClosing() const { return closing; }
    float getAlpha() const { return alpha; }

private:
    void buildGUI();

    float alpha = 0;
    float targetAlpha = 0;
    bool closing = false;
};
