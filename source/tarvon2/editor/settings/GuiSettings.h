#pragma once
// The editor's own settings, one field per key of "Gui.ini". They outlive
// the editor's window: the window's open reads the file over the defaults,
// its close writes them back.
#include <cstddef>

struct GuiSettings {
    static constexpr int kSkinPathSize = 256;   // with the terminator

    int functionButton1 = -1;   // pattern-menu command of function button 1; -1 none, -2 waiting
    int functionButton2 = -1;
    int programmingMode = 0;    // read, never written back
    int useKeyboard = 0;        // the computer-keyboard map is active only when 1
    int skinShowDialog = 1;
    int clearConfirm = 0;       // the pattern clear key asks first
    int stickToValue = 1;
    int floatingDisplay = 1;    // control changes show the floating value display
    int softShadows = 0;
    int displayCables = 1;
    int showPatchInfo = 1;
    int frameRateLimit = 0;
    int antiAliasing = 0;       // cords swing
    float cableTension = 1.0f;  // 0..2
    int showSplashSequence = 0;
    char skinPath[kSkinPathSize] = {};   // empty: the default skin

    // Every field back to the defaults above.
    void setDefaults() { *this = GuiSettings(); }
};
