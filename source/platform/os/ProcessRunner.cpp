#include "platform/os/ProcessRunner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

ProcessRunner* gInstalledRunner = nullptr;   // user-interface thread only

void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Reads what the child reported about its exec: nothing (the pipe closed on
// a successful exec) or its errno.
bool execSucceeded(int fd) {
    int code = 0;
    ssize_t got;
    do {
        got = read(fd, &code, sizeof code);
    } while (got < 0 && errno == EINTR);
    return got <= 0;
}

// Closes every descriptor from `first` on except `keep`: the program (a
// browser may live long) must not hold on to the host's files and sockets.
void closeInheritedFds(int first, int keep) {
    if (keep < first) {
        if (syscall(SYS_close_range, static_cast<unsigned>(first), ~0u, 0u) == 0) return;
    } else {
        if (keep > first) syscall(SYS_close_range, static_cast<unsigned>(first), static_cast<unsigned>(keep - 1), 0u);
        if (syscall(SYS_close_range, static_cast<unsigned>(keep + 1), ~0u, 0u) == 0) return;
    }
    // Kernels without close_range: the usual bounded loop.
    const long most = sysconf(_SC_OPEN_MAX);
    for (int fd = first; fd < (most > 0 && most < 65536 ? most : 65536); ++fd)
        if (fd != keep) close(fd);
}

// Only async-signal-safe calls from here on in the child.
[[noreturn]] void execChild(char* const* argv, int outFd, int errFd) {
    if (outFd >= 0) dup2(outFd, STDOUT_FILENO);
    const int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, STDIN_FILENO);
    closeInheritedFds(STDERR_FILENO + 1, errFd);
    execvp(argv[0], argv);
    const int code = errno;
    ssize_t ignored = write(errFd, &code, sizeof code);
    (void)ignored;
    _exit(127);
}

int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return status;
}

