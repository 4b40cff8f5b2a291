// The computer keyboard. Ctrl stands where the Mac's Command key does
// (the window layer sets the same modifier bit for it): Ctrl+L shows or
// hides the cords, Ctrl+O opens a patch, Ctrl+S saves it, Ctrl+Shift+S
// saves it under a new name. While UseKeyboard is on, the key map plays
// the step programmer: notes, step flags, edit position, run/stop, clear.
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/editor/settings/KeyMap.h"
#include "tarvon2/engine/Tarvon.h"

namespace {

constexpr unsigned char kShiftKey = 1;
constexpr unsigned char kCommandKey = 8;

bool isLetter(int character, char lower) { return character == lower || character == lower - 'a' + 'A'; }

}  // namespace

bool TarvonGui::onKeyDown(VstKeyCode& key) {
    if (!frame) return false;
    // A text field being edited (a dialog's) types before any shortcut.
    if (VSTGUI::CView* focus = frame->getFocusView()) {
        VSTGUI::VstKeyCode k;
        k.character = key.character;
        k.virt = key.virt;
        k.modifier = key.modifier;
        if (focus->onKeyDown(k) == 1) return true;
    }

    const bool command = (key.modifier & kCommandKey) != 0;
    const bool shift = (key.modifier & kShiftKey) != 0;
    if (command && isLetter(key.character, 'l')) {
        settings.displayCables = settings.displayCables ? 0 : 1;
        rebuildCables(true);
        return true;
    }
    if (command && isLetter(key.character, 'o')) {
        openPatchCommand();
        return true;
    }
    if (command && shift && isLetter(key.character, 's')) {
        savePatchAsCommand();
        return true;
    }
    if (command && isLetter(key.character, 's')) {
        savePatchCommand();
        return true;
    }
    if (settings.useKeyboard == 0 || !engine) return false;
    if (key.modifier != 0) return false;   // any modifier keeps the map out of the way

    // Characters first: a character binding wins over a virtual key.
    const int character = static_cast<signed char>(key.character);
    const int virtualKey = static_cast<signed char>(key.virt);
    const keymap_entry_t* row = nullptr;
    for (const keymap_entry_t& r : keymap)
        if (!row && r.character >= 0 && r.character == character) row = &r;
    for (const keymap_entry_t& r : keymap)
        if (!row && r.virtualKey >= 0 && r.virtualKey == virtualKey) row = &r;
    if (!row) return false;
    engine->SwitchBoard(row->action);
    refreshPanel();
    return true;
}

bool TarvonGui::onKeyUp(VstKeyCode&) { return false; }
