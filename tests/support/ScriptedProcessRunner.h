#pragma once
// A process runner for tests: records every argument list it is given and
// answers from a script instead of starting programs. Installed for the
// lifetime of the object; pretends a display exists meanwhile.
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/os/ProcessRunner.h"

namespace testsupport {

class ScriptedProcessRunner : public ProcessRunner {
public:
    ScriptedProcessRunner() {
        const char* display = std::getenv("DISPLAY");
        hadDisplay = display != nullptr;
        if (hadDisplay) savedDisplay = display;
        setenv("DISPLAY", ":tarvon-test", 1);
        setProcessRunner(this);
    }
    ~ScriptedProcessRunner() override {
        setProcessRunner(nullptr);
        if (hadDisplay)
            setenv("DISPLAY", savedDisplay.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    ScriptedProcessRunner(const ScriptedProcessRunner&) = delete;
    ScriptedProcessRunner& operator=(const ScriptedProcessRunner&) = delete;

    // The next run ends with this exit code and output.
    void answer(int exitCode, const std::string& output = "") {
        ProcessResult r;
        r.status = ProcessResult::kExited;
        r.exitCode = exitCode;
        r.output = output;
        answers.push_back(r);
    }
    void answerStatus(ProcessResult::Ending status) {
        ProcessResult r;
        r.status = status;
        answers.push_back(r);
    }

    ProcessResult run(const std::vector<std::string>& argv, const ProcessOptions& options) override {
        calls.push_back(argv);
        lastOptions = options;
        if (answers.empty()) {
            ProcessResult r;
            r.status = ProcessResult::kExited;
            r.exitCode = 1;
            return r;
        }
        ProcessResult r = answers.front();
        answers.pop_front();
        return r;
    }

    std::vector<std::vector<std::string>> calls;
    ProcessOptions lastOptions;

private:
    std::deque<ProcessResult> answers;
    bool hadDisplay = false;
    std::string savedDisplay;
};

}  // namespace testsupport
