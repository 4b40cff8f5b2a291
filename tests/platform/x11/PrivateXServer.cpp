/*
 * Starts a private Xvfb with one screen per geometry given and learns its display number through
 * -displayfd; the destructor terminates and reaps it. expectChildPassesOnPrivateServer skips
 * without Xvfb, asserts a start, then runs the body in a death-test child that must exit 0.
 */
#include "PrivateXServer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

namespace x11test {

namespace {

constexpr int kStartTimeoutMs = 20000;   // a busy machine starts it slowly

std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // Without PATH, only /usr/bin and /bin are searched.
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry stands for the current directory; the first executable candidate
        // wins.
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

}  // namespace

PrivateXServer::PrivateXServer(const std::vector<std::string>& screens) {
    const std::string xvfb = findOnPath("Xvfb");
    installed = !xvfb.empty();
    if (!installed) return;
    // The server writes its display number to this pipe once it takes
    // clients (it picks a free number itself, so parallel tests never meet).
    int ready[2];
    if (pipe(ready) != 0) return;
    const std::string fd = std::to_string(ready[1]);
    // -noreset keeps the server's state as clients come and go; screen i gets the i-th geometry.
    std::vector<std::string> args = {xvfb, "-displayfd", fd, "-nolisten", "tcp", "-noreset"};
    for (size_t i = 0; i < screens.size(); ++i) {
        args.push_back("-screen");
        args.push_back(std::to_string(i));
        args.push_back(screens[i]);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
        // The server ends with the test, even one killed outright.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the test's process died before prctl took effect, no signal would ever come, so the
        // child gives up.
        if (getppid() != parent) _exit(1);
        close(ready[0]);
        // Its chatter (keymap warnings) is not the test's.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Closing the parent's write end lets a dying server show up as end-of-file rather than a
    // wait.
    close(ready[1]);
    if (pid < 0) {
        close(ready[0]);
        return;
    }
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    // Reads until a newline arrives or 20 seconds pass, polling in 100 ms steps.
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{ready[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[32];
        const ssize_t n = read(ready[0], buffer, sizeof buffer);
        if (n <= 0) break;   // the server ended before it took clients
        text.append(buffer, static_cast<size_t>(n));
    }
    close(ready[0]);
    // atoi stops at the newline, so the text 7 followed by a newline gives display 7, named :7, or
    // :7.1 for screen 1.
    if (text.find('\n') != std::string::npos) number = std::atoi(text.c_str());
}

PrivateXServer::~PrivateXServer() {
    // A failed fork leaves pid negative, so nothing is killed.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

std::string PrivateXServer::name() const { return ":" + std::to_string(number); }

std::string PrivateXServer::name(int screen) const { return name() + "." + std::to_string(screen); }

void expectChildPassesOnPrivateServer(const std::vector<std::string>& screens,
                                      const std::function<int(const PrivateXServer&)>& child,
                                      const char* stderrMatches) {
    PrivateXServer server(screens);
    if (!server.available()) GTEST_SKIP() << "no Xvfb";
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    // The body's return value becomes the forked child's exit code, and its stderr must match
    // stderrMatches.
    EXPECT_EXIT(_exit(child(server)), testing::ExitedWithCode(0), stderrMatches);
}

}  // namespace x11test
