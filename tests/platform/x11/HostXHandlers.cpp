#include "HostXHandlers.h"

namespace x11test {

namespace {

std::atomic<Display*> hostDisplay{nullptr};

void survive(Display*, void*) {}

XErrorHandler below = nullptr;
std::atomic<int> editorErrors{0};

int countingHandler(Display* d, XErrorEvent* e) {
    if (d != hostDisplay.load()) ++editorErrors;
    return below ? below(d, e) : 0;
}

}  // namespace

HandlerCalls hostIOErrorCalls;
HandlerCalls hostErrorCalls;

int hostIOErrorHandler(Display* d) {
    ++(d == hostDisplay.load() ? hostIOErrorCalls.own : hostIOErrorCalls.foreign);
    return 0;
}

int hostErrorHandler(Display* d, XErrorEvent*) {
    ++(d == hostDisplay.load() ? hostErrorCalls.own : hostErrorCalls.foreign);
    return 0;
}

void setHostDisplay(Display* d) {
    hostDisplay = d;
    if (d) XSetIOErrorExitHandler(d, &survive, nullptr);
}

void countEditorErrors() {
    editorErrors = 0;
    below = XSetErrorHandler(&countingHandler);
}

int editorErrorsCounted() { return editorErrors; }

void failAHostRequest(Display* d) {
    XSetWindowAttributes a{};
    const Window gone = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &a);
    XDestroyWindow(d, gone);
    XMapWindow(d, gone);
    XSync(d, False);
}

}  // namespace x11test
