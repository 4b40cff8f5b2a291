// Hosts that set, trap and chain Xlib's process-wide I/O error handler
// around and inside the editor's calls, in the orders real hosts meet: on
// one thread and on several, in a callback the editor makes, while the
// editor waits for the server or sits in its menu, with one plug-in file
// loaded (once or twice) or two. The host's handlers here only count what
// they hear, where a toolkit's would end the process for a display it does
// not know, and a trap called after its scope ended would too.
//
// Whatever the order: no handler of the host's hears of an editor's broken
// connection, no trap is called after it ended, and when at last the host's
// own connection breaks, the handler the host set last hears of it exactly
// once (a chaining one hands it on to what it was set over, once). Every
// editor opens again afterwards and draws. Each case runs in a child
// process on an X server of its own, so that an exit or a crash fails it.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "EmbeddingHost.h"
#include "HostXHandlers.h"
#include "PrivateXServer.h"
#include "UnderAWaitingRequest.h"

namespace {

using namespace x11test;

// One editor of the case, in a window of the host's.
struct Editor {
    Editor(const char* file, int atX, int atY) : plugin(file), x(atX), y(atY) {}
    PluginInstance plugin;
    int x, y;   // where its window lies
    Window host = 0;
    Window window = 0;   // the editor's own
};

struct Scene {
    explicit Scene(const std::string& name) : display(name), host(name.c_str()), killer(name.c_str()) {}

    // Loads `file` once more and opens its editor in a new window at (x, y).
    Editor& open(const char* file, int x, int y) {
        editors.push_back(std::make_unique<Editor>(file, x, y));
        Editor& e = *editors.back();
        if (e.plugin.loaded()) e.window = openEditor(host, e.plugin, e.host, x, y);
        return e;
    }
    bool allOpen() const {
        for (const auto& e : editors)
            if (!e->window) return false;
        return true;
    }

