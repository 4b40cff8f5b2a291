/*
 * Runs setxkbmap as a child process on a named display and counts success only when that child
 * exits normally with status 0.
 */
#include "KeyboardLayouts.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace x11test {

bool keyboardLayoutsSettable() { return std::system("command -v setxkbmap >/dev/null 2>&1") == 0; }

bool setKeyboardLayouts(const std::string& display, const char* layouts) {
    const pid_t pid = fork();
    if (pid == 0) {
        execlp("setxkbmap", "setxkbmap", "-display", display.c_str(), "-layout", layouts, static_cast<char*>(nullptr));
        // Reached only when exec fails; status 127 makes the parent's check fail.
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace x11test
