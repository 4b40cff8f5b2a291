#pragma once
// tarvon-host running beside a window test: started with its output going
// to a file, found by its window's title, and what it saved read back (the
// records of a saved chunk).
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/EmbeddingHost.h"

extern char** environ;

namespace windowtest {

class HostProcess {
public:
    HostProcess(const std::vector<std::string>& args, const std::string& outputFile) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        running = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~HostProcess() {
        if (running) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    bool started() const { return running; }
    // The exit code, -1 when it did not end in time or ended by a signal.
    int wait(int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (running && std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                running = false;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t pid = 0;
    bool running = false;
};

// The editor's window inside the host's window of that title, once it is
// mapped; 0 when it did not appear in time.
inline Window findEditorWindow(x11test::TestDisplay& display, const std::string& title, int timeoutMs = 20000) {
    Window editor = 0;
    x11test::pumpUntil(
        [&] {
            for (Window w : display.windowsNamed(title.c_str())) {
                const std::vector<Window> kids = display.children(w);
                if (!kids.empty() && display.viewable(kids[0])) editor = kids[0];
            }
            return editor != 0;
        },
        [] {}, timeoutMs);
    return editor;
}

// The host's own window of that title; 0 when there is none.
inline Window findHostWindow(x11test::TestDisplay& display, const std::string& title) {
    const std::vector<Window> found = display.windowsNamed(title.c_str());
    return found.empty() ? 0 : found[0];
}

// Idles nothing itself: waits until the host's idle has painted the pixel
// (x, y) of the editor's window in `colour` (0xRRGGBB as a 24-bit window
// reads back).
inline bool waitForPixel(x11test::TestDisplay& display, Window editor, int x, int y, unsigned long colour) {
    const std::vector<unsigned long> wanted{colour};
    return x11test::pumpUntil([&] { return display.pixels(editor, x, y, 1, 1) == wanted; }, [] {}, 30000);
}

// Presses the button where the pointer is, over the editor in the host
// process, and waits until the editor's idle has read the press, and with
// it every event sent before: the keyboard focus, moved off the editor
// first, comes back to it only then (the editor takes it at every press).
// Every earlier press must have been waited for so.
inline bool pressTaken(x11test::TestDisplay& display, Window editor) {
    Display* dpy = display.get();
    XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
    display.button(1, true);
    display.sync();
    return x11test::pumpUntil(
        [&] {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(dpy, &focus, &revert);
            return focus == editor;
        },
        [] {}, 30000);
}

// A click on a point of the panel where nothing answers, once the editor
// has taken it: everything sent before has been taken too.
inline bool waitUntilTaken(x11test::TestDisplay& display, Window editor, int x, int y) {
    int rootX = 0, rootY = 0;
    display.toRoot(editor, x, y, rootX, rootY);
    display.movePointer(rootX, rootY);
    const bool taken = pressTaken(display, editor);
    display.button(1, false);
    display.sync();
    return taken;
}

// Asks the host to close its window, as a window manager's close button does.
inline void closeHostWindow(x11test::TestDisplay& display, Window host) {
    Display* dpy = display.get();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = host;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, host, False, NoEventMask, &e);
    display.sync();
}

// The data of the first chunk record with this tag (records: int32 tag,
// int32 length, data); empty when there is none.
inline std::string chunkRecord(const std::string& bytes, std::int32_t wanted) {
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        std::int32_t tag, length;
        std::memcpy(&tag, bytes.data() + at, 4);
        std::memcpy(&length, bytes.data() + at + 4, 4);
        if (length < 0 || at + 8 + static_cast<size_t>(length) > bytes.size()) break;
        if (tag == wanted) return bytes.substr(at + 8, static_cast<size_t>(length));
        at += 8 + static_cast<size_t>(length);
    }
    return std::string();
}

// The int32 at position `index` of a record; `fallback` when it is shorter.
inline std::int32_t recordInt(const std::string& record, size_t index, std::int32_t fallback = -1) {
    if (record.size() < 4 * (index + 1)) return fallback;
    std::int32_t v;
    std::memcpy(&v, record.data() + 4 * index, 4);
    return v;
}

}  // namespace windowtest
