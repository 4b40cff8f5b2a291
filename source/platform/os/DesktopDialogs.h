#pragma once
// Alerts, questions and file panels shown by the desktop's dialog program
// (zenity), and files or addresses handed to the desktop's opener
// (xdg-open). Every text goes to the programs as one argument of its own,
// never through a shell, and is shown as plain text, never as markup.
//
// Each dialog says how it ended, so a caller can tell a missing dialog
// program (kFailed, with one line on the standard error stream) from the
// user's own cancel. Nothing here waits for the user.
#include <memory>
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

// One dialog of the desktop's dialog program, shown without waiting for
// it: a show call starts the program and returns at once, and the owner
// looks in with poll (a user-interface thread at its idle) until the user
// has answered. One dialog at a time: a show call while one is open shows
// nothing new. Destroying the object or cancel closes an open dialog
// unanswered (its program killed and reaped).
class ChildProcess;

class DesktopDialog {
public:
    DesktopDialog();
    ~DesktopDialog();
    DesktopDialog(const DesktopDialog&) = delete;
    DesktopDialog& operator=(const DesktopDialog&) = delete;

    // One OK button: the heading above, the body below it.
    bool showMessage(const std::string& heading, const std::string& body);
    // Buttons "OK" and "Cancel": confirmed for OK.
    bool showQuestion(const std::string& message);
    // A save panel adds the first type's extension to a name that has none
    // of the types, and asks before that name replaces a file.
    bool showFilePanel(const FilePanelRequest& request);

    // Shown and not answered yet.
    bool isOpen() const { return stage != Stage::kClosed; }
    // Never waits: true once, at the first look after the dialog ended;
    // outcome and files then tell how.
    bool poll();
    // How the last dialog ended; the chosen paths of a confirmed file panel
    // (empty otherwise).
    DialogOutcome outcome() const { return answer; }
    const std::vector<std::string>& files() const { return chosen; }
    // Closes an open dialog unanswered; nothing is reported for it.
    void cancel();

private:
    enum class Stage { kClosed, kShowing, kAskingToReplace };
    bool begin(const std::vector<std::string>& argv, bool wantsOutput);
    // The panel answered: the paths, or the question about replacing a file.
    bool panelAnswered(const std::string& output);
    void end(DialogOutcome outcome);

    Stage stage = Stage::kClosed;
    std::unique_ptr<ChildProcess> program;   // null: the dialog could not be shown
    std::string programName;
    FilePanelRequest panel;
    bool isPanel = false;
    std::string replacing;   // the save panel's name that awaits the question's answer
    DialogOutcome answer = DialogOutcome::kCancelled;
    std::vector<std::string> chosen;
};

// An alert that outlives whoever showed it: its program runs on its own,
// nobody looks in on it or has to reap it, and nothing learns the answer.
// kConfirmed once it is shown.
DialogOutcome showMessageOnItsOwn(const std::string& heading, const std::string& body);

// Hands a file path or an address to the desktop, without waiting for the
// program that opens it.
DialogOutcome openWithDesktop(const std::string& target);

// `path` with ".type" appended unless it already ends in one of the types
// (compared without regard to case).
std::string withFileExtension(const std::string& path, const std::vector<std::string>& types);