std::vector<char*> argumentVector(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// A program started and not waited for: its pid and, while it writes, the
// read end of its output pipe. Whoever holds it looks in with poll; run
// below waits on it instead.
class SystemChild : public ChildProcess {
public:
    // Forks and execs; a program that could not be started comes back ended.
    SystemChild(const std::vector<std::string>& args, const ProcessOptions& options);
    ~SystemChild() override {
        if (!ended) {
            kill(pid, SIGKILL);
            waitFor(pid);
        }
        closeFd(outFd);
    }
    SystemChild(const SystemChild&) = delete;
    SystemChild& operator=(const SystemChild&) = delete;

    bool poll(ProcessResult& result) override {
        readOutput(0);
        if (!ended) reap(WNOHANG);
        if (ended) readOutput(0);   // what it wrote just before it ended
        result = final;
        result.output = output;
        return ended;
    }

    // Waits up to waitMs (-1: as long as it takes) for output or the end.
    void waitForActivity(int waitMs) {
        if (ended) return;
        if (outFd >= 0) {
            pollfd pfd{outFd, POLLIN, 0};
            ::poll(&pfd, 1, waitMs);
        } else if (waitMs < 0) {
            reap(0);
        } else {
            usleep(static_cast<useconds_t>(std::min(waitMs, 2)) * 1000u);
        }
    }

private:
    // Reads what the pipe holds now, or waits up to waitMs for a first piece.
    void readOutput(int waitMs) {
        char buffer[4096];
        while (outFd >= 0) {
            pollfd pfd{outFd, POLLIN, 0};
            const int ready = ::poll(&pfd, 1, waitMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return;
            waitMs = 0;
            const ssize_t got = read(outFd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                closeFd(outFd);   // end of output: the program is ending
                return;
            }
            const size_t room = limit > output.size() ? limit - output.size() : 0;
            output.append(buffer, std::min(room, static_cast<size_t>(got)));
        }
    }

    void reap(int flags) {
        int status = 0;
        pid_t done;
        while ((done = waitpid(pid, &status, flags)) < 0 && errno == EINTR) {}
        if (done == 0) return;   // still running
        ended = true;
        if (done == pid && WIFEXITED(status)) {
            final.status = ProcessResult::kExited;
            final.exitCode = WEXITSTATUS(status);
        } else {
            final.status = ProcessResult::kFailed;
        }
    }

    pid_t pid = -1;
    int outFd = -1;
    size_t limit;
    bool ended = true;
    ProcessResult final;
    std::string output;
};

SystemChild::SystemChild(const std::vector<std::string>& args, const ProcessOptions& options)
    : limit(options.outputLimit) {
    final.status = ProcessResult::kFailed;
    if (args.empty() || args[0].empty()) return;

    // Everything the child needs is made before the fork.
    std::vector<char*> argv = argumentVector(args);
    int execPipe[2];
    if (pipe2(execPipe, O_CLOEXEC) != 0) return;
    int outPipe[2] = {-1, -1};
    if (options.captureOutput && pipe2(outPipe, O_CLOEXEC) != 0) {
        closeFd(execPipe[0]);
        closeFd(execPipe[1]);
        return;
    }

    pid = fork();
    if (pid < 0) {
        closeFd(execPipe[0]);
        closeFd(execPipe[1]);
        closeFd(outPipe[0]);
        closeFd(outPipe[1]);
        return;
    }
    if (pid == 0) execChild(argv.data(), outPipe[1], execPipe[1]);

    closeFd(execPipe[1]);
    closeFd(outPipe[1]);
    const bool started = execSucceeded(execPipe[0]);
    closeFd(execPipe[0]);
    if (!started) {
        closeFd(outPipe[0]);
        waitFor(pid);
        final.status = ProcessResult::kNotFound;
        return;
    }
    outFd = outPipe[0];
    ended = false;
}

// The detached form: a grandchild runs the program so that nobody has to
// reap it, and the caller waits only for the short-lived child between.
ProcessResult runDetached(const std::vector<std::string>& args) {
    ProcessResult result;
    std::vector<char*> argv = argumentVector(args);
    int execPipe[2];
    if (pipe2(execPipe, O_CLOEXEC) != 0) return result;
    const pid_t pid = fork();
    if (pid < 0) {
        closeFd(execPipe[0]);
        closeFd(execPipe[1]);
        return result;
    }
    if (pid == 0) {
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0) _exit(grandchild < 0 ? 126 : 0);
        execChild(argv.data(), -1, execPipe[1]);
    }
    closeFd(execPipe[1]);
    const int status = waitFor(pid);
    const bool started = execSucceeded(execPipe[0]);
    closeFd(execPipe[0]);
    if (!started || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.status = started ? ProcessResult::kFailed : ProcessResult::kNotFound;
        return result;
    }
    result.status = ProcessResult::kExited;
    result.exitCode = 0;
    return result;
}

}  // namespace

ProcessResult SystemProcessRunner::run(const std::vector<std::string>& args, const ProcessOptions& options) {
    if (args.empty() || args[0].empty()) return ProcessResult{};
    if (options.detach) return runDetached(args);

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(options.timeoutMs);
    auto child = std::make_unique<SystemChild>(args, options);
    ProcessResult result;
    for (;;) {
        if (child->poll(result)) return result;
        int waitMs = -1;
        if (options.timeoutMs > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                child.reset();   // killed and reaped
                result.status = ProcessResult::kTimedOut;
                result.exitCode = -1;
                return result;
            }
            waitMs = static_cast<int>(left.count());
        }
        child->waitForActivity(waitMs);
    }
}

std::unique_ptr<ChildProcess> SystemProcessRunner::start(const std::vector<std::string>& args,
                                                         const ProcessOptions& options) {
    return std::make_unique<SystemChild>(args, options);
}

ProcessRunner& currentProcessRunner() {
    static SystemProcessRunner systemRunner;
    return gInstalledRunner ? *gInstalledRunner : systemRunner;
}

void setProcessRunner(ProcessRunner* runner) { gInstalledRunner = runner; }
