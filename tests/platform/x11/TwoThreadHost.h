#pragma once
// A host that calls the plug-in from a second thread, B, while its first
// thread, A, is inside an idle of the editor: B closes the instance the
// moment A is inside a callback; B closes and opens the editor over and
// over while A idles with a drag; B closes the editor, opens it in a new
// window or closes the instance while A sits in the editor's pop-up menu.
// A case passes when nothing is freed or touched under A (the sanitizers
// say so), no call hangs (the caller's alarm), the menu goes away without
// the user, and afterwards an editor opens where the host asks and draws.
// Each runs in a child process: the functions return its exit code.
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/x11/EmbeddingHost.h"
#include "platform/x11/ReentrantHost.h"

namespace x11test {

// What B calls while A sits in the menu.
enum class FromB { CloseEditor, OpenInNewWindow, CloseInstance };

inline const char* nameOf(FromB b) {
    switch (b) {
        case FromB::CloseEditor: return "CloseEditor";
        case FromB::OpenInNewWindow: return "OpenInNewWindow";
        case FromB::CloseInstance: return "CloseInstance";
    }
    return "?";
}

// The plug-in's part: where its editor has a control to drag and one that
// opens a pop-up menu, and how its panel is told from an empty window.
struct TwoThreadTarget {
    std::string pluginPath;
    int knobX = 0, knobY = 0;   // in the editor's window
    int menuX = 0, menuY = 0;
    // The host's windows: room for the knob and the menu's control.
    int hostWidth = kHostWindowWidth, hostHeight = kHostWindowHeight;
    std::function<bool(TestDisplay& d, PluginInstance& plugin, Window editor)> draws;
};

// A one-shot signal from one thread to another.
class Signal {
public:
    void raise() {
        std::lock_guard<std::mutex> held(lock);
        raised = true;
        changed.notify_all();
    }
    bool isRaised() {
        std::lock_guard<std::mutex> held(lock);
        return raised;
    }
    void wait() {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [this] { return raised; });
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    bool raised = false;
};

// Opens the editor in a new host window of the target's size at (x, y),
// returned in `host`; the editor's window, 0 when it did not open.
inline Window openIn(TestDisplay& d, PluginInstance& plugin, const TwoThreadTarget& target, Window& host, int x,
                     int y) {
    host = d.makeHostWindow(x, y, target.hostWidth, target.hostHeight);
    if (plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(host)) != 1) return 0;
    return waitForEditorWindow(d, plugin, host);
}

// The display, an instance of the plug-in and its editor, open and drawing
// in a host window at (10, 10); `failure` says what went wrong instead.
struct OpenedEditor {
    OpenedEditor(const TwoThreadTarget& target, const std::string& display)
        : d(display.c_str()), plugin(target.pluginPath.c_str()) {
        if (!d.get())
            failure = "no display";
        else if (!plugin.loaded())
            failure = "the plug-in did not load";
        else if (!(editor = openIn(d, plugin, target, host, 10, 10)) || !target.draws(d, plugin, editor))
            failure = "the editor did not open and draw";
    }

    TestDisplay d;
    PluginInstance plugin;
    Window host = 0, editor = 0;
    const char* failure = nullptr;
};

inline bool timeUp(std::chrono::steady_clock::time_point end) { return std::chrono::steady_clock::now() >= end; }

inline long long inMs(std::chrono::steady_clock::duration t) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(t).count());
}

// Clicks the editor's control that opens its pop-up menu.
inline void clickMenuControl(TestDisplay& d, const TwoThreadTarget& target, Window editor) {
    int x = 0, y = 0;
    d.toRoot(editor, target.menuX, target.menuY, x, y);
    d.movePointer(x, y);
    d.button(1, true);
    d.button(1, false);
    d.sync();
}

// The menu's windows, once it is up as `u` sees it. When it never opens the
// child leaves at once: A may sit in its idle for good.
inline std::vector<Window> menuOnceUp(TestDisplay& u) {
    std::vector<Window> menus;
    if (!waitForMenus(u, 1, menus)) {
        std::fprintf(stderr, "the menu did not open\n");
        _exit(1);
    }
    return menus;
}

