// The editor's connection tells its own failed requests from the server's
// answers, whatever handler of failed requests the host has set (here one
// set after the connection opened, which passes nothing on): checked()
// sees a request fail, the watched window is known gone when the server
// says so, and the host's handler hears nothing of it. So do errors of an
// extension's codes, also when the extension set its own converter of those
// codes after the connection's: the connection's hook goes back on top and
// calls the converter it replaced. Each case runs in a child process on an
// X server of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "EmbeddingHost.h"
#include "HostXHandlers.h"
#include "PrivateXServer.h"
#include "platform/x11/X11Connection.h"

#include <unistd.h>

// Last: Xlib's internal header, for the per-display error hooks an
// extension sets, defines min and max as macros.
#include <X11/XKBlib.h>
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

using namespace x11test;

enum class Request {
    MapTheWatchedWindowDestroyed,
    MapAnotherWindowDestroyed,
    SelectEventsOfANonexistentKeyboard,   // an XKB request, answered with an extension's error code
};

struct Case {
    const char* name;
    Request request;
    bool converterSetAfter;   // an extension's converter of the extension codes set after the connection's
    bool watchedGone;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

int convertedErrors = 0;
Bool extensionsConverter(Display*, XErrorEvent*, xError*) {
    ++convertedErrors;
    return True;   // an error to report
}

// Extensions' error codes start at 128.
constexpr int kFirstExtensionError = 128, kLastError = 255;

int runCase(const Case& c, const std::string& display) {
    alarm(60);
    setenv("DISPLAY", display.c_str(), 1);
    TestDisplay host(display.c_str());
    if (!host.get()) return childFails("no display");
    setHostDisplay(host.get());
    std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (!connection) return childFails("the connection did not open");
    Display* dpy = connection->display();
    XSetErrorHandler(&hostErrorHandler);
    if (c.converterSetAfter)
        for (int code = kFirstExtensionError; code <= kLastError; ++code)
            XESetWireToError(dpy, code, &extensionsConverter);

    const Window watched = host.makeHostWindow(10, 10, 50, 50);
    const Window other = host.makeHostWindow(70, 10, 50, 50);
    connection->watchWindow(watched);
    host.destroyWindow(watched);
    host.destroyWindow(other);
    connection->reclaimErrorHooks();   // as the editor's window does at the start of each host call
    const bool done = connection->checked([&] {
        switch (c.request) {
            case Request::MapTheWatchedWindowDestroyed: XMapWindow(dpy, watched); break;
            case Request::MapAnotherWindowDestroyed: XMapWindow(dpy, other); break;
            case Request::SelectEventsOfANonexistentKeyboard:
                XkbSelectEvents(dpy, 0x7e, XkbAllEventsMask, XkbAllEventsMask);
                break;
        }
        return true;
    });

    if (done) return childFails("the failed request was taken as done");
    if (connection->watchedWindowGone() != c.watchedGone)
        return childFails(c.watchedGone ? "the watched window was not known gone" : "a window was wrongly known gone");
    if (hostErrorCalls.foreign > 0) return childFails("the connection's failed request reached the host's handler");
    if (c.converterSetAfter && convertedErrors == 0) return childFails("the extension's converter was passed by");
    failAHostRequest(host.get());
    if (hostErrorCalls.own != 1) return childFails("the host's handler did not hear of its own failed request");
    return 0;
}

class X11ConnectionTest : public testing::TestWithParam<Case> {};

TEST_P(X11ConnectionTest, TellsItsFailedRequestsWhateverTheHostsHandler) {
    const Case& c = GetParam();
    expectChildPassesOnPrivateServer({"640x480x24"},
                                     [&](const PrivateXServer& server) { return runCase(c, server.name()); });
}

const Case kCases[] = {
    {"ARequestOnTheWatchedWindowDestroyed", Request::MapTheWatchedWindowDestroyed, false, true},
    {"ARequestOnAnotherWindowDestroyed", Request::MapAnotherWindowDestroyed, false, false},
    {"AnExtensionsRequest", Request::SelectEventsOfANonexistentKeyboard, false, false},
    {"AnExtensionsRequestWithItsConverterSetAfterTheConnections", Request::SelectEventsOfANonexistentKeyboard, true,
     false},
};

INSTANTIATE_TEST_SUITE_P(Requests, X11ConnectionTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
