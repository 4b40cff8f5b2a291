/*
 * Counts how often Xlib calls each host error handler or scoped trap, split into calls for the
 * host's own display and calls for any other, and keeps a broken host connection from ending the
 * process. Until setHostDisplay is called, every call counts as foreign. The chaining, passing and
 * I/O trap handlers keep what they were set over in file-scope pointers and hand other displays on
 * to it.
 */
#include "HostXHandlers.h"

namespace x11test {

namespace {

std::atomic<Display*> hostDisplay{nullptr};

// Returning from Xlib's exit handler lets the process go on after the host's connection breaks.
void survive(Display*, void*) {}

void count(HandlerCalls& calls, Display* d) { ++(d == hostDisplay.load() ? calls.own : calls.foreign); }

XErrorHandler belowPassing = nullptr;

int passingHostErrorHandler(Display* d, XErrorEvent* e) {
    count(hostErrorCalls, d);
    if (d == hostDisplay.load()) return 0;
    return belowPassing ? belowPassing(d, e) : 0;
}

// What the trap that is on was set over (one trap of a kind at a time).
XIOErrorHandler belowIOTrap = nullptr;
// I/O error traps whose scope has begun and not yet ended.
std::atomic<int> liveIOTraps{0};

XIOErrorHandler belowChaining = nullptr;

int errorTrap(Display* d, XErrorEvent*) {
    count(trapErrorCalls, d);
    return 0;
}

int ioErrorTrap(Display* d) {
    count(trapIOErrorCalls, d);
    // With no trap scope live, the call came after the trap's scope ended, so it is counted in
    // both sets.
    if (liveIOTraps.load() == 0) count(endedIOTrapCalls, d);
    if (d == hostDisplay.load()) return 0;
    return belowIOTrap ? belowIOTrap(d) : 0;
}

}  // namespace

HandlerCalls hostIOErrorCalls;
HandlerCalls hostErrorCalls;
HandlerCalls trapIOErrorCalls;
HandlerCalls trapErrorCalls;
HandlerCalls endedIOTrapCalls;
HandlerCalls laterHostIOErrorCalls;
HandlerCalls chainingHostIOErrorCalls;
std::atomic<int> ioTrapsNotGivenBack{0};

XIOErrorHandler installedIOErrorHandler() {
    // Setting null installs Xlib's default handler and returns the previous one, which is then put
    // back.
    const XIOErrorHandler installed = XSetIOErrorHandler(nullptr);
    XSetIOErrorHandler(installed);
    return installed;
}

int hostIOErrorHandler(Display* d) {
    count(hostIOErrorCalls, d);
    return 0;
}

int laterHostIOErrorHandler(Display* d) {
    count(laterHostIOErrorCalls, d);
    return 0;
}

int chainingHostIOErrorHandler(Display* d) {
    count(chainingHostIOErrorCalls, d);
    return belowChaining ? belowChaining(d) : 0;
}

void setChainingHostIOErrorHandler() { belowChaining = XSetIOErrorHandler(&chainingHostIOErrorHandler); }

int hostErrorHandler(Display* d, XErrorEvent*) {
    count(hostErrorCalls, d);
    return 0;
}

void setPassingHostErrorHandler() { belowPassing = XSetErrorHandler(&passingHostErrorHandler); }

void setHostDisplay(Display* d) {
    hostDisplay = d;
    if (d) XSetIOErrorExitHandler(d, &survive, nullptr);
}

ScopedErrorTrap::ScopedErrorTrap() : outside(XSetErrorHandler(&errorTrap)) {}

ScopedErrorTrap::~ScopedErrorTrap() { XSetErrorHandler(outside); }

ScopedIOErrorTrap::ScopedIOErrorTrap() {
    ++liveIOTraps;
    outside = XSetIOErrorHandler(&ioErrorTrap);
    belowIOTrap = outside;
}

ScopedIOErrorTrap::~ScopedIOErrorTrap() {
    // Something set a handler over the trap during its scope, and putting back `outside` replaces
    // that handler.
    if (XSetIOErrorHandler(outside) != &ioErrorTrap) ++ioTrapsNotGivenBack;
    --liveIOTraps;
}

void failAHostRequest(Display* d) {
    XSetWindowAttributes a{};
    const Window gone = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &a);
    XDestroyWindow(d, gone);
    // Mapping the destroyed window fails with BadWindow, and XSync makes the handler run before
    // returning.
    XMapWindow(d, gone);
    XSync(d, False);
}

void breakHostConnection(Display* d, Display* killer, Window ownWindow) {
    XKillClient(killer, ownWindow);
    // The first sync makes sure the kill has happened, so the second sync's request meets the
    // closed connection.
    XSync(killer, False);
    XSync(d, False);
}

}  // namespace x11test