// Whether the menu's windows have gone. They are looked for among the
// root's children only: asking a window that has just gone for its name
// would be an X error.
inline bool menuWindowsGone(TestDisplay& u, const std::vector<Window>& menus) {
    const std::vector<Window> top = u.children(DefaultRootWindow(u.get()));
    return std::none_of(menus.begin(), menus.end(),
                        [&](Window m) { return std::find(top.begin(), top.end(), m) != top.end(); });
}

// Opens the editor in a new host window at (60, 60); whether it draws
// there (then it is closed again).
inline bool opensAgainAndDraws(TestDisplay& d, PluginInstance& plugin, const TwoThreadTarget& target) {
    Window again = 0;
    const Window editor = openIn(d, plugin, target, again, 60, 60);
    if (!editor || !target.draws(d, plugin, editor)) return false;
    plugin.dispatch(effEditClose);
    return true;
}

// Presses the knob, drags it up and down and lets it go, then clicks it a
// few times, every event sent before A's next idle reads any: the editor
// handles them in one pump, and each click makes a request that waits for
// the server's answer. The pointer is put on the knob first and the idle
// `idle` takes that move: the window makes one move of a burst's moves, the
// latest, and it would otherwise come before the press.
inline void queueKnobGestures(TestDisplay& d, const TwoThreadTarget& target, Window editor,
                              const std::function<void()>& idle) {
    int x = 0, y = 0;
    d.toRoot(editor, target.knobX, target.knobY, x, y);
    d.movePointer(x, y);
    d.sync();
    idle();
    d.button(1, true);
    // Up and down: a value kept at an end by an earlier round changes too.
    for (int step = 1; step <= 4; ++step) d.movePointer(x, y - 5 * step);
    for (int step = 3; step >= -4; --step) d.movePointer(x, y - 5 * step);
    d.button(1, false);
    for (int click = 0; click < 4; ++click) {
        d.button(1, true);
        d.button(1, false);
    }
    d.sync();
}

// Rounds of: a new instance's editor opens, A's idle handles a burst of
// gestures on the knob, and B closes the instance (effClose) the moment A is
// inside the callback `during` (automation or begin of an edit); A calls
// the instance no more once the idle it is in returns.
inline int runCloseInsideCallback(const TwoThreadTarget& target, During during, const std::string& display,
                                  std::chrono::milliseconds runFor) {
    TestDisplay d(display.c_str());
    if (!d.get()) return childFails("no display");
    // Keeps the file loaded between the rounds' instances.
    PluginInstance keeper(target.pluginPath.c_str());
    if (!keeper.loaded()) return childFails("the plug-in did not load");
    const Window host = d.makeHostWindow(10, 10, target.hostWidth, target.hostHeight);
    const auto end = std::chrono::steady_clock::now() + runFor;
    int rounds = 0;
    while (rounds == 0 || !timeUp(end)) {
        PluginInstance plugin(target.pluginPath.c_str());
        Window editor = 0;
        if (plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(host)) != 1 ||
            (editor = waitForEditorWindow(d, plugin, host)) == 0 || !target.draws(d, plugin, editor))
            return childFails("the editor did not open and draw");
        Signal inside;
        std::thread closer([&] {
            inside.wait();
            plugin.closeFromAnotherThread();
        });
        plugin.whenCalled = [&](VstInt32 opcode) {
            if (opcode == opcodeOf(during)) inside.raise();
        };
        const auto idle = [&] {
            if (!inside.isRaised()) plugin.dispatch(effEditIdle);
        };
        queueKnobGestures(d, target, editor, idle);
        const bool called = pumpUntil([&] { return inside.isRaised(); }, idle, 10000);
        inside.raise();   // never made: B closes the instance anyway
        closer.join();
        if (!called) return childFails("the editor never made the callback");
        ++rounds;
    }
    std::fprintf(stderr, "%d rounds\n", rounds);
    return 0;
}

