// The commands that wait for a desktop dialog, finished at the idle after
// the user answered: the command's own file (its *Answered operation) or
// the question's answer. A panel that was cancelled, or could not be
// shown, finishes nothing. A dialog answered while the panel is not open
// (an alert of a failed open) has nothing left to finish.
#include <cstdio>

#include "mycommon/dialogs/Alerts.h"
#include "platform/os/NativeDialogs.h"
#include "tarvon2/editor/TarvonGui.h"

namespace {

constexpr int kPathSize = 1024;

}  // namespace

void TarvonGui::finishAnsweredDialog() {
    using Command = PendingDialog::Command;
    const Command command = pendingDialog.takeAnswered();
    if (command == Command::kNone || !isOpened() || !engine) return;
    const DesktopDialog& dialog = pendingDialog.dialog();
    if (command == Command::kClearPattern) {
        clearPatternAnswered(myOKCancelAnswer(dialog) == 1);
        return;
    }
    char path[kPathSize] = {};
    if (!myChosenFile(dialog, path, sizeof path)) return;
    switch (command) {
        case Command::kOpenPatch: openPatchAnswered(path); break;
        case Command::kSavePatchAs: savePatchAsAnswered(path); break;
        case Command::kImportPattern:
        case Command::kExportPattern: patternFileAnswered(command, path); break;
        case Command::kImportRebirthSong: rebirthSongAnswered(path); break;
        case Command::kLoadMidiCCMap:
        case Command::kSaveMidiCCMap:
        case Command::kSelectSkin: optionFileAnswered(command, path); break;
        default: break;
    }
}

void TarvonGui::alert(const char* text, const char* heading) {
    const bool shown = opening ? myAlertBoxOnItsOwn(text, heading) : myAlertBox(pendingDialog.dialog(), text, heading);
    if (!shown) std::fprintf(stderr, "tarvon: %s: %s\n", heading, text);
}
