#pragma once
// The editor's one desktop dialog (an alert, a question or a file panel)
// and the command that waits for its answer. The host's user-interface
// thread is shared by every plug-in window of the host, so no dialog may
// hold it: a command shows its dialog and returns, the editor goes on
// answering, and the idle after the user answered finishes the command.
// While a dialog is open a command that would show another shows nothing
// new. Closing the editor closes the dialog unanswered and drops its
// command.
#include <cstdint>

#include "platform/os/DesktopDialogs.h"

class PendingDialog {
public:
    // What finishes when the dialog is answered; kNone for a plain alert.
    enum class Command : std::uint8_t {
        kNone,
        kOpenPatch,
        kSavePatchAs,
        kImportPattern,
        kExportPattern,
        kImportRebirthSong,
        kLoadMidiCCMap,
        kSaveMidiCCMap,
        kSelectSkin,
        kClearPattern,
    };

    PendingDialog() = default;
    PendingDialog(const PendingDialog&) = delete;
    PendingDialog& operator=(const PendingDialog&) = delete;

    // Where the show calls put the dialog.
    DesktopDialog& dialog() { return desktop; }
    const DesktopDialog& dialog() const { return desktop; }
    bool isOpen() const { return desktop.isOpen(); }
    // `shown` is what the show call answered: the command waits for the
    // answer only when its dialog was shown. Returns `shown`.
    bool await(bool shown, Command command);
    // Never waits: the command whose dialog was answered since the last
    // look, once (kNone while the dialog is open, when there is none or
    // when it was a plain alert); the answer is read from dialog().
    Command takeAnswered();
    // Closes an open dialog unanswered and forgets its command.
    void cancel();

private:
    DesktopDialog desktop;
    Command waiting = Command::kNone;
};
