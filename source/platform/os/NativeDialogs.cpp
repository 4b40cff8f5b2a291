/*
 * Adapts the C-style dialog calls to DesktopDialog. The show functions turn NUL-terminated strings
 * and null-ended type lists into DesktopDialog calls that return at once. The answer functions
 * read a closed dialog's outcome and files into caller buffers through copyAnswer. The other
 * functions pass paths and addresses to openWithDesktop, or find paths beside the loaded plug-in
 * file or in the home folder.
 */
#include "platform/os/NativeDialogs.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/os/DesktopDialogs.h"

namespace {

// Null becomes the empty string, so every show call accepts null texts.
std::string text(const char* s) { return s ? s : ""; }

bool showPanel(DesktopDialog& dialog, FilePanelRequest::Mode mode, const char* startFolder,
               const char* const* types, const char* title) {
    FilePanelRequest request;
    request.mode = mode;
    request.startFolder = text(startFolder);
    request.title = text(title);
    // Reads up to the null entry and skips empty entries. A null list, or a single null type, adds
    // no types, which means any file.
    for (const char* const* t = types; t && *t; ++t)
        if (**t) request.types.push_back(*t);
    return dialog.showFilePanel(request);
}

bool confirmedWithFiles(const DesktopDialog& dialog) {
    // Requires the dialog to be closed, so no answer is read while the panel is still showing or
    // the replace question is still asked.
    return !dialog.isOpen() && dialog.outcome() == DialogOutcome::kConfirmed && !dialog.files().empty();
}

}  // namespace

void copyAnswer(char* out, size_t max, const char* answer) {
    // max 0 writes nothing; a null answer stores an empty string.
    if (!out || max == 0) return;
    const size_t length = answer ? std::strlen(answer) : 0;
    // With max 4, "abcdef" stores "abc" and a NUL; with max 8 the whole text and its NUL fit.
    const size_t kept = length < max ? length : max - 1;
    if (kept) std::memcpy(out, answer, kept);
    out[kept] = 0;
}

bool myAlertBox2(DesktopDialog& dialog, const char* body, const char* heading) {
    return dialog.showMessage(text(heading), text(body));
}

bool myAlertBox2OnItsOwn(const char* body, const char* heading) {
    return showMessageOnItsOwn(text(heading), text(body)) == DialogOutcome::kConfirmed;
}

bool myOKCancelCocoaAlert(DesktopDialog& dialog, const char* message, const char*) {
    return dialog.showQuestion(text(message));
}

bool mySaveSingleFile(DesktopDialog& dialog, const char* startFolder, const char* type, const char* title) {
    const char* const types[] = {type, nullptr};
    return showPanel(dialog, FilePanelRequest::kSave, startFolder, types, title);
}

bool myOpenSingleFile(DesktopDialog& dialog, const char* startFolder, const char* const* types, const char* title) {
    return showPanel(dialog, FilePanelRequest::kOpen, startFolder, types, title);
}

bool myOpenSingleFile(DesktopDialog& dialog, const char* startFolder, const char* type, const char* title) {
    const char* const types[] = {type, nullptr};
    return myOpenSingleFile(dialog, startFolder, types, title);
}

bool myOpenMultipleFiles(DesktopDialog& dialog, const char* startFolder, const char* type, const char* title) {
    const char* const types[] = {type, nullptr};
    return showPanel(dialog, FilePanelRequest::kOpenMultiple, startFolder, types, title);
}

int myOKCancelAnswer(const DesktopDialog& dialog) {
    // A dialog that is still open reads as 0, as does a failure.
    return !dialog.isOpen() && dialog.outcome() == DialogOutcome::kConfirmed ? 1 : 0;
}

bool myChosenFile(const DesktopDialog& dialog, char* out, size_t max) {
    if (!confirmedWithFiles(dialog)) return false;
    copyAnswer(out, max, dialog.files()[0].c_str());
    return true;
}

bool myChosenFiles(const DesktopDialog& dialog, myFilenameSet* set) {
    if (!set || !confirmedWithFiles(dialog)) return false;
    // The count never leads a reader past the stored entries.
    const std::vector<std::string>& files = dialog.files();
    // Paths beyond kFilenameSetCapacity are dropped, and copyAnswer cuts each stored path to
    // kFilenameSetPathSize - 1 bytes.
    const size_t stored = files.size() < kFilenameSetCapacity ? files.size() : kFilenameSetCapacity;
    set->count = static_cast<int>(stored);
    for (size_t i = 0; i < stored; ++i) copyAnswer(set->names[i], kFilenameSetPathSize, files[i].c_str());
    return true;
}

void myOpenFile(const char* path) {
    // Null and empty targets do nothing, and the outcome of openWithDesktop is not passed on.
    if (path && *path) openWithDesktop(path);
}

void myOpenURL2(const char* address) {
    if (address && *address) openWithDesktop(address);
}

const char* makeBundlePathMac(char* buffer, size_t max) {
    Dl_info info;
    // dladdr on this function's own address finds the file this code was loaded from, the plug-in
    // rather than the host.
    if (!buffer || max == 0 || !dladdr(reinterpret_cast<void*>(&makeBundlePathMac), &info) || !info.dli_fname)
        return nullptr;
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    // A file name without a slash looks in ".". The path must fit with its terminator and be
    // readable, or null is returned.
    path = (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/generator.dat";
    if (path.size() >= max || access(path.c_str(), R_OK) != 0) return nullptr;
    copyAnswer(buffer, max, path.c_str());
    return buffer;
}

void getDocumentsDirectoryMac(char* out, size_t max) {
    const char* home = std::getenv("HOME");
    // HOME is used when set and non-empty. Otherwise the password entry's home folder is used, or
    // an empty string when there is no entry.
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : "";
    }
    copyAnswer(out, max, home);
}
