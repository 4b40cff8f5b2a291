// valueChanged for the menus and the buttons that open them or step
// through the patches: which event runs which menu command. The commands
// themselves live with their menus.
//
// A menu pops up modally and its choice comes back here, nested, before
// popup returns. A choice inside a folder sub-menu of the patch menu
// arrives as the patch menu's own event (the sub-menu is the menu's last
// chosen menu), and no change message follows a choice: what a patch file
// entry loads is loaded here.
#include <cmath>
#include <cstring>
#include <string>

#include "mycommon/files/dirEntry.h"
#include "mycommon/files/dirList.h"
#include "mycommon/menus/CMyOptionMenu.h"
#include "mycommon/text/TextHelpers.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/engine/Tarvon.h"

using namespace VSTGUI;

namespace {

// The index of entry `index` when separators are not counted.
int indexWithoutSeparators(const COptionMenu& menu, int index) {
    int n = 0;
    for (int i = 0; i < index && i < menu.getNbEntries(); ++i)
        if (!menu.getEntry(i)->isSeparator()) ++n;
    return n;
}

}  // namespace

void TarvonGui::patchMenuEvent(CControl* control, int tag, float value) {
    using namespace element;
    if (tag == PATCH_MENU) {
        int chosenIndex = -1;
        auto* chosen = patchMenu ? dynamic_cast<CMyOptionMenu*>(patchMenu->getLastItemMenu(chosenIndex)) : nullptr;
        if (control == patchMenu && (!chosen || chosen == patchMenu)) {
            int n = static_cast<int>(std::trunc(value));
            if (CMenuItem* current = patchMenu->getCurrent())
                if (current->getSubmenu()) n = indexWithoutSeparators(*patchMenu, patchMenu->getCurrentIndex());
            if (n == openPatchEntry || n == savePatchEntry || n == savePatchAsEntry || n == autoRunEntry) {
                patchMenuCommand(n);
            } else {
                // A patch at the top of the patch folder.
                setBankMenu(patchMenu);
                handlePatchMenu(patchMenu);
            }
        } else if (chosen || control != patchMenu) {
            // A patch inside a folder: that folder becomes the bank.
            CMyOptionMenu* folder = chosen ? chosen : dynamic_cast<CMyOptionMenu*>(control);
            if (folder) {
                setBankMenu(folder);
                selectPatchNow(static_cast<int>(std::trunc(folder->getValue())), false);
            }
        }
        refreshPatchMenu(patchMenu, nullptr, 0);
        return;
    }
    if (tag == PATCHBUTTON && value > 0.0f && patchMenu) {
        refreshPatchMenu(patchMenu, nullptr, 0);
        patchMenu->popup();
        endGestureAfterMenu(control);
        return;
    }
    if ((tag == NEXTPATCHBUTTON || tag == PREVPATCHBUTTON) && value != 0.0f) {
        const int direction = tag == NEXTPATCHBUTTON ? 1 : -1;
        if (frame && (frame->getCurrentMouseButtons() & kShift)) {
            // The first patch of the next or previous bank.
            patchIndex = 0;
            selectBankNow(bankIndex + direction);
            selectPatchNow(patchIndex, false);
        } else {
            stepPatch(direction);
        }
    }
}

void TarvonGui::stepPatch(int direction) {
    if (!patchFolderList) return;
    // Where the current patch lies in the listing of the patch folder.
    char folder[Tarvon::kPathSize];
    char below[Tarvon::kNameSize];
    char name[Tarvon::kNameSize];
    below[0] = name[0] = 0;
    engine->getCurrentPatchDir(below);
    engine->getCurrentPatchName(name);
    std::string d = std::string(engine->getPatchDir()) + below;
    if (!d.empty() && (d.back() == '/' || d.back() == '\\')) d.pop_back();
    const std::string f = std::string(name) + ".tarv";
    copy_text(folder, d.c_str());
    const int k = patchFolderList->find(folder, f.c_str());
    if (k < 0 && direction < 0) return;
    // Folders are entries of the listing too: the step passes over them to
    // the next patch file in that direction.
    for (int i = k + direction;; i += direction) {
        const dirEntry* entry = patchFolderList->getEntry(i);
        if (!entry) return;
        if (entry->isDirectory()) continue;
        char path[Tarvon::kPathSize];
        if (!entry->getFullPath(path, sizeof path)) return;
        check_path(path);
        loadPatch(path);
        return;
    }
}

int TarvonGui::functionButtonEvent(int tag, float value) {
    if ((tag != element::FUNCTIONBUTTON1 && tag != element::FUNCTIONBUTTON2) || value <= 0.0f) return tag;
    const int command = tag == element::FUNCTIONBUTTON1 ? settings.functionButton1 : settings.functionButton2;
    if (command < 0 || !patternMenu) return tag;
    // The stored command runs as if it had been chosen in the pattern menu.
    patternMenu->setCurrent(command, true);
    return element::PATTERN_MENU;
}

void TarvonGui::menuEvent(CControl* control, int tag, float value) {
    using namespace element;
    switch (tag) {
        case PATTERNMENU:
            if (value > 0.5f && patternMenu) {
                patternMenu->popup();
                endGestureAfterMenu(control);
            }
            break;
        case PATTERN_MENU:
            if (patternMenu) patternDispatch(patternMenu->getCurrentIndex());
            break;
        case OPTIONMENU:
            if (value > 0.0f && optionMenu) {
                optionMenu->popup();
                endGestureAfterMenu(control);
            }
            break;
        case OPTION_MENU:
            if (optionMenu) optionDispatch(optionMenu->getCurrentIndex());
            refreshPanel();
            break;
        case FILTER_MENU:
            filterMenuEvent();
            refreshPanel();
            break;
        default: break;
    }
}

void TarvonGui::patchMenuCommand(int entry) {
    if (entry == openPatchEntry) {
        openPatchCommand();
    } else if (entry == savePatchEntry) {
        // Without a current name there is nothing to save to; with one it
        // saves as Ctrl+S does.
        char path[Tarvon::kPathSize];
        if (engine->getCurrentPatchFilename(path)[0]) savePatchCommand();
    } else if (entry == savePatchAsEntry) {
        savePatchAsCommand();
    } else if (entry == autoRunEntry) {
        engine->setAutoRun(1 - engine->getAutoRun());
        refreshPatchMenu(patchMenu, nullptr, 0);
    }
}
