#pragma once
// The editor's window in a host window, for the key tests: it shows a frame
// of its own and gathers the key presses it hands on. After the keys of a
// test an Escape is pressed: once the window has handed on the Escape, what
// came before it is all the keys gave.
#include <X11/Xlib.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "EmbeddingHost.h"
#include "platform/x11/X11EditorWindow.h"

namespace x11test {

constexpr int kNoKey = -1;   // the key reaches the panel as no key

// What the panel got for a key press.
struct GotKey {
    int character;   // kNoKey: no key at all
    int virt;
    int modifier;
};
bool operator==(const GotKey& a, const GotKey& b);
std::ostream& operator<<(std::ostream& os, const GotKey& g);

// Presses and releases the key of keycode `key` through XTest.
void tapKey(Display* d, unsigned key);

class KeyedWindow {
public:
    static constexpr int kWidth = 200, kHeight = 100;
    static constexpr unsigned kEscape = 9;   // evdev keycode, as Xvfb's keyboard has it

    // The window in a new host window of `host`, with the keyboard's focus.
    explicit KeyedWindow(TestDisplay& host);
    ~KeyedWindow();
    KeyedWindow(const KeyedWindow&) = delete;
    KeyedWindow& operator=(const KeyedWindow&) = delete;

    bool open() const { return window != nullptr; }
    X11EditorWindow& editorWindow() const { return *window; }
    // What the window handed on before the Escape that follows, once it has
    // handed on the Escape; false when it never does.
    bool keysUpToEscape(Display* d, std::vector<GotKey>& before);
    // Taps lock keys; what their own presses hand on (Num Lock is a key of
    // the panel's) is no stroke's.
    bool toggle(Display* d, const std::vector<unsigned>& keys);

private:
    std::unique_ptr<X11EditorWindow> window;
    VSTGUI::CFrame* frame = nullptr;
    std::vector<GotKey> got;
};

// The start of a key test's child on an X server of its own: an alarm that
// ends the child should it hang, the keyboard set to `layouts` (setxkbmap's),
// then the host's connection and the keyed window on it. `failure` says
// what went wrong instead.
struct KeyedWindowChild {
    KeyedWindowChild(const std::string& display, const char* layouts);

    std::unique_ptr<TestDisplay> host;
    std::unique_ptr<KeyedWindow> window;
    const char* failure = nullptr;
};

}  // namespace x11test
