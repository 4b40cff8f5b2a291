#pragma once
// The preferences dialog: the engine settings Config.ini normally gives
// (oscillator and filter model, sync to host, polyphony, pitch-bend range)
// and the editor's pattern-clear confirmation, in one panel centred over
// the front panel. Changes act at once; "Reset" reads Config.ini and
// Gui.ini again, "Save Defaults" writes the engine's settings to
// Config.ini. The dialog keeps no settings of its own.
//
// The editor makes one handler every time its window opens and releases it
// before the window closes; it hands the handler its engine and its Gui.ini
// settings, both of which outlive the handler.
#include "tarvon2/Dialogs/DialogHandler.h"

struct GuiSettings;

class PreferencesHandler : public DialogHandler {
public:
    static constexpr int kDialogWidth = 600;
    static constexpr int kDialogHeight = 250;
    // The controls' tags.
    enum : int {
        kAliasingFree = 1,
        kDiodeLadder = 2,
        kMc202 = 3,
        kMc202Oversampled = 4,
        kSyncToHost = 5,
        kConfirmClear = 6,
        kPolyphony = 7,
        kBendRange = 8,
        kReset = 9,
        kSaveDefaults = 10,
        kCloseBox = 11,
        kDone = 12,
    };

    PreferencesHandler(Tarvon* engine, GuiSettings& settings, VSTGUI::CFrame* frame);
    ~PreferencesHandler() override;

    void open();
    void close();
    // The current settings into the controls.
    void update();
    void valueChanged(VSTGUI::CControl* control) override;
    void idle() {}

private:
    void buildGUI();
    void showCount(int tag, const char* format, int count, int top);
    void setBox(int tag, bool on);

    GuiSettings& settings;   // the editor's Gui.ini settings
};
