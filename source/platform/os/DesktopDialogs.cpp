/*
 * Runs the desktop's dialog program as a child process and never waits on it. Each show call
 * builds an argument vector and hands it to begin, which starts the program through the current
 * process runner. poll looks in on the child and sorts its ending with outcomeOf. For a confirmed
 * file panel, poll passes the printed paths to panelAnswered, which may start a second question
 * about replacing a file in the same object. end and cancel settle answer and chosen and close the
 * stage, and only they turn isOpen false. The detached helpers start the alert and the opener
 * through runOnItsOwn, which waits only until the program has been started.
 */
#include "platform/os/DesktopDialogs.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <unistd.h>

#include "platform/os/ProcessRunner.h"

namespace {

const char* const kDialogProgram = "zenity";
const char* const kOpenerProgram = "xdg-open";
// The dialog program prints its answers one a line.
const char* const kAnswerSeparator = "\n";

// A dialog can appear only when one of the two display variables is set and non-empty; a DISPLAY
// set to the empty string counts as no display.
bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// This line on standard error is what tells a failed dialog apart from the user's cancel.
void reportFailure(const char* program, const char* why) {
    std::fprintf(stderr, "tarvon: cannot run %s: %s\n", program, why);
}

// Sorts a dialog program's ending into the three outcomes: exit 0
// confirmed, exit 1 cancelled (closing the window counts as cancel),
// anything else a failure.
DialogOutcome outcomeOf(const std::string& program, const ProcessResult& r) {
    switch (r.status) {
        case ProcessResult::kExited:
            if (r.exitCode == 0) return DialogOutcome::kConfirmed;
            if (r.exitCode == 1) return DialogOutcome::kCancelled;
            reportFailure(program.c_str(), "it ended with an error");
            return DialogOutcome::kFailed;
        case ProcessResult::kNotFound:
            reportFailure(program.c_str(), "the program is not installed");
            return DialogOutcome::kFailed;
        // kTimedOut and kFailed both end up here, and both count as a failure rather than a
        // cancel.
        default:
            reportFailure(program.c_str(), "it did not end normally");
            return DialogOutcome::kFailed;
    }
}

// Starts a program that goes on alone: kConfirmed once it runs.
DialogOutcome runOnItsOwn(const std::vector<std::string>& argv) {
    ProcessOptions options;
    options.captureOutput = false;
    options.detach = true;
    const ProcessResult r = currentProcessRunner().run(argv, options);
    // For a detached run, kExited means the in-between child ended with 0 and the exec reported no
    // error; the user has not answered anything yet.
    if (r.status == ProcessResult::kExited) return DialogOutcome::kConfirmed;
    reportFailure(argv[0].c_str(), r.status == ProcessResult::kNotFound ? "the program is not installed"
                                                                          : "it could not be started");
    return DialogOutcome::kFailed;
}

std::vector<std::string> messageArguments(const std::string& heading, const std::string& body) {
    std::string text = heading;
    // The blank line is added only between two non-empty parts. Heading "Saved" with an empty body
    // gives the text "Saved".
    if (!heading.empty() && !body.empty()) text += "\n\n";
    text += body;
    // The heading is also used as the window title; --no-markup shows each text literally, and
    // each text is a single argv entry.
    return {kDialogProgram, "--info", "--no-markup", "--title=" + heading, "--text=" + text};
}

std::vector<std::string> questionArguments(const std::string& message) {
    return {kDialogProgram, "--question", "--no-markup", "--ok-label=OK", "--cancel-label=Cancel", "--text=" + message};
}

// Empty lines are dropped, so "a\n\nb\n" gives {"a", "b"}, and output made only of newlines gives
// no paths, which panelAnswered treats as a cancel. Stepping start by one relies on the separator
// being one character long.
std::vector<std::string> splitAnswers(const std::string& output) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find(kAnswerSeparator, start);
        if (end == std::string::npos) end = output.size();
        if (end > start) lines.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Returns everything after the last slash, or the whole path if there is no slash; a path that
// ends in '/' gives an empty name.
std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A trailing slash makes the program read the start folder as a folder, and a save panel then
// appends the offered name. For example, "/home/u" and "song" give "/home/u/song". An empty folder
// with an empty name gives no --filename argument.
std::string folderArgument(const FilePanelRequest& request) {
    std::string path = request.startFolder;
    if (!path.empty() && path.back() != '/') path += '/';
    if (request.mode == FilePanelRequest::kSave) path += request.defaultName;
    return path;
}

}  // namespace

// Only the base name is checked, so a dot in a folder name plays no part. A name that is only the
// suffix does not count as having it: "/x/.wav" with type "wav" becomes "/x/.wav.wav". No types,
// or an empty first type, leave the path unchanged.
std::string withFileExtension(const std::string& path, const std::vector<std::string>& types) {
    if (types.empty() || types[0].empty()) return path;
    const std::string name = baseName(path);
    for (const std::string& type : types) {
        const std::string suffix = "." + type;
        if (name.size() > suffix.size() &&
            strcasecmp(name.c_str() + name.size() - suffix.size(), suffix.c_str()) == 0)
            return path;
    }
    return path + "." + types[0];
}

DesktopDialog::DesktopDialog() = default;

DesktopDialog::~DesktopDialog() = default;   // an open dialog's program is killed and reaped

// Resetting program first drops any earlier child before the new one starts. begin always returns
// true and always opens the stage. Without a display, program stays null and the next poll ends
// the dialog as kFailed.
bool DesktopDialog::begin(const std::vector<std::string>& argv, bool wantsOutput) {
    programName = argv[0];
    stage = Stage::kShowing;
    program.reset();
    chosen.clear();
    if (!haveDisplay()) {
        // Nothing is started; the first look reports the failure.
        reportFailure(argv[0].c_str(), "no display to show a dialog on");
        return true;
    }
    ProcessOptions options;
    options.captureOutput = wantsOutput;
    program = currentProcessRunner().start(argv, options);
    return true;
}

