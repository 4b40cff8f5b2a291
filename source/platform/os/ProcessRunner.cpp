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

}  // namespace

ProcessResult SystemProcessRunner::run(const std::vector<std::string>& args, const ProcessOptions& options) {
    ProcessResult result;
    if (args.empty() || args[0].empty()) return result;

    // Everything the child needs is made before the fork.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int execPipe[2];
    if (pipe2(execPipe, O_CLOEXEC) != 0) return result;
    int outPipe[2] = {-1, -1};
    const bool capture = options.captureOutput && !options.detach;
    if (capture && pipe2(outPipe, O_CLOEXEC) != 0) {
        closeFd(execPipe[0]);
        closeFd(execPipe[1]);
        return result;
    }

    const pid_t pid = fork();
    if (pid < 0) {
        closeFd(execPipe[0]);
        closeFd(execPipe[1]);
        closeFd(outPipe[0]);
        closeFd(outPipe[1]);
        return result;
    }
    if (pid == 0) {
        if (options.detach) {
            // A grandchild runs the program so that nobody has to reap it.
            setsid();
            const pid_t grandchild = fork();
            if (grandchild != 0) _exit(grandchild < 0 ? 126 : 0);
        }
        execChild(argv.data(), capture ? outPipe[1] : -1, execPipe[1]);
    }

    closeFd(execPipe[1]);
    closeFd(outPipe[1]);

    if (options.detach) {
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

    const bool started = execSucceeded(execPipe[0]);
    closeFd(execPipe[0]);
    if (!started) {
        closeFd(outPipe[0]);
        waitFor(pid);
        result.status = ProcessResult::kNotFound;
        return result;
    }

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(options.timeoutMs);
    bool timedOut = false;
    if (capture) {
        char buffer[4096];
        for (;;) {
            int waitMs = -1;
            if (options.timeoutMs > 0) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                if (left.count() <= 0) {
                    timedOut = true;
                    break;
                }
                waitMs = static_cast<int>(left.count());
            }
            pollfd pfd{outPipe[0], POLLIN, 0};
            const int ready = poll(&pfd, 1, waitMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) break;
            if (ready == 0) continue;   // the deadline check above ends the wait
            const ssize_t got = read(outPipe[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;        // end of output: the program is ending
            const size_t room = options.outputLimit > result.output.size()
                                    ? options.outputLimit - result.output.size() : 0;
            result.output.append(buffer, std::min(room, static_cast<size_t>(got)));
        }
        closeFd(outPipe[0]);
    }

    int status = 0;
    if (!timedOut) {
        // Without output to read (or once it ended) wait for the exit itself.
        for (;;) {
            const pid_t done = waitpid(pid, &status, options.timeoutMs > 0 ? WNOHANG : 0);
            if (done == pid) break;
            if (done < 0 && errno == EINTR) continue;
            if (done < 0) {
                result.status = ProcessResult::kFailed;
                return result;
            }
            if (Clock::now() >= deadline) {
                timedOut = true;
                break;
            }
            usleep(2000);
        }
    }
    if (timedOut) {
        kill(pid, SIGKILL);
        waitFor(pid);
        result.status = ProcessResult::kTimedOut;
        return result;
    }
    if (WIFEXITED(status)) {
        result.status = ProcessResult::kExited;
        result.exitCode = WEXITSTATUS(status);
    } else {
        result.status = ProcessResult::kFailed;
    }
    return result;
}

ProcessRunner& currentProcessRunner() {
    static SystemProcessRunner systemRunner;
    return gInstalledRunner ? *gInstalledRunner : systemRunner;
}

void setProcessRunner(ProcessRunner* runner) { gInstalledRunner = runner; }
