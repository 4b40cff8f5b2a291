#pragma once
// The X handlers the window tests' hosts set, as hosts do: they count what
// they are called for, the host's own display or another one (an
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
extern HandlerCalls trapIOErrorCalls;   // the same, heard by a scoped trap
extern HandlerCalls trapErrorCalls;
// Calls of a scoped I/O error trap after its scope ended (also counted
// above): a host's trap would end the process then.
extern HandlerCalls endedIOTrapCalls;
// Scoped I/O error traps that found another handler than themselves
// installed when they ended: what they put back then replaced that one.
extern std::atomic<int> ioTrapsNotGivenBack;

// The process's I/O error handler now (asked by setting one and putting it
// back).
XIOErrorHandler installedIOErrorHandler();

// A host's lasting handlers, set at start: they pass nothing on.
int hostIOErrorHandler(Display* d);
int hostErrorHandler(Display* d, XErrorEvent* e);

// Another lasting handler of the host's, for a host that changes its
// handler while an editor is open; it passes nothing on either.
extern HandlerCalls laterHostIOErrorCalls;
int laterHostIOErrorHandler(Display* d);

// A host's handler that chains, as many do: it counts, then calls the
// handler XSetIOErrorHandler returned when it was set, for every display,
// and answers what that one answers; sets it. Set once in a process.
extern HandlerCalls chainingHostIOErrorCalls;
int chainingHostIOErrorHandler(Display* d);
void setChainingHostIOErrorHandler();

// A host's lasting handler of failed requests that counts as the one above
// and hands the errors of every other display on to the handler it was set
// over, as a toolkit's does; sets it.
void setPassingHostErrorHandler();

// The display the handlers count as the host's own. Xlib's exit handler for
// it returns instead of ending the process, so that a test can tell what
// happened once the connection broke.
void setHostDisplay(Display* d);

// A host's trap around a plug-in call, a common pattern: set over the
// installed handler, and that one put back when the trap ends. The trap of
// failed requests notes each and passes nothing on; the trap of broken
// connections notes the host's own and hands every other display on to
// the handler it was set over, answering what that one answers; at its end
// it notes when it is not the installed handler any more.
class ScopedErrorTrap {
public:
    ScopedErrorTrap();
    ~ScopedErrorTrap();
    ScopedErrorTrap(const ScopedErrorTrap&) = delete;
    ScopedErrorTrap& operator=(const ScopedErrorTrap&) = delete;

private:
    XErrorHandler outside;
};

class ScopedIOErrorTrap {
public:
    ScopedIOErrorTrap();
    ~ScopedIOErrorTrap();
    ScopedIOErrorTrap(const ScopedIOErrorTrap&) = delete;
    ScopedIOErrorTrap& operator=(const ScopedIOErrorTrap&) = delete;

private:
    XIOErrorHandler outside = nullptr;
};

// A request of the host's that fails: mapping a window it made and destroyed.
void failAHostRequest(Display* d);

// The host's connection `d` breaks: `killer`, another client, kills the
// client of `ownWindow` (one of d's), and d's next request meets it.
void breakHostConnection(Display* d, Display* killer, Window ownWindow);

}  // namespace x11test
