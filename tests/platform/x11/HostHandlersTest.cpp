// Whatever a host does with Xlib's process-wide error handlers, the editor's
// X errors stay its own: a scoped trap restored around the editor's open or
// its every idle, a reset to Xlib's default (which ends the process) while
// an editor is open, a handler of the host's that passes nothing on. The
// host lives, and its own handlers hear of its own failures only.
//
// Failed requests: the host destroys its window while the editor waits for
// the server's answer to a request, so the request fails before the editor
// can know the window is gone. Broken connections: another client kills the
// editor's connection while the editor idles; the editor closes, and opens
// again in a new window. Each case runs in a child process on an X server
// of the test's own, so that an exit or a crash fails the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "DestroyUnderARequest.h"
#include "EmbeddingHost.h"
#include "ErrorsSentToClient.h"
#include "HostXHandlers.h"
#include "PrivateXServer.h"
#include "platform/x11/X11Connection.h"

#include <unistd.h>

namespace {

using namespace x11test;

constexpr int kHostWidth = 340, kHostHeight = 200;

// What the host does with the process-wide handlers.
enum class HostDoes {
    TrapsTheOpen,             // a scoped trap around effEditOpen
    TrapsEveryIdle,           // a scoped trap around each effEditIdle
    ResetsToXlibsDefault,     // XSet...Handler(NULL) while an editor is open
    SetsANonPassingHandler,   // a handler of its own that passes nothing on, set while an editor is open
};

struct Case {
    const char* name;
    HostDoes does;
    bool lastingHandler;   // the host set a handler of its own at start (one that passes errors on)
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

struct Host {
    explicit Host(const std::string& name) : display(name), connection(name.c_str()), killer(name.c_str()) {
        setenv("DISPLAY", name.c_str(), 1);   // the editors' own connections go to the same server
        setHostDisplay(connection.get());
    }
    bool ready() const { return connection.get() && killer.get(); }

    // One editor of the test plug-in in a window of the host's.
    struct Editor {
        PluginInstance plugin;
        Window host = 0;
        Window window = 0;   // the editor's own
    };

    // Opens an editor in a new window; false when it does not open.
    bool open(Editor& e, int x, bool trapped) {
        e.host = connection.makeHostWindow(x, 10, kHostWidth, kHostHeight);
        {
            std::unique_ptr<ScopedErrorTrap> trap;
            std::unique_ptr<ScopedIOErrorTrap> ioTrap;
            if (trapped) {
                trap = std::make_unique<ScopedErrorTrap>();
                ioTrap = std::make_unique<ScopedIOErrorTrap>();
            }
            if (e.plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(e.host)) != 1) return false;
            XSync(connection.get(), False);
        }
        e.window = waitForEditorWindow(connection, e.plugin, e.host);
        return e.window != 0;
    }

    void idle(Editor& e, bool trapped) {
        std::unique_ptr<ScopedIOErrorTrap> ioTrap;
        if (trapped) ioTrap = std::make_unique<ScopedIOErrorTrap>();
        e.plugin.dispatch(effEditIdle);
    }

