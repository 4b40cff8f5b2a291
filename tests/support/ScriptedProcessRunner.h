#pragma once
// A process runner for tests: records every argument list it is given and
// answers from a script instead of starting programs. Installed for the
// lifetime of the object; pretends a display exists meanwhile.
//
// A started program takes the next scripted answer when it starts and gives
// it at its first poll; while answers are held (a user who has not answered
// yet) it keeps running until they are released. The runner counts the
// programs still running and those ended unanswered by their owner.
#include <cstdlib>
#include <deque>
#include <memory>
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
        return nextAnswer();
    }

    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv, const ProcessOptions& options) override {
        calls.push_back(argv);
        lastOptions = options;
        return std::make_unique<Child>(shared, nextAnswer());
    }

    // Started programs give no answer until released.
    void holdAnswers() { shared->holding = true; }
    void releaseAnswers() { shared->holding = false; }
    // Started programs that have not ended and are still owned.
    int running() const { return shared->running; }
    // Started programs their owner let go of before they answered.
    int killed() const { return shared->killed; }

    std::vector<std::vector<std::string>> calls;
    ProcessOptions lastOptions;

private:
    struct Shared {
        bool holding = false;
        int running = 0;
        int killed = 0;
    };

    class Child : public ChildProcess {
    public:
        Child(std::shared_ptr<Shared> state, const ProcessResult& answer) : state(std::move(state)), answer(answer) {
            ++this->state->running;
        }
        ~Child() override {
            if (ended) return;
            --state->running;
            ++state->killed;
        }
        bool poll(ProcessResult& result) override {
            if (!ended && state->holding) return false;
            if (!ended) --state->running;
            ended = true;
            result = answer;
            return true;
        }

    private:
        std::shared_ptr<Shared> state;   // the runner may go first
        ProcessResult answer;
        bool ended = false;
    };

    ProcessResult nextAnswer() {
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

    std::deque<ProcessResult> answers;
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    bool hadDisplay = false;
    std::string savedDisplay;
};

}  // namespace testsupport
