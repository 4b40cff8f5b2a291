// A host may destroy its window before it closes the plug-in's editor (as
// when the window manager closes the plug-in's window), move it into
// another window that is then destroyed, or lose its own connection to the
// server, which destroys every window it made. The editor's window goes
// with the host's. Whatever the host calls next, the process lives, the
// editor asks nothing of the gone window nor draws into it (the server
// answers none of its requests with an error: the editor reads the
// window's DestroyNotify first, also when it asks for its window's place
// before its idle pumps the events), the host's close works, and an editor
// opened again in a new window draws. Each case runs in a child process on
// an X server of the test's own, so that an exit or a crash fails the test.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "EmbeddingHost.h"
#include "ErrorsSentToClient.h"
#include "HostXHandlers.h"
#include "PrivateXServer.h"

#include <unistd.h>

namespace {

using namespace x11test;

using testeditor::kMenuX;
using testeditor::kMenuY;

// The host's side of the display, as a host sets it up at start.
struct Host {
    explicit Host(const std::string& display) : connection(display.c_str()) {
        // The editor's own connection goes to the same server.
        setenv("DISPLAY", display.c_str(), 1);
        setHostDisplay(connection.get());
    }
    TestDisplay connection;
};

enum class Loss { Destroyed, ReparentedIntoADestroyedWindow, HostConnectionKilled };
enum class Then { Idles, IdlesWithSomethingToDraw, IdlesThenCloses, ClosesAtOnce, ClosesThenOpensInANewWindow };

struct Case {
    const char* name;
    Loss loss;
    Then then;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

int runCase(const Case& c, const std::string& display) {
    alarm(60);   // a hang ends the child too
    XSetIOErrorHandler(&hostIOErrorHandler);
    Host host(display);
    TestDisplay& d = host.connection;
    TestDisplay killer(display.c_str());
    if (!d.get() || !killer.get()) return childFails("no display");
    PluginInstance plugin;
    if (!plugin.loaded()) return childFails("the test plug-in did not load");
    Window window = 0;
    const Window editor = openEditor(d, plugin, window);
    if (!editor) return childFails("the editor did not open");
    ErrorsSentToClient editorErrors(display, editor);

    switch (c.loss) {
        case Loss::Destroyed: d.destroyWindow(window); break;
        case Loss::ReparentedIntoADestroyedWindow: {
            const Window outer = d.makeHostWindow(400, 10, kHostWindowWidth + 20, kHostWindowHeight + 20);
            XReparentWindow(d.get(), window, outer, 10, 10);
            d.sync();
            idleFor(plugin, 50);   // the editor goes on in its moved window
            d.destroyWindow(outer);
            break;
        }
        case Loss::HostConnectionKilled:
            XKillClient(killer.get(), window);
            killer.sync();
            break;
    }
    // The server sends the editor its window's DestroyNotify while it
    // handles the loss, and writes it out at the latest before it answers a
    // request that comes after the loss's answer: from here on it waits for
    // the editor.
    killer.sync();

    switch (c.then) {
        case Then::Idles: idleFor(plugin, 100); break;
        case Then::IdlesWithSomethingToDraw:
            for (int i = 0; i < 20; ++i) {
                plugin.setParameter(0, static_cast<float>(i) / 20);   // the knob turns: a region to draw
                plugin.dispatch(effEditIdle);
            }
            break;
        case Then::IdlesThenCloses:
            idleFor(plugin, 100);
            plugin.dispatch(effEditClose);
            break;
        case Then::ClosesAtOnce: plugin.dispatch(effEditClose); break;
        case Then::ClosesThenOpensInANewWindow: {
            plugin.dispatch(effEditClose);
            TestDisplay again(display.c_str());   // a host whose connection was killed makes a new one
            Window second = 0;
            const Window editor = openEditor(again, plugin, second, 40, 40);
            if (!editor) return childFails("the editor did not open again");
            if (!drawsThePanel(again, plugin, editor)) return childFails("the editor opened again draws no panel");
            plugin.dispatch(effEditClose);
            again.destroyWindow(second);
            break;
        }
    }

    if (c.loss == Loss::HostConnectionKilled) {
        XSync(d.get(), False);   // the host meets its broken connection
        if (hostIOErrorCalls.own == 0) return childFails("the host's I/O error handler was not called for its display");
    }
    if (hostIOErrorCalls.foreign > 0) return childFails("an editor's connection reached the host's I/O error handler");
    const int failed = editorErrors.count();
    if (failed < 0) return childFails("the server kept no record of the errors it sent the editor");
    if (failed > 0) {
        std::fprintf(stderr, "%d requests of the editor failed: it used its gone window\n", failed);
        return 1;
    }
    return 0;
}

class HostWindowGoneTest : public testing::TestWithParam<Case> {};

TEST_P(HostWindowGoneTest, TheProcessLivesAndTheEditorOpensAgain) {
    const Case& c = GetParam();
    expectChildPassesOnPrivateServer({"640x480x24"},
                                     [&](const PrivateXServer& server) { return runCase(c, server.name()); });
}

const Case kCases[] = {
    {"DestroyedThenIdles", Loss::Destroyed, Then::Idles},
    {"DestroyedThenIdlesWithSomethingToDraw", Loss::Destroyed, Then::IdlesWithSomethingToDraw},
    {"DestroyedThenIdlesThenCloses", Loss::Destroyed, Then::IdlesThenCloses},
    {"DestroyedThenClosesAtOnce", Loss::Destroyed, Then::ClosesAtOnce},
    {"DestroyedThenClosesThenOpensInANewWindow", Loss::Destroyed, Then::ClosesThenOpensInANewWindow},
    {"ReparentedIntoADestroyedWindowThenIdlesThenCloses", Loss::ReparentedIntoADestroyedWindow,
     Then::IdlesThenCloses},
    {"HostConnectionKilledThenIdlesThenCloses", Loss::HostConnectionKilled, Then::IdlesThenCloses},
    {"HostConnectionKilledThenClosesThenOpensInANewWindow", Loss::HostConnectionKilled,
     Then::ClosesThenOpensInANewWindow},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostWindowGoneTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The patch menu is open when the host's window goes: the menu closes with
// nothing chosen and lets go of the pointer and the keyboard, the idle call
// that opened it returns without drawing into the gone window (the menu
// read the window's DestroyNotify and tells the window: no request of the
// editor fails), and the host's close works.
int runMenuCase(const std::string& display) {
    alarm(60);
    Host host(display);
    TestDisplay& d = host.connection;
    if (!d.get()) return childFails("no display");
    PluginInstance plugin;
    if (!plugin.loaded()) return childFails("the test plug-in did not load");
    Window window = 0;
    const Window editor = openEditor(d, plugin, window);
    if (!editor) return childFails("the editor did not open");
    ErrorsSentToClient editorErrors(display, editor);

    std::atomic<bool> menuOpened{false};
    clickAndAnswerMenu(
        d, plugin, editor, kMenuX, kMenuY,
        [&](TestDisplay& other) {
            std::vector<Window> menus;
            if (!waitForMenus(other, 1, menus)) return;
            menuOpened = true;
            other.destroyWindow(window);
        },
        display.c_str());
    if (!menuOpened) return childFails("the pop-up menu did not open");
    idleFor(plugin, 50);
    float value = 0;
    if (plugin.record.lastValueOf(2, value) > 0) return childFails("a menu item was chosen");
    if (!d.windowsNamed("tarvon-menu").empty()) return childFails("a menu window is left");
    if (d.pointerGrabbedElsewhere() || d.keyboardGrabbedElsewhere()) return childFails("the menu's grab is left");
    plugin.dispatch(effEditClose);
    const int failed = editorErrors.count();
    if (failed < 0) return childFails("the server kept no record of the errors it sent the editor");
    if (failed > 0) return childFails("the editor drew into or asked about its gone window");
    return 0;
}

TEST(HostWindowGoneUnderAMenu, TheMenuClosesWithNothingChosen) {
    expectChildPassesOnPrivateServer({"640x480x24"},
                                     [](const PrivateXServer& server) { return runMenuCase(server.name()); });
}

}  // namespace