    std::string display;
    TestDisplay connection;
    TestDisplay killer;   // another client, which kills what it is told to
};

bool heardOnlyTheirOwn() {
    return hostErrorCalls.foreign == 0 && hostIOErrorCalls.foreign == 0 && trapErrorCalls.foreign == 0 &&
           trapIOErrorCalls.foreign == 0;
}

// --- failed requests -------------------------------------------------------

int runFailedRequestCase(const Case& c, const std::string& display) {
    alarm(60);
    if (c.lastingHandler) setPassingHostErrorHandler();
    Host host(display);
    if (!host.ready()) return childFails("no display");
    Host::Editor first;
    if (!first.plugin.loaded()) return childFails("the test plug-in did not load");
    if (!host.open(first, 10, c.does == HostDoes::TrapsTheOpen)) return childFails("the editor did not open");
    idleFor(first.plugin, 50);
    if (c.lastingHandler) failAHostRequest(host.connection.get());

    // The editor whose request fails: after a reset, one opened after it.
    Host::Editor second;
    Host::Editor* failing = &first;
    switch (c.does) {
        case HostDoes::ResetsToXlibsDefault:
            XSetErrorHandler(nullptr);
            if (!host.open(second, 360, false)) return childFails("the second editor did not open");
            failing = &second;
            break;
        case HostDoes::SetsANonPassingHandler: XSetErrorHandler(&hostErrorHandler); break;
        default: break;
    }

    ErrorsSentToClient editorErrors(display, failing->window);
    failing->plugin.setParameter(0, 0.9f);   // something to draw
    if (!destroyUnderAWaitingRequest(display, failing->host, [&] { failing->plugin.dispatch(effEditIdle); }))
        return childFails("the editor's idle never waited for the server");
    idleFor(failing->plugin, 50);
    failing->plugin.dispatch(effEditClose);
    if (editorErrors.count() < 1) return childFails("no request of the editor failed");
    first.plugin.dispatch(effEditClose);

    if (c.does == HostDoes::SetsANonPassingHandler) {
        // A request of a connection of the editor's kind still tells it failed.
        std::unique_ptr<X11Connection> connection = X11Connection::open();
        if (!connection) return childFails("no connection of the editor's kind");
        const Window gone = host.connection.makeHostWindow(0, 0, 10, 10);
        host.connection.destroyWindow(gone);
        if (connection->checked([&] { return XMapWindow(connection->display(), gone) != 0; }))
            return childFails("a failed request was taken as done");
    }
    const bool hostHasAHandler = c.lastingHandler ? c.does != HostDoes::ResetsToXlibsDefault
                                                  : c.does == HostDoes::SetsANonPassingHandler;
    if (hostHasAHandler) failAHostRequest(host.connection.get());
    if (!heardOnlyTheirOwn()) return childFails("an editor's failed request reached a handler of the host's");
    const int ownFailures = (c.lastingHandler ? 1 : 0) + (hostHasAHandler ? 1 : 0);
    if (hostErrorCalls.own != ownFailures) {
        std::fprintf(stderr, "the host's handlers heard of %d of its %d failed requests\n", hostErrorCalls.own.load(),
                     ownFailures);
        return 1;
    }
    return 0;
}

class FailedRequestTest : public testing::TestWithParam<Case> {};

TEST_P(FailedRequestTest, TheEditorsFailedRequestIsItsOwn) {
    const Case& c = GetParam();
    expectChildPassesOnPrivateServer(
        {"640x480x24"}, [&](const PrivateXServer& server) { return runFailedRequestCase(c, server.name()); });
}

const Case kFailedRequestCases[] = {
    {"TrapAroundTheOpen", HostDoes::TrapsTheOpen, false},
    {"TrapAroundTheOpenOverAPassingHandler", HostDoes::TrapsTheOpen, true},
    {"ResetToXlibsDefaultThenAnotherEditor", HostDoes::ResetsToXlibsDefault, true},
    {"NonPassingHandlerSetWhileOpen", HostDoes::SetsANonPassingHandler, false},
};

INSTANTIATE_TEST_SUITE_P(HostHandlers, FailedRequestTest, testing::ValuesIn(kFailedRequestCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// --- broken connections ----------------------------------------------------

int runBrokenConnectionCase(const Case& c, const std::string& display) {
    alarm(60);
    if (c.lastingHandler) XSetIOErrorHandler(&hostIOErrorHandler);
    Host host(display);
    if (!host.ready()) return childFails("no display");
    Host::Editor editor;
    if (!editor.plugin.loaded()) return childFails("the test plug-in did not load");
    const bool trapsIdles = c.does == HostDoes::TrapsEveryIdle;
    if (!host.open(editor, 10, c.does == HostDoes::TrapsTheOpen)) return childFails("the editor did not open");
    for (int i = 0; i < 5; ++i) host.idle(editor, trapsIdles);
    switch (c.does) {
        case HostDoes::ResetsToXlibsDefault: XSetIOErrorHandler(nullptr); break;
        case HostDoes::SetsANonPassingHandler: XSetIOErrorHandler(&hostIOErrorHandler); break;
        default: break;
    }

    XKillClient(host.killer.get(), editor.window);
    host.killer.sync();
    // The first idle meets the broken connection and closes the editor:
    // Xlib's default handler, or the host's for a display it does not know,
    // would end the process here.
    for (int i = 0; i < 5; ++i) host.idle(editor, trapsIdles);
    editor.plugin.dispatch(effEditClose);
    if (!host.open(editor, 40, false)) return childFails("the editor did not open again");
    if (!drawsThePanel(host.connection, editor.plugin, editor.window))
        return childFails("the editor opened again draws no panel");
    editor.plugin.dispatch(effEditClose);

    if (!heardOnlyTheirOwn()) return childFails("the editor's broken connection reached a handler of the host's");
    if (c.does == HostDoes::ResetsToXlibsDefault) return 0;   // the host's own would end it now, as it asked
    // The host's own connection breaks: its handler hears of it. A host that
    // traps every idle has put the editor's handler back over the trap it
    // set, which the editor's handler found under it and hands on to.
    XKillClient(host.killer.get(), editor.host);
    host.killer.sync();
    XSync(host.connection.get(), False);
    const HandlerCalls& heard = trapsIdles ? trapIOErrorCalls : hostIOErrorCalls;
    if (heard.own != 1) return childFails("the host's broken connection did not reach its handler once");
    return 0;
}

class BrokenConnectionTest : public testing::TestWithParam<Case> {};

TEST_P(BrokenConnectionTest, TheEditorsBrokenConnectionIsItsOwn) {
    const Case& c = GetParam();
    expectChildPassesOnPrivateServer(
        {"640x480x24"}, [&](const PrivateXServer& server) { return runBrokenConnectionCase(c, server.name()); });
}

const Case kBrokenConnectionCases[] = {
    {"TrapAroundTheOpen", HostDoes::TrapsTheOpen, true},
    {"TrapAroundEveryIdle", HostDoes::TrapsEveryIdle, true},
    {"ResetToXlibsDefault", HostDoes::ResetsToXlibsDefault, true},
    {"NonPassingHandlerSetWhileOpen", HostDoes::SetsANonPassingHandler, false},
};

INSTANTIATE_TEST_SUITE_P(HostHandlers, BrokenConnectionTest, testing::ValuesIn(kBrokenConnectionCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
