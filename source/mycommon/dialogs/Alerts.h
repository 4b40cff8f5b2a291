#pragma once
// How the editor and the about box talk to the user outside the front
// panel: modal message boxes, OK/Cancel questions, web pages and the
// update check. User-interface thread only; the alerts block until answered.
#include <cstddef>

// Modal alert with one OK button: heading above, text below.
void myAlertBox(const char* text, const char* heading);
// Modal "OK"/"Cancel" question showing the message only: 1 for OK, else 0.
int OKCancelAlert(const char* message, const char* secondText);
bool myOkCancelBox(const char* message, const char* secondText);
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