    std::string display;
    TestDisplay host;
    TestDisplay killer;   // another client, which kills what it is told to
    std::vector<std::unique_ptr<Editor>> editors;
};

// Two places apart on the 640x480 screen, for two editors.
constexpr int kFirstX = 10, kFirstY = 10, kSecondX = 290, kSecondY = 260;

// The host's answer to the plug-in's calls for the life of a scope.
class Answering {
public:
    Answering(PluginInstance& plugin, std::function<void(VstInt32)> answer) : plugin(plugin) {
        plugin.whenCalled = std::move(answer);
    }
    ~Answering() { plugin.whenCalled = nullptr; }
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;

private:
    PluginInstance& plugin;
};

// Presses button 1 on the knob of editor `e`, and keeps it down.
void pressTheKnob(Scene& s, const Editor& e) {
    int x = 0, y = 0;
    s.host.toRoot(e.window, testeditor::kKnobX, testeditor::kKnobY, x, y);
    s.host.movePointer(x, y);
    s.host.button(1, true);
}

// Drags the knob of `e`: idles it until `begun` holds (its beginEdit has
// reached the host), then lets go and idles it on. False when the drag
// never began.
bool dragTheKnob(Scene& s, Editor& e, const std::function<bool()>& begun) {
    pressTheKnob(s, e);
    const bool began = pumpUntil(begun, [&] { e.plugin.dispatch(effEditIdle); });
    s.host.button(1, false);
    idleFor(e.plugin, 50);
    return began;
}

// `idle` runs on a thread of its own and waits for the server; meanwhile,
// on this thread, `meanwhile` runs, then `thenOnTheGrabber` on the grabbing
// connection, before the idle goes on. False when the idle never waited.
bool whileAnIdleWaitsOnAnotherThread(const std::string& display, const std::function<void()>& idle,
                                     const std::function<void()>& meanwhile,
                                     const std::function<void(Display*)>& thenOnTheGrabber = {}) {
    std::atomic<bool> waiting{false}, done{false}, waited{false};
    std::thread idler([&] {
        waited = underAWaitingRequest(display, idle, [&](Display* grabber) {
            waiting = true;
            pumpUntil([&] { return done.load(); }, [] {}, 10000);
            if (thenOnTheGrabber) thenOnTheGrabber(grabber);
        });
    });
    pumpUntil([&] { return waiting.load(); }, [] {}, 20000);
    meanwhile();
    done = true;
    idler.join();
    return waited;
}

// --- the cases: each returns why it failed, or null ----------------------

enum class Where { ThisThread, AnotherThread };

// Two instances of one file. Inside the first one's beginEdit callback, in
// its idle, the host wraps the second one's idle in a trap (on this thread,
// or on another one that the callback waits for). The trap ends by putting
// back what it replaced.
const char* trapAroundTheOtherInstancesIdleInACallback(Scene& s, Where where) {
    Editor& first = s.open(TARVON_TEST_EDITOR_PLUGIN, kFirstX, kFirstY);
    Editor& second = s.open(TARVON_TEST_EDITOR_PLUGIN, kSecondX, kSecondY);
    if (!s.allOpen()) return "an editor did not open";
    bool trapped = false;
    Answering answering(first.plugin, [&](VstInt32 opcode) {
        if (opcode != audioMasterBeginEdit || trapped) return;
        trapped = true;
        auto idleTrapped = [&] {
            ScopedIOErrorTrap trap;
            second.plugin.dispatch(effEditIdle);
        };
        if (where == Where::AnotherThread)
            std::thread(idleTrapped).join();
        else
            idleTrapped();
    });
    if (!dragTheKnob(s, first, [&] { return trapped; })) return "the knob's drag never began";
    return nullptr;
}

// The host sets a handler that chains inside the beginEdit callback.
const char* chainingHandlerSetInACallback(Scene& s) {
    Editor& e = s.open(TARVON_TEST_EDITOR_PLUGIN, kFirstX, kFirstY);
    if (!s.allOpen()) return "the editor did not open";
    bool set = false;
    Answering answering(e.plugin, [&](VstInt32 opcode) {
        if (opcode != audioMasterBeginEdit || set) return;
        setChainingHostIOErrorHandler();
        set = true;
    });
    if (!dragTheKnob(s, e, [&] { return set; })) return "the knob's drag never began";
    return nullptr;
}

// Two files. The second file's editor idles once under a trap of the
// host's, which then puts the host's handler back. The first file's idle
// waits in its beginEdit callback on a second thread while the second
// file's idle runs the menu on this thread; the first one's idle returns
// while the menu is still open.
const char* otherFilesMenuWhileAnIdleWaitsInACallback(Scene& s) {
    Editor& first = s.open(TARVON_TEST_EDITOR_PLUGIN, kFirstX, kFirstY);
    Editor& second = s.open(TARVON_TEST_EDITOR_PLUGIN2, kSecondX, kSecondY);
    if (!s.allOpen()) return "an editor did not open";
    {
        ScopedIOErrorTrap trap;
        second.plugin.dispatch(effEditIdle);
    }
    std::atomic<bool> inCallback{false}, menuOpen{false}, firstReturned{false};
    Answering answering(first.plugin, [&](VstInt32 opcode) {
        if (opcode != audioMasterBeginEdit || inCallback) return;
        inCallback = true;
        pumpUntil([&] { return menuOpen.load(); }, [] {}, 10000);
    });
    pressTheKnob(s, first);
    std::thread firstThread([&] {
        pumpUntil([&] { return inCallback.load(); }, [&] { first.plugin.dispatch(effEditIdle); });
        firstReturned = true;
    });
    pumpUntil([&] { return inCallback.load(); }, [] {});
    s.host.button(1, false);
    clickAndAnswerMenu(s.host, second.plugin, second.window, testeditor::kMenuX, testeditor::kMenuY,
                       [&](TestDisplay& d) {
                           std::vector<Window> menus;
                           if (waitForMenus(d, 1, menus)) {
                               menuOpen = true;
                               pumpUntil([&] { return firstReturned.load(); }, [] {}, 10000);
                           }
                           d.key(XK_Escape);
                       });
    firstThread.join();
    idleFor(first.plugin, 50);
    if (!inCallback) return "the knob's drag never began";
    if (!menuOpen) return "the menu never opened";
    return nullptr;
}

// Two files. The host sets a trap between calls and ends it on this thread
// while the second file's idle waits for the server on another one; then
// that editor's client is killed.
const char* trapEndedWhileTheOtherFilesIdleWaits(Scene& s) {
    s.open(TARVON_TEST_EDITOR_PLUGIN, kFirstX, kFirstY);
    Editor& second = s.open(TARVON_TEST_EDITOR_PLUGIN2, kSecondX, kSecondY);
    if (!s.allOpen()) return "an editor did not open";
    auto trap = std::make_unique<ScopedIOErrorTrap>();
    if (!whileAnIdleWaitsOnAnotherThread(
            s.display, [&] { second.plugin.dispatch(effEditIdle); }, [&] { trap.reset(); },
            [&](Display* grabber) { XKillClient(grabber, second.window); }))
        return "the editor's idle never waited for the server";
    idleFor(second.plugin, 50);   // meets the break, if that idle did not
    return nullptr;
}

// One file. The host starts a trap on this thread while the editor's idle
// waits for the server on another one, and ends it once the idle returned.
const char* trapStartedWhileTheIdleWaitsEndedAfterIt(Scene& s) {
    Editor& e = s.open(TARVON_TEST_EDITOR_PLUGIN, kFirstX, kFirstY);
    if (!s.allOpen()) return "the editor did not open";
    std::unique_ptr<ScopedIOErrorTrap> trap;
    const bool waited = whileAnIdleWaitsOnAnotherThread(
        s.display, [&] { e.plugin.dispatch(effEditIdle); }, [&] { trap = std::make_unique<ScopedIOErrorTrap>(); });
    trap.reset();
    if (!waited) return "the editor's idle never waited for the server";
    idleFor(e.plugin, 50);
    return nullptr;
}

// One file, one thread. The host starts a trap in the beginEdit callback
// and ends it in the endEdit callback of a later idle.
const char* trapFromBeginEditToALaterIdlesEndEdit(Scene& s) {
    Editor& e = s.open(TARVON_TEST_EDITOR_PLUGIN, kFirstX, kFirstY);
    if (!s.allOpen()) return "the editor did not open";
    std::unique_ptr<ScopedIOErrorTrap> trap;
    bool begun = false, ended = false;
    Answering answering(e.plugin, [&](VstInt32 opcode) {
        if (opcode == audioMasterBeginEdit && !begun) {
            trap = std::make_unique<ScopedIOErrorTrap>();
            begun = true;
        } else if (opcode == audioMasterEndEdit && begun && !ended) {
            trap.reset();
            ended = true;
        }
    });
    pressTheKnob(s, e);
    const bool began = pumpUntil([&] { return begun; }, [&] { e.plugin.dispatch(effEditIdle); });
    s.host.button(1, false);
    if (!began) return "the knob's drag never began";
    if (!pumpUntil([&] { return ended; }, [&] { e.plugin.dispatch(effEditIdle); }))
        return "the knob's drag never ended";
    idleFor(e.plugin, 50);
    return nullptr;
}

// One file. While the editor's menu waits for the user, another thread of
// the host's sets another handler, and then the editor's client is killed:
// the menu's loop meets the break.
const char* breakInTheMenuWhileAnotherThreadChangesTheHandler(Scene& s) {
    Editor& e = s.open(TARVON_TEST_EDITOR_PLUGIN, kFirstX, kFirstY);
    if (!s.allOpen()) return "the editor did not open";
    const auto editorThread = static_cast<pid_t>(syscall(SYS_gettid));
    std::atomic<bool> changed{false};
    clickAndAnswerMenu(s.host, e.plugin, e.window, testeditor::kMenuX, testeditor::kMenuY, [&](TestDisplay& d) {
        std::vector<Window> menus;
        if (!waitForMenus(d, 1, menus)) {
            d.key(XK_Escape);
            return;
        }
        // Once the menu waits in poll() for its next event, nothing it reads
        // comes between the change and the break.
        pumpUntil([&] { return waitsInPoll(editorThread); }, [] {});
        XSetIOErrorHandler(&laterHostIOErrorHandler);
        XKillClient(d.get(), e.window);
        d.sync();
        changed = true;
    });
    if (!changed) return "the menu never opened";
    idleFor(e.plugin, 50);
    return nullptr;
}

// --- the table -------------------------------------------------------------

// The handler the host set last, and how often each handler of the host's
// hears of its own broken connection at the end.
struct Heard {
    XIOErrorHandler latest;
    int first;      // hostIOErrorHandler, set at start
    int later;      // laterHostIOErrorHandler
    int chaining;   // chainingHostIOErrorHandler
};

struct Case {
    const char* name;
    const char* (*scene)(Scene&);
    Heard heard;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Why the host's handlers heard what they should not, or null.
const char* whyTheHandlersHeardWrong(const Heard& expected) {
    if (endedIOTrapCalls.own + endedIOTrapCalls.foreign > 0) return "an ended trap heard of a broken connection";
    if (hostIOErrorCalls.foreign + laterHostIOErrorCalls.foreign + chainingHostIOErrorCalls.foreign +
            trapIOErrorCalls.foreign >
        0)
        return "a handler of the host's heard of an editor's broken connection";
    if (chainingHostIOErrorCalls.own != expected.chaining)
        return "the chaining handler did not hear the host's broken connection as often as it was broken";
    if (hostIOErrorCalls.own != expected.first || laterHostIOErrorCalls.own != expected.later)
        return "the host's broken connection did not reach the handler it set last, once, and no other";
    if (trapIOErrorCalls.own > 0) return "a trap heard of the host's broken connection";
    return nullptr;
}

int handlersHeardWrong(const char* why) {
    std::fprintf(stderr,
                 "heard: first %d own, %d foreign; later %d own, %d foreign; chaining %d own, %d foreign; "
                 "traps %d own, %d foreign, of which after they ended %d own, %d foreign\n",
                 hostIOErrorCalls.own.load(), hostIOErrorCalls.foreign.load(), laterHostIOErrorCalls.own.load(),
                 laterHostIOErrorCalls.foreign.load(), chainingHostIOErrorCalls.own.load(),
                 chainingHostIOErrorCalls.foreign.load(), trapIOErrorCalls.own.load(), trapIOErrorCalls.foreign.load(),
                 endedIOTrapCalls.own.load(), endedIOTrapCalls.foreign.load());
    return childFails(why);
}

int runCase(const Case& c, const std::string& display) {
    alarm(60);
    setenv("DISPLAY", display.c_str(), 1);   // the editors' own connections go to the same server
    XSetIOErrorHandler(&hostIOErrorHandler);   // as a host does at start
    Scene s(display);
    if (!s.host.get() || !s.killer.get()) return childFails("no display");
    setHostDisplay(s.host.get());
    if (const char* why = c.scene(s)) return childFails(why);

    // Every editor closes, and opens again in a new window and draws.
    Window lastHost = 0;
    for (const auto& e : s.editors) {
        e->plugin.dispatch(effEditClose);
        s.host.destroyWindow(e->host);
        e->window = openEditor(s.host, e->plugin, e->host, e->x, e->y);
        if (!e->window || !drawsThePanel(s.host, e->plugin, e->window))
            return childFails("an editor opened again draws no panel");
        e->plugin.dispatch(effEditClose);
        lastHost = e->host;
    }
    if (!lastHost) return childFails("the case opened no editor");
    const XIOErrorHandler installed = installedIOErrorHandler();

    // The host's own connection breaks, after every editor closed.
    breakHostConnection(s.host.get(), s.killer.get(), lastHost);
    if (const char* why = whyTheHandlersHeardWrong(c.heard)) return handlersHeardWrong(why);
    if (installed != c.heard.latest)
        return childFails("after the editors closed the installed I/O error handler was not the one the host set last");
    if (ioTrapsNotGivenBack > 0) return childFails("a trap around an editor's call did not get back what it replaced");
    return 0;
}

class HostHandlerOrdersTest : public testing::TestWithParam<Case> {};

TEST_P(HostHandlerOrdersTest, OnlyTheHostsLatestHandlerHearsItsBrokenConnection) {
    const Case& c = GetParam();
    expectChildPassesOnPrivateServer({"640x480x24"},
                                     [&](const PrivateXServer& server) { return runCase(c, server.name()); });
}

constexpr Heard kFirstHears{&hostIOErrorHandler, 1, 0, 0};

const Case kCases[] = {
    {"TrapInACallbackAroundTheSameFilesOtherIdle",
     [](Scene& s) { return trapAroundTheOtherInstancesIdleInACallback(s, Where::ThisThread); }, kFirstHears},
    {"TrapOnAnotherThreadAroundTheSameFilesOtherIdleWhileACallbackWaits",
     [](Scene& s) { return trapAroundTheOtherInstancesIdleInACallback(s, Where::AnotherThread); }, kFirstHears},
    // The chaining handler hands the break on to the first one, once.
    {"ChainingHandlerSetInACallback", chainingHandlerSetInACallback, {&chainingHostIOErrorHandler, 1, 0, 1}},
    {"OtherFilesMenuWhileAnIdleWaitsInACallbackOnAnotherThread", otherFilesMenuWhileAnIdleWaitsInACallback,
     kFirstHears},
    {"TrapEndedOnItsThreadWhileTheOtherFilesIdleWaits", trapEndedWhileTheOtherFilesIdleWaits, kFirstHears},
    {"TrapStartedWhileTheIdleWaitsOnAnotherThreadEndedAfterIt", trapStartedWhileTheIdleWaitsEndedAfterIt,
     kFirstHears},
    {"TrapFromBeginEditToALaterIdlesEndEdit", trapFromBeginEditToALaterIdlesEndEdit, kFirstHears},
    {"BreakInTheMenuWhileAnotherThreadChangesTheHandler", breakInTheMenuWhileAnotherThreadChangesTheHandler,
     {&laterHostIOErrorHandler, 0, 1, 0}},
};

INSTANTIATE_TEST_SUITE_P(HostHandlers, HostHandlerOrdersTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
