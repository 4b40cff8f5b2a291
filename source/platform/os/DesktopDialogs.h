#pragma once
// Alerts, questions and file panels shown by the desktop's dialog program
// (zenity), and files or addresses handed to the desktop's opener
// (xdg-open). Every text goes to the programs as one argument of its own,
// never through a shell, and is shown as plain text, never as markup.
//
// Each call says how it ended, so a caller can tell a missing dialog
// program (kFailed, with one line on the standard error stream) from the
// user's own cancel.
#include <string>
#include <vector>

enum class DialogOutcome { kConfirmed, kCancelled, kFailed };

struct FilePanelRequest {
    enum Mode { kOpen, kOpenMultiple, kSave, kChooseFolder };
    Mode mode = kOpen;
    std::string title;
    std::string startFolder;          // empty: the program's own choice
    std::string defaultName;          // save panels: the name offered
    std::vector<std::string> types;   // extensions without the dot; empty: any file
};

// One OK button: the heading above, the body below it.
DialogOutcome showMessageDialog(const std::string& heading, const std::string& body);
// Buttons "OK" and "Cancel": kConfirmed for OK.
DialogOutcome showQuestionDialog(const std::string& message);
// The chosen paths in `files` (left untouched unless confirmed). A save
// panel adds the first type's extension to a name that has none of the types.
DialogOutcome showFilePanel(const FilePanelRequest& request, std::vector<std::string>& files);
// Hands a file path or an address to the desktop, without waiting for the
// program that opens it.
DialogOutcome openWithDesktop(const std::string& target);

// `path` with ".type" appended unless it already ends in one of the types
// (compared without regard to case).
std::string withFileExtension(const std::string& path, const std::vector<std::string>& types);
