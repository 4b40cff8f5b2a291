#pragma once
// An X server of the test's own (Xvfb) with the screens it asks for. Tests
// that need screens of other depths, or that destroy and kill what a host
// owns, run on it apart from the display the other window tests share: no
// pointer of another test crosses their windows, nor theirs another's.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace x11test {

class PrivateXServer {
public:
    // One screen a geometry, as Xvfb takes them: {"640x480x24", "640x480x16"}.
    explicit PrivateXServer(const std::vector<std::string>& screens);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Xvfb is installed (where it is not, the tests that need it skip).
    bool available() const { return installed; }
    // Ready for clients.
    bool running() const { return number >= 0; }
    // ":N", or ":N.S", which makes screen S a client's default screen.
    std::string name() const;
    std::string name(int screen) const;

private:
    bool installed = false;
    pid_t pid = -1;
    int number = -1;
};

// Runs `child` in a child process with a server of `screens` of its own and
// expects the child to exit with 0 (and its stderr to match the regular
// expression `stderrMatches`): an exit through Xlib's default handlers, or a
// crash, fails the test. Skips the test where Xvfb is not installed.
void expectChildPassesOnPrivateServer(const std::vector<std::string>& screens,
                                      const std::function<int(const PrivateXServer&)>& child,
                                      const char* stderrMatches = "");

}  // namespace x11test