bool DesktopDialog::showMessage(const std::string& heading, const std::string& body) {
    // A show call while a dialog is open returns false and leaves the open dialog untouched.
    if (isOpen()) return false;
    isPanel = false;
    return begin(messageArguments(heading, body), false);
}

bool DesktopDialog::showQuestion(const std::string& message) {
    if (isOpen()) return false;
    isPanel = false;
    return begin(questionArguments(message), false);
}

bool DesktopDialog::showFilePanel(const FilePanelRequest& request) {
    if (isOpen()) return false;
    std::vector<std::string> argv = {kDialogProgram, "--file-selection", "--title=" + request.title};
    switch (request.mode) {
        case FilePanelRequest::kOpen: break;
        case FilePanelRequest::kOpenMultiple:
            argv.push_back("--multiple");
            // A newline separator is what lets splitAnswers break a multiple selection into paths.
            argv.push_back(std::string("--separator=") + kAnswerSeparator);
            break;
        case FilePanelRequest::kSave:
            argv.push_back("--save");
            argv.push_back("--confirm-overwrite");
            break;
        case FilePanelRequest::kChooseFolder: argv.push_back("--directory"); break;
    }
    const std::string folder = folderArgument(request);
    if (!folder.empty()) argv.push_back("--filename=" + folder);
    // Types {"wav", "aif"} give "--file-filter=wav, aif | *.wav *.aif". Folder panels get no
    // filter.
    if (!request.types.empty() && request.mode != FilePanelRequest::kChooseFolder) {
        std::string name, patterns;
        for (const std::string& type : request.types) {
            name += (name.empty() ? "" : ", ") + type;
            patterns += (patterns.empty() ? "*." : " *.") + type;
        }
        argv.push_back("--file-filter=" + name + " | " + patterns);
    }
    // The request is kept because panelAnswered needs its mode and types after the program has
    // ended.
    panel = request;
    isPanel = true;
    return begin(argv, true);
}

bool DesktopDialog::poll() {
    if (!isOpen()) return false;
    // A null program means begin started nothing, so the dialog ends as kFailed at this first
    // look.
    if (!program) {
        end(DialogOutcome::kFailed);
        return true;
    }
    ProcessResult r;
    // While the child still runs, nothing changes and the caller looks in again later.
    if (!program->poll(r)) return false;
    program.reset();
    const DialogOutcome outcome = outcomeOf(programName, r);
    // The answer to the replace question decides the save. Confirmed chooses the extended name
    // kept in replacing; a cancel or failure has chosen cleared in end.
    if (stage == Stage::kAskingToReplace) {
        if (outcome == DialogOutcome::kConfirmed) chosen = {replacing};
        end(outcome);
        return true;
    }
    // Passes on panelAnswered's result, which is false when it has started the replace question,
    // so the caller keeps polling.
    if (outcome == DialogOutcome::kConfirmed && isPanel) return panelAnswered(r.output);
    end(outcome);
    return true;
}

bool DesktopDialog::panelAnswered(const std::string& output) {
    std::vector<std::string> paths = splitAnswers(output);
    if (paths.empty()) {
        end(DialogOutcome::kCancelled);
        return true;
    }
    // Single-file modes keep only the first printed path.
    if (panel.mode != FilePanelRequest::kOpenMultiple) paths.resize(1);
    if (panel.mode == FilePanelRequest::kSave) {
        const std::string named = withFileExtension(paths[0], panel.types);
        // The panel asked about overwriting the name as typed; the name
        // with its extension added is asked about here.
        if (named != paths[0] && access(named.c_str(), F_OK) == 0) {
            replacing = named;
            begin(questionArguments("A file named \"" + baseName(named) + "\" already exists. Do you want to replace it?"),
                  false);
            // stage is set after begin because begin always sets kShowing; the dialog stays open
            // while the question runs.
            stage = Stage::kAskingToReplace;
            return false;
        }
        paths[0] = named;
    }
    chosen = std::move(paths);
    end(DialogOutcome::kConfirmed);
    return true;
}

void DesktopDialog::end(DialogOutcome outcome) {
    answer = outcome;
    // Only a confirmed ending keeps chosen, so files() is empty after a cancel or a failure.
    if (outcome != DialogOutcome::kConfirmed) chosen.clear();
    stage = Stage::kClosed;
    program.reset();
}

// Unlike end, this reports nothing and sets kCancelled even when no dialog was open; resetting
// program stops an unfinished child.
void DesktopDialog::cancel() {
    program.reset();
    stage = Stage::kClosed;
    answer = DialogOutcome::kCancelled;
    chosen.clear();
}

DialogOutcome showMessageOnItsOwn(const std::string& heading, const std::string& body) {
    // The display is checked here because runOnItsOwn does not look for one; without a display,
    // nothing is started.
    if (!haveDisplay()) {
        reportFailure(kDialogProgram, "no display to show a dialog on");
        return DialogOutcome::kFailed;
    }
    return runOnItsOwn(messageArguments(heading, body));
}

DialogOutcome openWithDesktop(const std::string& target) {
    if (target.empty()) return DialogOutcome::kFailed;
    // The opener reads a leading dash as one of its options.
    const std::string argument = target[0] == '-' ? "./" + target : target;
    // A target "-notes.txt" is handed over as "./-notes.txt"; targets without a leading dash go
    // unchanged.
    return runOnItsOwn({kOpenerProgram, argument});
}