// B closes the editor and opens it again in the host's window, over and
// over, while A holds the knob and moves the pointer between its idles.
// Afterwards A opens the editor and it draws.
inline int runReopenWhileDragging(const TwoThreadTarget& target, const std::string& display,
                                  std::chrono::milliseconds runFor) {
    OpenedEditor opened(target, display);
    if (opened.failure) return childFails(opened.failure);
    TestDisplay& d = opened.d;
    PluginInstance& plugin = opened.plugin;
    const Window host = opened.host, editor = opened.editor;
    int x = 0, y = 0;
    d.toRoot(editor, target.knobX, target.knobY, x, y);
    d.movePointer(x, y);
    d.button(1, true);
    d.sync();

    std::atomic<bool> stop{false};
    std::atomic<int> reopened{0};
    std::thread reopener([&] {
        while (!stop) {
            plugin.dispatch(effEditClose);
            plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(host));
            ++reopened;
        }
    });
    const auto end = std::chrono::steady_clock::now() + runFor;
    int idles = 0;
    for (int step = 0; !timeUp(end) || reopened == 0; ++step) {
        d.movePointer(x, y - (step % 20));
        d.sync();
        plugin.dispatch(effEditIdle);
        ++idles;
    }
    stop = true;
    reopener.join();
    d.button(1, false);
    d.sync();
    std::fprintf(stderr, "%d reopens, %d idles\n", reopened.load(), idles);

    plugin.dispatch(effEditClose);
    if (!d.children(host).empty()) return childFails("the closed editor's window is left");
    if (plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(host)) != 1)
        return childFails("the editor did not open afterwards");
    const Window again = waitForEditorWindow(d, plugin, host);
    if (!again || !target.draws(d, plugin, again)) return childFails("the editor opened afterwards draws no panel");
    plugin.dispatch(effEditClose);
    return 0;
}

// A clicks the control with the menu and idles; once the menu is up (and
// A inside it), B makes its call and waits for the menu's windows to go.
// Afterwards the editor opens in a new window (or the new window B named)
// and draws.
inline int runCallWhileMenuIsOpen(const TwoThreadTarget& target, FromB call, const std::string& display) {
    OpenedEditor opened(target, display);
    if (opened.failure) return childFails(opened.failure);
    TestDisplay& d = opened.d;
    PluginInstance& plugin = opened.plugin;
    const Window host = opened.host, editor = opened.editor;

    std::atomic<bool> instanceClosed{false};
    // Made here (a window made on B's connection would go with it), clear
    // of the first one, where A clicks.
    const Window newHost = call == FromB::OpenInNewWindow
                               ? d.makeHostWindow(10, 20 + target.hostHeight, target.hostWidth, target.hostHeight)
                               : 0;
    Signal finished;
    std::thread b([&] {
        TestDisplay u(display.c_str());
        const std::vector<Window> menus = menuOnceUp(u);
        const auto asked = std::chrono::steady_clock::now();
        switch (call) {
            case FromB::CloseEditor: plugin.dispatch(effEditClose); break;
            case FromB::OpenInNewWindow: plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(newHost)); break;
            case FromB::CloseInstance:
                instanceClosed = true;
                plugin.closeFromAnotherThread();
                break;
        }
        // The menu's loop looks at least every tenth of a second; what is
        // waited for here is the menu itself, however busy the machine.
        if (!pumpUntil([&] { return menuWindowsGone(u, menus); }, [] {}, 10000)) {
            std::fprintf(stderr, "the menu stays after B's %s\n", nameOf(call));
            _exit(1);   // A sits in the menu for good
        }
        std::fprintf(stderr, "the menu went %lld ms after B's %s\n", inMs(std::chrono::steady_clock::now() - asked),
                     nameOf(call));
        finished.raise();
    });
    clickMenuControl(d, target, editor);
    const auto idle = [&] {
        if (!instanceClosed) plugin.dispatch(effEditIdle);
    };
    pumpUntil([&] { return finished.isRaised(); }, idle, 20000);
    b.join();
    for (int i = 0; i < 5; ++i) idle();

    // The first window is left empty in every case.
    if (!d.children(host).empty()) return childFails("the editor's first window is left");
    if (call == FromB::OpenInNewWindow) {
        Window moved = 0;
        if (!pumpUntil([&] { return (moved = editorIn(d, newHost)) != 0; }, idle))
            return childFails("the editor is not in the new window");
        if (!target.draws(d, plugin, moved)) return childFails("the editor in the new window draws no panel");
        plugin.dispatch(effEditClose);
        return 0;
    }
    PluginInstance another(target.pluginPath.c_str());
    PluginInstance& reopened = call == FromB::CloseInstance ? another : plugin;
    if (!opensAgainAndDraws(d, reopened, target)) return childFails("the editor opened again draws no panel");
    return 0;
}

