#pragma once
// The native dialogs the editor and the control library call: modal
// message boxes, open and save panels, and handing a file or an address to
// another program. Plain NUL-terminated UTF-8 in, caller-owned buffers out.
// All run on the user-interface thread and block it until the user answers.
#include <cstddef>

constexpr int kFilenameSetCapacity = 128;
constexpr int kFilenameSetPathSize = 256;

struct myFilenameSet {
    int count;   // paths stored in names (at most kFilenameSetCapacity)
    char names[kFilenameSetCapacity][kFilenameSetPathSize];
};

// One OK button; the heading is the message, the body the text below it.
void myAlertBox2(const char* body, const char* heading);
// "OK" and "Cancel" with the message only (the heading is not shown):
// 1 for OK, 0 for Cancel (and when no dialog could be shown).
int myOKCancelCocoaAlert(const char* message, const char* heading);

// Panels: true when the user chose a path; it is copied into out (max
// bytes, always terminated; a longer path is cut). Cancel and failure
// return false and leave out untouched.
bool mySaveSingleFile(const char* startFolder, const char* type, const char* title, char* out, size_t max);
// types: a list ended by a null entry.
bool myOpenSingleFile(const char* startFolder, const char* const* types, const char* title, char* out, size_t max);
bool myOpenSingleFile(const char* startFolder, const char* type, const char* title, char* out, size_t max);
// The chosen paths in selection order, at most kFilenameSetCapacity; the
// set is left untouched unless the user confirmed.
bool myOpenMultipleFiles(const char* startFolder, const char* type, const char* title, myFilenameSet* set);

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
