/*
 * Drives key tests through an embedded editor window that records each key-down its handler
 * receives. keysUpToEscape follows injected keys with an Escape and pumps events until that Escape
 * is recorded, then returns what came before it. KeyedWindowChild sets the layouts, connects and
 * opens the window in that order, stopping at the first failure.
 */
#include "KeyedWindow.h"

#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <cstdlib>

#include "KeyboardLayouts.h"

#include "platform/gui/CFrame.h"
#include "platform/x11/X11Keys.h"

namespace x11test {

bool operator==(const GotKey& a, const GotKey& b) {
    // Two no-key entries are equal whatever their virt and modifier; any other pair must match in
    // all three fields.
    return a.character == b.character && (a.character == kNoKey || (a.virt == b.virt && a.modifier == b.modifier));
}

std::ostream& operator<<(std::ostream& os, const GotKey& g) {
    if (g.character == kNoKey) return os << "no key";
    return os << "character 0x" << std::hex << g.character << " virtual key " << std::dec << g.virt << " modifier "
              << g.modifier;
}

void tapKey(Display* d, unsigned key) {
    XTestFakeKeyEvent(d, key, True, CurrentTime);
    XTestFakeKeyEvent(d, key, False, CurrentTime);
}

KeyedWindow::KeyedWindow(TestDisplay& host) {
    const Window parent = host.makeHostWindow(0, 0, kWidth, kHeight);
    window = X11EditorWindow::create(parent, kWidth, kHeight);
    if (!window) return;
    frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, kWidth, kHeight));
    window->attach(frame);
    // Only presses are gathered and releases are dropped, so one tap gives one entry.
    window->setKeyHandler([this](VSTGUI::VstKeyCode& key, bool down) {
        if (down) got.push_back(GotKey{key.character, key.virt, key.modifier});
    });
    XSetInputFocus(host.get(), static_cast<Window>(window->windowId()), RevertToParent, CurrentTime);
    host.sync();
}

KeyedWindow::~KeyedWindow() {
    window.reset();
    if (frame) frame->forget();
}

bool KeyedWindow::keysUpToEscape(Display* d, std::vector<GotKey>& before) {
    tapKey(d, kEscape);
    XSync(d, False);
    // Polls up to a limit of 10000, pumping the window's events between checks, until the last key
    // gathered is Escape.
    const bool arrived = pumpUntil([&] { return !got.empty() && got.back().virt == VKEY_ESCAPE; },
                                   [&] { window->pumpEvents(); }, 10000);
    // Everything but the trailing Escape; on timeout `before` is left untouched, and got is
    // cleared either way.
    if (arrived) before.assign(got.begin(), got.end() - 1);
    got.clear();
    return arrived;
}

bool KeyedWindow::toggle(Display* d, const std::vector<unsigned>& keys) {
    if (keys.empty()) return true;
    for (unsigned key : keys) tapKey(d, key);
    // The lock keys' own presses are gathered and then thrown away with the Escape, so the next
    // stroke starts empty.
    std::vector<GotKey> theirs;
    return keysUpToEscape(d, theirs);
}

KeyedWindowChild::KeyedWindowChild(const std::string& display, const char* layouts) {
    alarm(120);
    setenv("DISPLAY", display.c_str(), 1);
    if (!setKeyboardLayouts(display, layouts)) {
        failure = "setxkbmap failed";
        return;
    }
    host = std::make_unique<TestDisplay>(display.c_str());
    if (!host->get()) {
        failure = "no display";
        return;
    }
    window = std::make_unique<KeyedWindow>(*host);
    if (!window->open()) failure = "the window did not open";
}

}  // namespace x11test
