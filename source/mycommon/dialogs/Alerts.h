#pragma once
// How the editor and the about box talk to the user outside the front
// panel: message boxes, OK/Cancel questions, web pages and the update
// check. User-interface thread only. The alerts do not wait for the user:
// they are shown in the caller's dialog, which the caller looks in on at
// its idle calls; the question's answer is then read with myOKCancelAnswer
// (NativeDialogs.h). False, showing nothing new, while that dialog is open.
#include <cstddef>

class DesktopDialog;

// Alert with one OK button: heading above, text below.
bool myAlertBox(DesktopDialog& dialog, const char* text, const char* heading);
// The same alert shown on its own, for a caller that may be gone before
// the user answers (nobody waits on it). False when it could not be shown.
bool myAlertBoxOnItsOwn(const char* text, const char* heading);
// "OK"/"Cancel" question showing the message only.
bool OKCancelAlert(DesktopDialog& dialog, const char* message, const char* secondText);
bool myOkCancelBox(DesktopDialog& dialog, const char* message, const char* secondText);
// Opens the address in the user's default browser; failures are ignored.
void myOpenURL(const char* address);
// Opens the maker's update page with the version as the query value.
void checkForUpdate(const char* version);
// True when the file can be opened for reading.
bool myFileExists(const char* path);
// Writes the text verbatim to the standard output.
void printDebugString(const char* text);

// The update page's address for a version: the update server (the
// environment's TARVON_UPDATE_SERVER when set, else the built-in one),
// "/checkUpdate.php?version=" and the version, percent-encoded. Written
// into out (max bytes); false (out empty) when it does not fit.
bool update_page_address(const char* version, char* out, size_t max);
// The update server: scheme, host and folder, without a trailing slash.
const char* update_server();
