#pragma once
// Starts helper programs (dialog tools, the desktop's opener) from an
// argument vector, never through a shell, so no text given to them is ever
// interpreted as a command. One runner serves the process; tests install
// their own to script the answers.
#include <memory>
#include <string>
#include <vector>

struct ProcessOptions {
    bool captureOutput = true;   // collect the standard output
    bool detach = false;         // do not wait: the program goes on alone
    int timeoutMs = 0;           // 0: wait as long as it takes
    size_t outputLimit = 1 << 20;  // bytes of output kept at most
};

struct ProcessResult {
    enum Ending {
        kExited = 0,   // ran and ended (or was detached); exitCode holds its code
        kNotFound,     // the program could not be started
        kTimedOut,     // ended by the runner after timeoutMs
        kFailed,       // killed by a signal or the runner could not work
    };
    Ending status = kFailed;
    int exitCode = -1;
    std::string output;
};

// A program started without waiting for it: its owner looks in at times
// (a user-interface thread at its idle) until it has ended. Destroying one
// that still runs kills and reaps it, so nothing outlives its owner and no
// child is left unreaped.
class ChildProcess {
public:
    virtual ~ChildProcess() = default;
    // Takes the output written so far and looks whether the program has
    // ended, never waiting: true once it has, with `result` complete (a
    // program that could not be started ends at the first look).
    virtual bool poll(ProcessResult& result) = 0;
};

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // argv[0] is the program, looked up on PATH; the rest are its arguments.
    virtual ProcessResult run(const std::vector<std::string>& argv, const ProcessOptions& options) = 0;
    // Starts the program and returns at once; captureOutput and outputLimit
    // apply, detach and timeoutMs do not (the owner decides when to stop it).
    virtual std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv,
                                                const ProcessOptions& options) = 0;
};

// fork and execvp, output through a pipe, exec failures reported back
// through a close-on-exec pipe so a missing program never looks like a
// running one.
class SystemProcessRunner : public ProcessRunner {
public:
    ProcessResult run(const std::vector<std::string>& argv, const ProcessOptions& options) override;
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv, const ProcessOptions& options) override;
};

// The runner in use: the system runner unless one was installed.
ProcessRunner& currentProcessRunner();
// Installs a runner (not owned); null restores the system runner.
void setProcessRunner(ProcessRunner* runner);
