// The option menu's commands: MIDI learn, the cords, the auxiliary input,
// the filter model, tempo sync, controller maps, the configuration files,
// skins, the dialogs, the about box and the update check.
#include <cstdio>

#include "mycommon/dialogs/Alerts.h"
#include "mycommon/sprites/CMySplashScreen.h"
#include "mycommon/text/TextHelpers.h"
#include "platform/os/NativeDialogs.h"
#include "tarvon2/Dialogs/PatchInfoHandler.h"
#include "tarvon2/Dialogs/PreferencesHandler.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/registry/FilterModeNames.h"

namespace {

constexpr int kPathSize = 1024;

}  // namespace

// n is the number of the chosen entry; it is mapped back to its command through optionEntries,
// which fillMenu recorded while building the menu. For example, with every entry added, AuxInput
// was entry 4, so n = 4 gives AuxInput. A negative n runs no search, and a command that was never
// built keeps -1, which no n matches, so both fall to default and do nothing.
void TarvonGui::optionDispatch(int n) {
    if (!engine) return;
    int command = -1;
    for (int c = 0; c < menucommand::kOptionCommands && n >= 0; ++c)
        if (optionEntries[c] == n) command = c;

    using namespace menucommand;
    // Only ViewConfigFiles uses this buffer.
    char path[kPathSize] = {};
    switch (command) {
        // 1 - x flips a 0/1 state: 0 gives 1 and 1 gives 0.
        case MidiLearn: engine->setMidiLearn(1 - engine->getMidiLearn()); break;
        case ShowCables:
            // Does the same as Ctrl+L, then redraws the whole panel.
            settings.displayCables = settings.displayCables ? 0 : 1;
            rebuildCables(true);
            RedrawAll();
            break;
        case AuxInput: engine->setAuxInput(1 - engine->getAuxInput()); break;
        case FilterModel: engine->setFilterMode(tarvon::nextFilterModel(engine->getFilterMode())); break;
        case BpmSync: engine->setDelaySync(1 - engine->getDelaySync()); break;
        case LoadMidiCCMap:
            // The command waits only if the panel was shown; the map is read or written later, in
            // optionFileAnswered, at the idle after the user answers.
            pendingDialog.await(myOpenSingleFile(pendingDialog.dialog(), dataFolder, "map", "Select MidiCC map"),
                                PendingDialog::Command::kLoadMidiCCMap);
            break;
        case SaveMidiCCMap:
            pendingDialog.await(mySaveSingleFile(pendingDialog.dialog(), dataFolder, "map", "Save MidiCC map"),
                                PendingDialog::Command::kSaveMidiCCMap);
            break;
        case ViewConfigFiles:
            // Each name is joined to the data folder; snprintf cuts a path longer than the buffer.
            for (const char* name : {"Gui.ini", "Config.ini", "MidiCC.ini"}) {
                std::snprintf(path, sizeof path, "%s%s", dataFolder, name);
                myOpenFile(path);
            }
            break;
        // It is qualified because an unqualified SelectSkin would find the member function of the
        // same name.
        case menucommand::SelectSkin:
            pendingDialog.await(myOpenSingleFile(pendingDialog.dialog(), dataFolder, "skn", "Select GUI skin"),
                                PendingDialog::Command::kSelectSkin);
            break;
        case DefaultSkin:
            // An empty path selects the default skin.
            settings.skinPath[0] = 0;
            SelectSkin(settings.skinPath);
            break;
        case ShowPatchInfo:
            // The handlers exist only between makeDialogs and releaseDialogs.
            if (patchInfoHandler) patchInfoHandler->open();
            break;
        case Preferences:
            if (preferencesHandler) preferencesHandler->open();
            break;
        case CheckForUpdate: checkForUpdate(engine->getShortVersionString()); break;
        case About:
            if (aboutBox) aboutBox->display();
            break;
        default: break;
    }
}

// finishAnsweredDialog calls this only after a file was chosen, and only for these three commands.
void TarvonGui::optionFileAnswered(PendingDialog::Command command, const char* path) {
    switch (command) {
        case PendingDialog::Command::kLoadMidiCCMap: engine->ReadMidiCC(path); break;
        case PendingDialog::Command::kSaveMidiCCMap: engine->WriteMidiCC(path); break;
        case PendingDialog::Command::kSelectSkin:
            // A path the setting cannot hold is treated like a file that is
            // no skin: the default skin, and the setting emptied.
            if (!copy_text(settings.skinPath, path)) settings.skinPath[0] = 0;
            SelectSkin(settings.skinPath);
            if (!chosenSkinInUse) {
                settings.skinPath[0] = 0;
                skinValid = false;
            }
            break;
        default: break;
    }
}
