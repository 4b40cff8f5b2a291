// Whatever a host does with Xlib's process-wide error handlers, the editor's
// X errors stay its own: a scoped trap restored around some of the editor's
// calls (its open, its every idle, its close), a reset to Xlib's default
// (which ends the process) while an editor is open, a handler of the host's
// that passes nothing on, a handler set again in a callback the editor makes.
// The host lives, and its own handlers hear of its own failures only. Between
// the editor's calls the I/O error handler the host set is the installed
// one, and a trap gets back at the call's end what it replaced.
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

#include "EmbeddingHost.h"
#include "ErrorsSentToClient.h"
#include "HostXHandlers.h"
#include "PrivateXServer.h"
#include "UnderAWaitingRequest.h"
#include "platform/x11/X11Connection.h"

#include <unistd.h>

namespace {

using namespace x11test;

constexpr int kHostWidth = 340, kHostHeight = 200;

// What the host does with the process-wide handlers.
enum class HostDoes {
    TrapsTheOpen,                // a scoped trap around effEditOpen
    TrapsEveryIdle,              // a scoped trap around each effEditIdle
    TrapsTheOpenAndEveryIdle,    // the same around effEditOpen and each effEditIdle, not effEditClose
    TrapsEveryIdleAndTheClose,   // ... around each effEditIdle and effEditClose, not effEditOpen
    ResetsToXlibsDefault,        // XSet...Handler(NULL) while an editor is open
    SetsANonPassingHandler,      // a handler of its own that passes nothing on, set while an editor is open
};

enum class Call { Open, Idle, Close };

bool traps(HostDoes does, Call call) {
    switch (does) {
        case HostDoes::TrapsTheOpen: return call == Call::Open;
        case HostDoes::TrapsEveryIdle: return call == Call::Idle;
        case HostDoes::TrapsTheOpenAndEveryIdle: return call != Call::Close;
        case HostDoes::TrapsEveryIdleAndTheClose: return call != Call::Open;
        default: return false;
    }
}

struct Case {
    const char* name;
    HostDoes does;
    bool lastingHandler;   // the host set a handler of its own at start (one that passes errors on)
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

struct Host {
    explicit Host(const std::string& name)
        : display(name), connection(name.c_str()), killer(name.c_str()), ioErrorHandler(installedIOErrorHandler()) {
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
        checkBetweenCalls();
        e.window = waitForEditorWindow(connection, e.plugin, e.host);
        return e.window != 0;
    }

    void idle(Editor& e, bool trapped) {
        {
            std::unique_ptr<ScopedIOErrorTrap> ioTrap;
            if (trapped) ioTrap = std::make_unique<ScopedIOErrorTrap>();
            e.plugin.dispatch(effEditIdle);
        }
        checkBetweenCalls();
    }

    void close(Editor& e, bool trapped) {
        {
            std::unique_ptr<ScopedIOErrorTrap> ioTrap;
            if (trapped) ioTrap = std::make_unique<ScopedIOErrorTrap>();
            e.plugin.dispatch(effEditClose);
        }
        checkBetweenCalls();
    }

    // The host's own I/O error handler is the installed one.
    void checkBetweenCalls() {
        if (installedIOErrorHandler() != ioErrorHandler) ++misplacedHandler;
    }

    std::string display;
    TestDisplay connection;
    TestDisplay killer;   // another client, which kills what it is told to
    XIOErrorHandler ioErrorHandler;   // the one the host set last
    int misplacedHandler = 0;         // times another was installed between the editor's calls
};

bool heardOnlyTheirOwn() {
    return hostErrorCalls.foreign == 0 && hostIOErrorCalls.foreign == 0 && trapErrorCalls.foreign == 0 &&
           trapIOErrorCalls.foreign == 0;
}

// The host's handlers are where it left them, and its traps got back what they replaced.
int handlersLeftAsTheHostSetThem(const Host& host) {
    if (host.misplacedHandler > 0)
        return childFails("between the editor's calls the installed I/O error handler was not the host's");
    if (ioTrapsNotGivenBack > 0) return childFails("a trap around an editor's call did not get back what it replaced");
    return 0;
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
        if (connection->checked([&] {
                xcb_map_window(connection->get(), static_cast<xcb_window_t>(gone));
                return true;
            }))
            return childFails("a failed request was taken as done");
    }
    const bool hostHasAHandler = c.lastingHandler ? c.does != HostDoes::ResetsToXlibsDefault
                                                  : c.does == HostDoes::SetsANonPassingHandler;
    if (hostHasAHandler) failAHostRequest(host.connection.get());
    if (!heardOnlyTheirOwn()) return childFails("an editor's failed request reached a handler of the host's");
    if (const int misplaced = handlersLeftAsTheHostSetThem(host)) return misplaced;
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
    if (!host.open(editor, 10, traps(c.does, Call::Open))) return childFails("the editor did not open");
    for (int i = 0; i < 5; ++i) host.idle(editor, traps(c.does, Call::Idle));
    switch (c.does) {
        case HostDoes::ResetsToXlibsDefault:
            XSetIOErrorHandler(nullptr);
            host.ioErrorHandler = installedIOErrorHandler();
            break;
        case HostDoes::SetsANonPassingHandler:
            XSetIOErrorHandler(&hostIOErrorHandler);
            host.ioErrorHandler = &hostIOErrorHandler;
            break;
        default: break;
    }

