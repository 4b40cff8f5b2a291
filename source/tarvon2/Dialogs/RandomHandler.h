#pragma once
// The advanced random dialog: which parts of the current pattern are
// randomised (pitch, gate, slide, accent), how dense each is, and which of
// the twelve notes may sound; "Randomize" rebuilds the current pattern from
// these settings and "Reset" puts back the pattern as it was when the
// dialog opened. The settings and the kept pattern are process-wide
// (AdvancedRandomSettings.h); every handler made resets the settings.
//
// The editor makes one handler every time its window opens and releases it
// before the window closes.
#include "platform/gui/CView.h"
#include "tarvon2/Dialogs/DialogHandler.h"

class RandomHandler : public DialogHandler, public VSTGUI::CView {
public:
    static constexpr int kDialogWidth = 540;
    static constexpr int kDialogHeight = 330;
    // The controls' tags.
    enum : int {
        kPitchPart = 1,      // .. kAccentPart = 4: pitch, gate, slide, accent
        kPitchDensity = 5,   // .. 8 in the same order
        kFirstNote = 9,      // C .. B: 9 .. 20
        kReset = 21,
        kCloseBox = 22,
        kRandomize = 23,
        kDone = 24,
    };

    RandomHandler(Tarvon* engine, VSTGUI::CFrame* frame);
    ~RandomHandler() override;

    // Keeps a copy of the current pattern for "Reset" and shows the dialog.
    void open();
    void close();
    // The process-wide settings into the controls.
    void update();
    void valueChanged(VSTGUI::CControl* control) override;
    void onIdle() override {}

private:
    void buildGUI();
};