// How the host hides its window while the menu is open.
enum class Hide { UnmapHolder, UnmapHoldersParent, DestroyHolder };

inline const char* nameOf(Hide h) {
    switch (h) {
        case Hide::UnmapHolder: return "UnmapHolder";
        case Hide::UnmapHoldersParent: return "UnmapHoldersParent";
        case Hide::DestroyHolder: return "DestroyHolder";
    }
    return "?";
}

// The host holds the editor in a window inside its top-level window. A
// clicks the control with the menu and idles; once the menu is up, another
// connection of the host's hides the editor (unmaps the window holding it
// or that window's parent, or destroys it) and waits for the menu's
// windows and its grabs to go. Then the host shows its window again and the
// editor, open all along, draws there; the destroyed one the host closes
// and opens in a new window, where it draws.
inline int runHideWhileMenuIsOpen(const TwoThreadTarget& target, Hide hide, const std::string& display) {
    TestDisplay d(display.c_str());
    if (!d.get()) return childFails("no display");
    PluginInstance plugin(target.pluginPath.c_str());
    if (!plugin.loaded()) return childFails("the plug-in did not load");
    const Window top = d.makeHostWindow(10, 10, target.hostWidth + 20, target.hostHeight + 20);
    const Window holder = d.makeChildWindow(top, 10, 10, target.hostWidth, target.hostHeight);
    if (plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(holder)) != 1)
        return childFails("the editor did not open");
    const Window editor = waitForEditorWindow(d, plugin, holder);
    if (!editor || !target.draws(d, plugin, editor)) return childFails("the editor did not open and draw");

    Signal finished;
    std::thread host([&] {
        TestDisplay u(display.c_str());
        const std::vector<Window> menus = menuOnceUp(u);
        const auto asked = std::chrono::steady_clock::now();
        switch (hide) {
            case Hide::UnmapHolder: u.unmapWindow(holder); break;
            case Hide::UnmapHoldersParent: u.unmapWindow(top); break;
            case Hide::DestroyHolder: u.destroyWindow(holder); break;
        }
        const auto menuGone = [&] {
            return menuWindowsGone(u, menus) && !u.pointerGrabbedElsewhere() && !u.keyboardGrabbedElsewhere();
        };
        if (!pumpUntil(menuGone, [] {}, 10000)) {
            std::fprintf(stderr, "the menu or its grabs stay after the host's %s\n", nameOf(hide));
            _exit(1);   // A sits in the menu for good
        }
        std::printf("the menu and its grabs went %lld ms after the host's %s\n",
                    inMs(std::chrono::steady_clock::now() - asked), nameOf(hide));
        std::fflush(stdout);
        finished.raise();
    });
    clickMenuControl(d, target, editor);
    const auto idle = [&] { plugin.dispatch(effEditIdle); };
    pumpUntil([&] { return finished.isRaised(); }, idle, 20000);
    host.join();
    for (int i = 0; i < 5; ++i) idle();

    if (hide == Hide::DestroyHolder) {
        plugin.dispatch(effEditClose);
        if (!opensAgainAndDraws(d, plugin, target)) return childFails("the editor opened again draws no panel");
        return 0;
    }
    // Still open in the hidden window: shown again, it draws there.
    if (d.children(holder) != std::vector<Window>{editor}) return childFails("the editor left the hidden window");
    d.mapWindow(hide == Hide::UnmapHolder ? holder : top);
    if (!pumpUntil([&] { return d.viewable(editor); }, idle)) return childFails("the editor's window is not shown again");
    if (!target.draws(d, plugin, editor)) return childFails("the editor shown again draws no panel");
    plugin.dispatch(effEditClose);
    if (!d.children(holder).empty()) return childFails("the closed editor's window is left");
    return 0;
}

