// Keys a host forwards to the editor's window with XSendEvent reach the
// panel as X11's own lookup (XLookupString) reads the same event: with the
// modifiers and the layout group of the event's own state field, whatever
// the keyboard's state on the server, which the sent keys never touch.
// Each case runs in a child process on an X server of its own, sets its
// layouts there with setxkbmap, sends one key press to the window and then
// presses the same key for real.
#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <iostream>
#include <string>
#include <vector>

#include "EmbeddingHost.h"
#include "KeyboardLayouts.h"
#include "KeyedWindow.h"
#include "PrivateXServer.h"
#include "platform/x11/X11Keys.h"

namespace {

using namespace x11test;

// The keys by their place (evdev keycodes, as Xvfb's keyboard has them).
enum Place : unsigned { k1 = 10, kQ = 24, kA = 38, kS = 39, kF = 41 };

constexpr unsigned kGroup2 = 1u << 13;   // a core event's group bits (13 and 14): the second group
constexpr int kShiftBit = MODIFIER_SHIFT, kControlBit = MODIFIER_CONTROL;

struct SentKeyCase {
    const char* name;
    const char* layouts;   // setxkbmap's layouts
    unsigned key;
    unsigned state;        // the sent event's modifiers and group
    GotKey expected;   // what the panel gets, and XLookupString reads
};
void PrintTo(const SentKeyCase& c, std::ostream* os) { *os << c.name; }

const std::vector<SentKeyCase>& sentKeyCases() {
    static const std::vector<SentKeyCase> cases = {
        {"UsShift1", "us", k1, ShiftMask, {'!', 0, kShiftBit}},
        {"GermanAltGrQ", "de", kQ, Mod5Mask, {'@', 0, 0}},
        {"RussianGroupF", "us,ru", kF, kGroup2, {kNoKey, 0, 0}},   // Cyrillic a: outside Latin-1
        {"UsShiftA", "us", kA, ShiftMask, {'a', 0, kShiftBit}},
        {"UsControlS", "us", kS, ControlMask, {'s', 0, kControlBit}},
        // A shortcut's Latin letter, where the group has none on the key.
        {"RussianGroupControlS", "us,ru", kS, ControlMask | kGroup2, {'s', 0, kControlBit}},
    };
    return cases;
}

// A key press sent to `window` as a host forwards one.
XKeyEvent sentKeyPress(Display* d, Window window, unsigned key, unsigned state) {
    XKeyEvent e{};
    e.type = KeyPress;
    e.display = d;
    e.window = window;
    e.root = DefaultRootWindow(d);
    e.subwindow = None;
    e.time = CurrentTime;
    e.same_screen = True;
    e.keycode = key;
    e.state = state;
    return e;
}

// What X11's own lookup reads from the event, as the panel's key.
GotKey lookedUp(XKeyEvent event) {
    char typed[8] = {};
    KeySym sym = NoSymbol;
    const int length = XLookupString(&event, typed, sizeof typed, &sym, nullptr);
    VSTGUI::VstKeyCode key;
    if (!x11KeyToKeyCode(sym, typed, length, event.state, key)) return GotKey{kNoKey, 0, 0};
    return GotKey{key.character, key.virt, key.modifier};
}

// 1 when the keys the panel got before the Escape are not `expected` alone.
int differs(const char* what, const std::vector<GotKey>& got, const GotKey& expected) {
    const GotKey first = got.empty() ? GotKey{kNoKey, 0, 0} : got.front();
    if (got.size() <= 1 && first == expected) return 0;
    std::cerr << what << ": the panel got";
    for (const GotKey& g : got) std::cerr << " [" << g << "]";
    std::cerr << " expected [" << expected << "]\n";
    return 1;
}

int sendKey(const SentKeyCase& c, const std::string& display) {
    KeyedWindowChild child(display, c.layouts);
    if (child.failure) return childFails(child.failure);
    Display* d = child.host->get();
    KeyedWindow& window = *child.window;
    const auto target = static_cast<Window>(window.editorWindow().windowId());
    XKeyEvent event = sentKeyPress(d, target, c.key, c.state);
    const GotKey lookup = lookedUp(event);
    int failures = 0;
    if (!(lookup == c.expected)) {
        std::cerr << "XLookupString reads [" << lookup << "] expected [" << c.expected << "]\n";
        ++failures;
    }
    // A first key makes XTest's keyboard the one in use, so that no new
    // keyboard's notification (which reloads the state) comes between the keys.
    std::vector<GotKey> got;
    if (!window.keysUpToEscape(d, got)) return childFails("the first Escape never came");
    XSendEvent(d, target, False, KeyPressMask, reinterpret_cast<XEvent*>(&event));
    if (!window.keysUpToEscape(d, got)) return childFails("the Escape after the sent key never came");
    failures += differs("the sent key", got, c.expected);
    // The server's state was left alone: the key pressed for real, with no
    // modifier held, reads as the first group has it.
    tapKey(d, c.key);
    if (!window.keysUpToEscape(d, got)) return childFails("the Escape after the pressed key never came");
    failures += differs("the key pressed after it", got, lookedUp(sentKeyPress(d, target, c.key, 0)));
    return failures ? 1 : 0;
}

class SentKeysTest : public testing::TestWithParam<SentKeyCase> {};

TEST_P(SentKeysTest, ThePanelReadsASentKeyWithTheEventsOwnModifiersAndGroup) {
    if (!keyboardLayoutsSettable()) GTEST_SKIP() << "no setxkbmap";
    const SentKeyCase& c = GetParam();
    expectChildPassesOnPrivateServer({"640x480x24"},
                                     [&](const PrivateXServer& server) { return sendKey(c, server.name()); });
}

INSTANTIATE_TEST_SUITE_P(SentKeys, SentKeysTest, testing::ValuesIn(sentKeyCases()),
                         [](const testing::TestParamInfo<SentKeyCase>& info) { return info.param.name; });

}  // namespace
