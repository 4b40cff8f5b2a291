#pragma once
// A host that answers one of the editor's callbacks by calling back into the
// plug-in: an idle, a close of the editor, an open of the editor in a window
// of its own, or a close of the whole instance. The table of these calls
// against the callbacks they are made from is run for every plug-in file
// with an editor; a case passes when the outer call returns with nothing
// freed under it (the sanitizers say so) and the editor is where the host
// asked for it, drawing.
#include <X11/Xlib.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/x11/EmbeddingHost.h"

namespace x11test {

// What the host calls from inside the callback.
enum class Reentry { Idle, CloseEditor, OpenInNewWindow, CloseInstance };
// The callback it calls from: the first four come while an idle handles the
// pointer, the size request while the editor opens.
enum class During { Automate, BeginEdit, EndEdit, UpdateDisplay, SizeWindow };

struct ReentryCase {
    Reentry call;
    During during;
};

inline const char* nameOf(Reentry r) {
    switch (r) {
        case Reentry::Idle: return "Idle";
        case Reentry::CloseEditor: return "CloseEditor";
        case Reentry::OpenInNewWindow: return "OpenInNewWindow";
        case Reentry::CloseInstance: return "CloseInstance";
    }
    return "?";
}

inline const char* nameOf(During d) {
    switch (d) {
        case During::Automate: return "Automate";
        case During::BeginEdit: return "BeginEdit";
        case During::EndEdit: return "EndEdit";
        case During::UpdateDisplay: return "UpdateDisplay";
        case During::SizeWindow: return "SizeWindow";
    }
    return "?";
}

inline std::string caseName(const ReentryCase& c) { return std::string(nameOf(c.call)) + "From" + nameOf(c.during); }
inline void PrintTo(const ReentryCase& c, std::ostream* os) { *os << caseName(c); }

// Every call from every callback.
inline std::vector<ReentryCase> allReentryCases() {
    std::vector<ReentryCase> cases;
    for (Reentry call : {Reentry::Idle, Reentry::CloseEditor, Reentry::OpenInNewWindow, Reentry::CloseInstance})
        for (During during :
             {During::Automate, During::BeginEdit, During::EndEdit, During::UpdateDisplay, During::SizeWindow})
            cases.push_back({call, during});
    return cases;
}

inline VstInt32 opcodeOf(During d) {
    switch (d) {
        case During::Automate: return audioMasterAutomate;
        case During::BeginEdit: return audioMasterBeginEdit;
        case During::EndEdit: return audioMasterEndEdit;
        case During::UpdateDisplay: return audioMasterUpdateDisplay;
        case During::SizeWindow: return audioMasterSizeWindow;
    }
    return -1;
}

// The plug-in's part of a case: where the editor is driven to make its
// callbacks, and how its panel is told from an empty window.
struct ReentryTarget {
    const char* pluginPath;
    // Drives the editor `editor` until the callback has come (`called`);
    // `idle` calls the plug-in's idle while the instance lives.
    std::function<void(TestDisplay& d, Window editor, const std::function<void()>& idle,
                       const std::function<bool()>& called)>
        gesture;
    // Idles the plug-in until the editor's window shows its panel; false when it never does.
    std::function<bool(TestDisplay& d, PluginInstance& plugin, Window editor)> draws;
};

// The editor's window in `host`, once it is viewable; 0 when none is.
inline Window editorIn(TestDisplay& d, Window host) {
    const std::vector<Window> kids = d.children(host);
    return kids.size() == 1 && d.viewable(kids[0]) ? kids[0] : 0;
}

// One case, in a child process (display: the X server it runs on): the
// exit code, 0 when it passed.
inline int runReentryCase(const ReentryCase& c, const ReentryTarget& target, const std::string& display) {
    TestDisplay d(display.c_str());
    if (!d.get()) return childFails("no display");
    PluginInstance plugin(target.pluginPath);
    if (!plugin.loaded()) return childFails("the plug-in did not load");

    Window host = d.makeHostWindow(10, 10, kHostWindowWidth, kHostWindowHeight);
    Window newHost = 0;
    bool called = false;
    VstIntPtr answer = -1;
    plugin.whenCalled = [&](VstInt32 opcode) {
        if (called || opcode != opcodeOf(c.during)) return;
        called = true;
        switch (c.call) {
            case Reentry::Idle: answer = plugin.dispatch(effEditIdle); break;
            case Reentry::CloseEditor: answer = plugin.dispatch(effEditClose); break;
            case Reentry::OpenInNewWindow:
                newHost = d.makeHostWindow(40, 40, kHostWindowWidth, kHostWindowHeight);
                answer = plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(newHost));
                break;
            case Reentry::CloseInstance: answer = plugin.closeInstance(); break;
        }
    };
    const auto idle = [&] {
        if (plugin.loaded()) plugin.dispatch(effEditIdle);
    };

    if (plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(host)) != 1 && c.during != During::SizeWindow)
        return childFails("the editor did not open");
    if (c.during != During::SizeWindow) {
        Window editor = 0;
        if (!pumpUntil([&] { return (editor = editorIn(d, host)) != 0; }, idle))
            return childFails("the editor's window did not show");
        if (!target.draws(d, plugin, editor)) return childFails("the editor draws no panel");
        target.gesture(d, editor, idle, [&] { return called; });
    }
    if (!called) return childFails("the editor never made the callback");
    for (int i = 0; i < 5; ++i) idle();   // what the host's timer goes on doing
    plugin.whenCalled = nullptr;

    // Where the editor is now, and that it draws there.
    const bool closedEditor = c.call == Reentry::CloseEditor || c.call == Reentry::CloseInstance;
    if (closedEditor && !d.children(host).empty()) return childFails("the closed editor's window is left");
    if (c.call == Reentry::OpenInNewWindow) {
        if (answer != 1) return childFails("the open in a new window answered no");
        if (!d.children(host).empty()) return childFails("the editor's first window is left");
        Window moved = 0;
        if (!pumpUntil([&] { return (moved = editorIn(d, newHost)) != 0; }, idle))
            return childFails("the editor is not in the new window");
        if (!target.draws(d, plugin, moved)) return childFails("the editor in the new window draws no panel");
        plugin.dispatch(effEditClose);
        if (!d.children(newHost).empty()) return childFails("the editor's window is left after its close");
        return 0;
    }
    if (c.call == Reentry::Idle) {
        Window editor = 0;
        if (!pumpUntil([&] { return (editor = editorIn(d, host)) != 0; }, idle))
            return childFails("the editor left its window after the idle");
        if (!target.draws(d, plugin, editor)) return childFails("the editor draws no panel after the idle");
        plugin.dispatch(effEditClose);
        if (!d.children(host).empty()) return childFails("the editor's window is left after its close");
        return 0;
    }

    // Closed: the editor opens again and draws, in this instance or in a new one.
    PluginInstance another(target.pluginPath);
    PluginInstance& reopened = c.call == Reentry::CloseInstance ? another : plugin;
    if (c.call == Reentry::CloseInstance && plugin.loaded()) return childFails("the instance was not closed");
    if (!reopened.loaded()) return childFails("the plug-in did not load again");
    Window again = 0;
    const Window editor = openEditor(d, reopened, again, 60, 60);
    if (!editor) return childFails("the editor did not open again");
    if (!target.draws(d, reopened, editor)) return childFails("the editor opened again draws no panel");
    reopened.dispatch(effEditClose);
    return 0;
}

}  // namespace x11test
