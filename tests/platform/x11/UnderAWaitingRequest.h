#pragma once
// Holds an editor's call open while it waits for the server, deterministically:
// another connection grabs the server, `idle` runs on this thread (an
// editor's idle call), and once this thread waits in poll() for the answer
// to a request the grab holds back, `meanwhile` runs on the grabbing
// connection's thread, the grab still held (its own requests go through).
// Then the grab is released and the idle goes on.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <functional>
#include <string>

namespace x11test {

// Whether thread `tid` of this process waits in poll(), as Xlib does for
// the server's answer (and an editor's menu for the user).
bool waitsInPoll(pid_t tid);

// False when the idle never waited for the server (`meanwhile` runs all
// the same).
bool underAWaitingRequest(const std::string& display, const std::function<void()>& idle,
                          const std::function<void(Display* grabber)>& meanwhile);

// Makes an editor's request meet its window gone: `window` (the host's,
// with the editor's window in it) is destroyed while the idle waits. The
// server then answers the editor's waiting request with an error before the
// editor can have read the window's DestroyNotify.
bool destroyUnderAWaitingRequest(const std::string& display, Window window, const std::function<void()>& idle);

}  // namespace x11test
