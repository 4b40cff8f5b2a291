#pragma once
// The X handlers the window tests' hosts set at start, as a host does: they
// count what they are called for, the host's own display or another one (an
// editor's, which must never reach them), and return.
#include <X11/Xlib.h>

#include <atomic>

namespace x11test {

struct HandlerCalls {
    std::atomic<int> own{0};
    std::atomic<int> foreign{0};
};
extern HandlerCalls hostIOErrorCalls;   // broken connections
extern HandlerCalls hostErrorCalls;     // failed requests

int hostIOErrorHandler(Display* d);
int hostErrorHandler(Display* d, XErrorEvent* e);

// The display the handlers count as the host's own. Xlib's exit handler for
// it returns instead of ending the process, so that a test can tell what
// happened once the connection broke.
void setHostDisplay(Display* d);

// Sets a handler over the installed one, as a toolkit that starts after an
// editor opened does, which counts the errors of displays other than the
// host's (the editors') and hands every error down to the handler it was
// set over: the editors' requests that fail become countable.
void countEditorErrors();
int editorErrorsCounted();

// A request of the host's that fails: mapping a window it made and destroyed.
void failAHostRequest(Display* d);

}  // namespace x11test
