#pragma once
// The native dialogs the editor and the control library call: message
// boxes, OK/Cancel questions, open and save panels, and handing a file or
// an address to another program. Plain NUL-terminated UTF-8 in,
// caller-owned buffers out.
//
// None of them waits for the user: the host's user-interface thread is
// shared by every plug-in window of the host, and a dialog that waited on
// it would freeze them all. A show call starts the dialog in the caller's
// DesktopDialog and returns at once (false, showing nothing new, while that
// dialog is still open); the caller looks in with the dialog's poll at its
// idle calls and, once it says the user answered, reads the answer with
// myOKCancelAnswer, myChosenFile or myChosenFiles.
#include <cstddef>

#include "platform/os/DesktopDialogs.h"

constexpr int kFilenameSetCapacity = 128;
constexpr int kFilenameSetPathSize = 256;

struct myFilenameSet {
    int count;   // paths stored in names (at most kFilenameSetCapacity)
    char names[kFilenameSetCapacity][kFilenameSetPathSize];
};

// One OK button; the heading is the message, the body the text below it.
bool myAlertBox2(DesktopDialog& dialog, const char* body, const char* heading);
// The same alert on its own: it stays up after its caller has gone, and
// nothing learns its answer. False when it could not be shown.
bool myAlertBox2OnItsOwn(const char* body, const char* heading);
// "OK" and "Cancel" with the message only (the heading is not shown).
bool myOKCancelCocoaAlert(DesktopDialog& dialog, const char* message, const char* heading);
// Panels. types: a list ended by a null entry.
bool mySaveSingleFile(DesktopDialog& dialog, const char* startFolder, const char* type, const char* title);
bool myOpenSingleFile(DesktopDialog& dialog, const char* startFolder, const char* const* types, const char* title);
bool myOpenSingleFile(DesktopDialog& dialog, const char* startFolder, const char* type, const char* title);
bool myOpenMultipleFiles(DesktopDialog& dialog, const char* startFolder, const char* type, const char* title);

// The answers of an answered dialog.
// A question: 1 for OK, 0 for Cancel (and when no dialog could be shown).
int myOKCancelAnswer(const DesktopDialog& dialog);
// A panel: true when the user chose a path; it is copied into out (max
// bytes, always terminated; a longer path is cut). Cancel and failure
// return false and leave out untouched.
bool myChosenFile(const DesktopDialog& dialog, char* out, size_t max);
// The chosen paths in selection order, at most kFilenameSetCapacity; the
// set is left untouched unless the user confirmed.
bool myChosenFiles(const DesktopDialog& dialog, myFilenameSet* set);

// Opens a file with the program the desktop associates with it.
void myOpenFile(const char* path);
// Opens an address in the user's web browser.
void myOpenURL2(const char* address);

// Path of the resource "generator.dat" beside the plug-in file, written
// into buffer (max bytes); null when there is none or it does not fit.
const char* makeBundlePathMac(char* buffer, size_t max);
// The user's home folder into out (max bytes, always terminated).
void getDocumentsDirectoryMac(char* out, size_t max);

// Copies text into out (max bytes): cut to max - 1 bytes, always terminated.
void copyAnswer(char* out, size_t max, const char* text);
