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

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

void reportFailure(const char* program, const char* why) {
    std::fprintf(stderr, "tarvon: cannot run %s: %s\n", program, why);
}

// Runs a dialog program and sorts its ending into the three outcomes:
// exit 0 confirmed, exit 1 cancelled (closing the window counts as cancel),
// anything else a failure.
DialogOutcome runDialog(const std::vector<std::string>& argv, std::string* output) {
    if (!haveDisplay()) {
        reportFailure(argv[0].c_str(), "no display to show a dialog on");
        return DialogOutcome::kFailed;
    }
    ProcessOptions options;
    options.captureOutput = output != nullptr;
    const ProcessResult r = currentProcessRunner().run(argv, options);
    switch (r.status) {
        case ProcessResult::kExited:
            if (r.exitCode == 0) {
                if (output) *output = r.output;
                return DialogOutcome::kConfirmed;
            }
            if (r.exitCode == 1) return DialogOutcome::kCancelled;
            reportFailure(argv[0].c_str(), "it ended with an error");
            return DialogOutcome::kFailed;
        case ProcessResult::kNotFound:
            reportFailure(argv[0].c_str(), "the program is not installed");
            return DialogOutcome::kFailed;
        default:
            reportFailure(argv[0].c_str(), "it did not end normally");
            return DialogOutcome::kFailed;
    }
}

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

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderArgument(const FilePanelRequest& request) {
    std::string path = request.startFolder;
    if (!path.empty() && path.back() != '/') path += '/';
    if (request.mode == FilePanelRequest::kSave) path += request.defaultName;
    return path;
}

}  // namespace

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

DialogOutcome showMessageDialog(const std::string& heading, const std::string& body) {
    std::string text = heading;
    if (!heading.empty() && !body.empty()) text += "\n\n";
    text += body;
    return runDialog({kDialogProgram, "--info", "--no-markup", "--title=" + heading, "--text=" + text}, nullptr);
}

DialogOutcome showQuestionDialog(const std::string& message) {
    return runDialog({kDialogProgram, "--question", "--no-markup", "--ok-label=OK", "--cancel-label=Cancel",
                      "--text=" + message},
                     nullptr);
}

DialogOutcome showFilePanel(const FilePanelRequest& request, std::vector<std::string>& files) {
    std::vector<std::string> argv = {kDialogProgram, "--file-selection", "--title=" + request.title};
    switch (request.mode) {
        case FilePanelRequest::kOpen: break;
        case FilePanelRequest::kOpenMultiple:
            argv.push_back("--multiple");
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
    if (!request.types.empty() && request.mode != FilePanelRequest::kChooseFolder) {
        std::string name, patterns;
        for (const std::string& type : request.types) {
            name += (name.empty() ? "" : ", ") + type;
            patterns += (patterns.empty() ? "*." : " *.") + type;
        }
        argv.push_back("--file-filter=" + name + " | " + patterns);
    }

    std::string output;
    const DialogOutcome outcome = runDialog(argv, &output);
    if (outcome != DialogOutcome::kConfirmed) return outcome;
    std::vector<std::string> chosen = splitAnswers(output);
    if (chosen.empty()) return DialogOutcome::kCancelled;
    if (request.mode != FilePanelRequest::kOpenMultiple) chosen.resize(1);
    if (request.mode == FilePanelRequest::kSave) {
        const std::string named = withFileExtension(chosen[0], request.types);
        // The panel asked about overwriting the name as typed; the name
        // with its extension added is asked about here.
        if (named != chosen[0] && access(named.c_str(), F_OK) == 0) {
            const DialogOutcome replace =
                showQuestionDialog("A file named \"" + baseName(named) + "\" already exists. Do you want to replace it?");
            if (replace != DialogOutcome::kConfirmed) return replace;
        }
        chosen[0] = named;
    }
    files = std::move(chosen);
    return DialogOutcome::kConfirmed;
}

DialogOutcome openWithDesktop(const std::string& target) {
    if (target.empty()) return DialogOutcome::kFailed;
    // The opener reads a leading dash as one of its options.
    const std::string argument = target[0] == '-' ? "./" + target : target;
    ProcessOptions options;
    options.captureOutput = false;
    options.detach = true;
    const ProcessResult r = currentProcessRunner().run({kOpenerProgram, argument}, options);
    if (r.status == ProcessResult::kExited) return DialogOutcome::kConfirmed;
    reportFailure(kOpenerProgram, r.status == ProcessResult::kNotFound ? "the program is not installed"
                                                                         : "it could not be started");
    return DialogOutcome::kFailed;
}
