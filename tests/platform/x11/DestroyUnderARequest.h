#pragma once
// Makes an editor's request meet its window gone, deterministically: another
// connection grabs the server, `idle` runs on this thread (an editor's idle
// call, with something to draw), and once the editor waits for the server's
// answer to a request the grab holds back, `window` (the host's, with the
// editor's window in it) is destroyed and the grab released. The server then
// answers the editor's waiting request with an error before the editor can
// have read the window's DestroyNotify.
#include <X11/Xlib.h>

#include <functional>
#include <string>

namespace x11test {

// False when the idle never waited for the server (the window is destroyed
// all the same).
bool destroyUnderAWaitingRequest(const std::string& display, Window window, const std::function<void()>& idle);

}  // namespace x11test