    XKillClient(host.killer.get(), editor.window);
    host.killer.sync();
    // The first idle meets the broken connection and closes the editor:
    // Xlib's default handler, or the host's for a display it does not know,
    // would end the process here.
    for (int i = 0; i < 5; ++i) host.idle(editor, traps(c.does, Call::Idle));
    host.close(editor, traps(c.does, Call::Close));
    if (!host.open(editor, 40, traps(c.does, Call::Open))) return childFails("the editor did not open again");
    if (!drawsThePanel(host.connection, editor.plugin, editor.window))
        return childFails("the editor opened again draws no panel");
    host.close(editor, traps(c.does, Call::Close));

    if (!heardOnlyTheirOwn()) return childFails("the editor's broken connection reached a handler of the host's");
    if (const int misplaced = handlersLeftAsTheHostSetThem(host)) return misplaced;
    if (c.does == HostDoes::ResetsToXlibsDefault) return 0;   // the host's own would end it now, as it asked
    // The host's own connection breaks, after the editor closed: the
    // handler it set hears of it, and none of its traps, which all ended.
    breakHostConnection(host.connection.get(), host.killer.get(), editor.host);
    if (hostIOErrorCalls.own != 1) return childFails("the host's broken connection did not reach its handler once");
    if (trapIOErrorCalls.own != 0) return childFails("an ended trap heard of the host's broken connection");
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
    {"TrapAroundTheOpenAndEveryIdleNotTheClose", HostDoes::TrapsTheOpenAndEveryIdle, true},
    {"TrapAroundEveryIdleAndTheCloseNotTheOpen", HostDoes::TrapsEveryIdleAndTheClose, true},
    {"ResetToXlibsDefault", HostDoes::ResetsToXlibsDefault, true},
    {"NonPassingHandlerSetWhileOpen", HostDoes::SetsANonPassingHandler, false},
};

INSTANTIATE_TEST_SUITE_P(HostHandlers, BrokenConnectionTest, testing::ValuesIn(kBrokenConnectionCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// --- a handler set in a callback ------------------------------------------

// The host sets its I/O error handler again in the callback the editor makes
// when a knob drag begins (inside the editor's idle, while it handles the
// press), and the editor's client is killed there. The rest of that idle
// meets the broken connection.
int runHandlerSetInACallback(const std::string& display) {
    alarm(60);
    XSetIOErrorHandler(&hostIOErrorHandler);
    Host host(display);
    if (!host.ready()) return childFails("no display");
    Host::Editor editor;
    if (!editor.plugin.loaded()) return childFails("the test plug-in did not load");
    if (!host.open(editor, 10, false)) return childFails("the editor did not open");

    bool killed = false;
    editor.plugin.whenCalled = [&](VstInt32 opcode) {
        if (opcode != audioMasterBeginEdit || killed) return;
        XSetIOErrorHandler(&hostIOErrorHandler);
        XKillClient(host.killer.get(), editor.window);
        host.killer.sync();
        killed = true;
    };
    int x = 0, y = 0;
    host.connection.toRoot(editor.window, testeditor::kKnobX, testeditor::kKnobY, x, y);
    host.connection.movePointer(x, y);
    host.connection.button(1, true);
    if (!pumpUntil([&] { return killed; }, [&] { host.idle(editor, false); }))
        return childFails("the knob's drag never began");
    host.connection.button(1, false);
    editor.plugin.whenCalled = nullptr;
    for (int i = 0; i < 5; ++i) host.idle(editor, false);
    host.close(editor, false);
    if (!host.open(editor, 40, false)) return childFails("the editor did not open again");
    if (!drawsThePanel(host.connection, editor.plugin, editor.window))
        return childFails("the editor opened again draws no panel");
    host.close(editor, false);

    if (!heardOnlyTheirOwn()) return childFails("the editor's broken connection reached a handler of the host's");
    if (const int misplaced = handlersLeftAsTheHostSetThem(host)) return misplaced;
    breakHostConnection(host.connection.get(), host.killer.get(), editor.host);
    if (hostIOErrorCalls.own != 1) return childFails("the host's broken connection did not reach its handler once");
    return 0;
}

TEST(HostHandlers, AHandlerSetInACallbackHearsNothingOfTheEditorsBrokenConnection) {
    expectChildPassesOnPrivateServer(
        {"640x480x24"}, [](const PrivateXServer& server) { return runHandlerSetInACallback(server.name()); });
}

}  // namespace
