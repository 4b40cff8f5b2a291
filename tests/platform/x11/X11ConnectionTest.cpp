// The editor's connection tells its own failed requests from the server's
// answers, whatever handler of failed requests the host has set (here one
// set after the connection opened, which passes nothing on): checked()
// sees a request fail, the watched window is known gone when the server
// says so, and the host's handler hears nothing of it. So do errors of an
// extension's codes. Each case runs in a child process on an X server of
// the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "EmbeddingHost.h"
#include "HostXHandlers.h"
#include "PrivateXServer.h"
#include "platform/x11/X11Connection.h"

#include <sys/uio.h>
#include <unistd.h>
#include <xcb/xcbext.h>

namespace {

using namespace x11test;

enum class Request {
    MapTheWatchedWindowDestroyed,
    MapAnotherWindowDestroyed,
    FreeANonexistentPicture,   // a RENDER request, answered with an extension's error code
};

struct Case {
    const char* name;
    Request request;
    bool watchedGone;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// RENDER's FreePicture of a picture id no one made: the server answers with
// RENDER's own BadPicture. Sent as the bytes of the request, so that the
// test needs no library of the extension's.
bool freeANonexistentPicture(xcb_connection_t* c) {
    static const char kName[] = "RENDER";
    const X11Reply<xcb_query_extension_reply_t> render(
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof kName - 1, kName), nullptr));
    if (!render || !render->present) return false;
    struct {
        uint8_t major, minor;
        uint16_t length;
        uint32_t picture;
    } request = {render->major_opcode, 7, 2, 0x7e};
    iovec parts[3];   // libxcb's own two before the request's
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    xcb_protocol_request_t info = {1, nullptr, render->major_opcode, 1};
    xcb_send_request(c, 0, parts + 2, &info);
    return true;
}

int runCase(const Case& c, const std::string& display) {
    alarm(60);
    setenv("DISPLAY", display.c_str(), 1);
    TestDisplay host(display.c_str());
    if (!host.get()) return childFails("no display");
    setHostDisplay(host.get());
    std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (!connection) return childFails("the connection did not open");
    xcb_connection_t* link = connection->get();
    XSetErrorHandler(&hostErrorHandler);

    const Window watched = host.makeHostWindow(10, 10, 50, 50);
    const Window other = host.makeHostWindow(70, 10, 50, 50);
    connection->watchWindow(watched);
    host.destroyWindow(watched);
    host.destroyWindow(other);
    const bool done = connection->checked([&] {
        switch (c.request) {
            case Request::MapTheWatchedWindowDestroyed: xcb_map_window(link, static_cast<xcb_window_t>(watched)); break;
            case Request::MapAnotherWindowDestroyed: xcb_map_window(link, static_cast<xcb_window_t>(other)); break;
            case Request::FreeANonexistentPicture: return freeANonexistentPicture(link);
        }
        return true;
    });

    if (done) return childFails("the failed request was taken as done");
    if (connection->watchedWindowGone() != c.watchedGone)
        return childFails(c.watchedGone ? "the watched window was not known gone" : "a window was wrongly known gone");
    if (hostErrorCalls.foreign > 0) return childFails("the connection's failed request reached the host's handler");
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
    {"ARequestOnTheWatchedWindowDestroyed", Request::MapTheWatchedWindowDestroyed, true},
    {"ARequestOnAnotherWindowDestroyed", Request::MapAnotherWindowDestroyed, false},
    {"AnExtensionsRequest", Request::FreeANonexistentPicture, false},
};

INSTANTIATE_TEST_SUITE_P(Requests, X11ConnectionTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