// B closes the editor and opens it again, in two host windows by turns,
// every 20 ms while A idles it. The storm lasts `runFor`, and then goes on
// until A has come back from two more idles: an idle held for as long as
// B asks never ends it (the caller's alarm does). An editor that asks the
// host for its window's size as it opens (the test plug-in's does at every
// open) gets its answer on A only once B has asked again, as a host that
// resizes its window at leisure would give it: whatever A opens for B, B
// has asked for more by then. Afterwards A idles until the editor is in the
// window B named last, drawing. A's longest idle in the storm and one close
// and open on their own go to the output.
inline int runReopenStormWhileIdling(const TwoThreadTarget& target, const std::string& display,
                                     std::chrono::milliseconds runFor) {
    using Clock = std::chrono::steady_clock;
    OpenedEditor opened(target, display);
    if (opened.failure) return childFails(opened.failure);
    TestDisplay& d = opened.d;
    PluginInstance& plugin = opened.plugin;
    // Made here: a window made on B's connection would go with it.
    const Window hosts[2] = {opened.host, d.makeHostWindow(10, 20 + target.hostHeight, target.hostWidth,
                                                           target.hostHeight)};
    const auto aloneFrom = Clock::now();
    plugin.dispatch(effEditClose);
    if (plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(hosts[0])) != 1)
        return childFails("the editor did not open again");
    const auto alone = Clock::now() - aloneFrom;
    const Window first = waitForEditorWindow(d, plugin, hosts[0]);
    if (!first || !target.draws(d, plugin, first)) return childFails("the editor opened again draws no panel");

    std::atomic<int> idlesReturned{0}, requests{0};
    std::atomic<bool> stormOver{false};
    int last = 0;
    const std::thread::id a = std::this_thread::get_id();
    plugin.whenCalled = [&](VstInt32 opcode) {
        if (opcode != audioMasterSizeWindow || std::this_thread::get_id() != a) return;
        const int asked = requests.load();
        pumpUntil([&] { return requests.load() > asked || stormOver.load(); }, [] {}, 2000);
    };
    std::thread b([&] {
        const auto end = Clock::now() + runFor;
        int returnedAtEnd = -1;
        for (int turn = 0;; ++turn) {
            last = turn % 2;
            plugin.dispatch(effEditClose);
            plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(hosts[last]));
            ++requests;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (!timeUp(end)) continue;
            if (returnedAtEnd < 0)
                returnedAtEnd = idlesReturned.load();
            else if (idlesReturned.load() >= returnedAtEnd + 2)
                break;
        }
        stormOver = true;
    });
    Clock::duration longest{};
    while (!stormOver) {
        const auto from = Clock::now();
        plugin.dispatch(effEditIdle);
        longest = std::max(longest, Clock::now() - from);
        ++idlesReturned;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    b.join();
    plugin.whenCalled = nullptr;
    // On the test's output (a passing child's stderr is not shown).
    std::printf("A's longest idle in the storm %lld ms, one close and open alone %lld ms; %d idles, %d of B's closes "
                "and opens\n",
                inMs(longest), inMs(alone), idlesReturned.load(), requests.load());
    std::fflush(stdout);

    const auto idle = [&] { plugin.dispatch(effEditIdle); };
    Window editor = 0;
    if (!pumpUntil([&] { return (editor = editorIn(d, hosts[last])) != 0; }, idle, 10000))
        return childFails("the editor is not in the window B named last");
    if (!target.draws(d, plugin, editor)) return childFails("the editor in B's last window draws no panel");
    if (!d.children(hosts[1 - last]).empty()) return childFails("the other window holds an editor window too");
    plugin.dispatch(effEditClose);
    return 0;
}

}  // namespace x11test
