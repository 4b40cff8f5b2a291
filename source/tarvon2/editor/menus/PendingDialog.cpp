/*
 * Keeps the command that waits on the one desktop dialog: it is recorded only when its dialog was
 * shown, handed back once after the dialog's poll reports an answer, and dropped on cancel.
 */
#include "tarvon2/editor/menus/PendingDialog.h"

bool PendingDialog::await(bool shown, Command command) {
    if (shown) waiting = command;
    return shown;
}

PendingDialog::Command PendingDialog::takeAnswered() {
    if (!desktop.poll()) return Command::kNone;
    const Command answered = waiting;
    waiting = Command::kNone;
    return answered;
}

void PendingDialog::cancel() {
    desktop.cancel();
    waiting = Command::kNone;
}
