// Keys pressed in the editor's window reach the panel as the desktop reads
// them, whatever keyboard layout the X server has: AltGr's level, every
// layout group, a layout switched while the window is open, the locks.
// Each case runs in a child process on an X server of its own, sets its
// layouts there with setxkbmap, presses keys through XTest (by their
// keycodes, as a user's fingers find them) and reads what the window hands
// the panel.
//
// After each key an Escape follows: once the window has handed on the
// Escape, what came before it is all the key gave.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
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
enum Place : unsigned {
    kEscape = 9, k1 = 10, k2 = 11, k8 = 17, k9 = 18, kMinus = 20, kQ = 24, kY = 29, kBracketRight = 35,
    kControl = 37, kA = 38, kS = 39, kF = 41, kL = 46, kGrave = 49, kShift = 50, kM = 58, kCapsLock = 66,
    kNumLock = 77, kKeypad7 = 79, kLessGreater = 94, kAltGr = 108,
};

constexpr int kNone = kNoKey;
using Got = GotKey;

// One key pressed, with what comes before it.
struct Stroke {
    const char* setLayout;              // setxkbmap's layouts first (null: as they are)
    int lockGroup;                      // the group locked first (kNone: as it is)
    std::vector<unsigned> toggles;      // lock keys pressed and released first
    std::vector<unsigned> held;         // modifier keys held around the key
    unsigned key;
    Got expected;
};

struct LayoutCase {
    const char* name;
    const char* layout;   // setxkbmap's layouts before the window opens
    std::vector<Stroke> strokes;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

void tap(Display* d, unsigned key) { tapKey(d, key); }

int pressStrokes(const LayoutCase& c, const std::string& display) {
    KeyedWindowChild child(display, c.layout);
    if (child.failure) return childFails(child.failure);
    Display* d = child.host->get();
    KeyedWindow& window = *child.window;
    int failures = 0;
    for (size_t i = 0; i < c.strokes.size(); ++i) {
        const Stroke& s = c.strokes[i];
        if (s.setLayout && !setKeyboardLayouts(display, s.setLayout)) return childFails("setxkbmap failed");
        if (s.lockGroup != kNone) XkbLockGroup(d, XkbUseCoreKbd, static_cast<unsigned>(s.lockGroup));
        if (!window.toggle(d, s.toggles)) return childFails("the Escape after the locks never came");
        for (unsigned key : s.held) XTestFakeKeyEvent(d, key, True, CurrentTime);
        tap(d, s.key);
        for (auto key = s.held.rbegin(); key != s.held.rend(); ++key) XTestFakeKeyEvent(d, *key, False, CurrentTime);
        std::vector<Got> got;
        if (!window.keysUpToEscape(d, got)) return childFails("the Escape after a key never came");
        const Got first = got.empty() ? Got{kNone, 0, 0} : got.front();
        if (got.size() > 1 || !(first == s.expected)) {
            std::fprintf(stderr, "stroke %zu (keycode %u): got", i, s.key);
            for (const Got& g : got) std::cerr << " [" << g << "]";
            std::cerr << " expected [" << s.expected << "]\n";
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

constexpr int kShiftBit = MODIFIER_SHIFT, kControlBit = MODIFIER_CONTROL;

const std::vector<LayoutCase>& layoutCases() {
    static const std::vector<LayoutCase> cases = {
        {"GermanAltGrLevels", "de",
         {{nullptr, kNone, {}, {kAltGr}, kQ, {'@', 0, 0}},
          {nullptr, kNone, {}, {kAltGr}, kM, {0xb5, 0, 0}},   // µ
          {nullptr, kNone, {}, {kAltGr}, k8, {'[', 0, 0}},
          {nullptr, kNone, {}, {kAltGr}, k9, {']', 0, 0}},
          {nullptr, kNone, {}, {kAltGr}, kMinus, {'\\', 0, 0}},   // the key of ß
          {nullptr, kNone, {}, {kAltGr}, kLessGreater, {'|', 0, 0}},
          {nullptr, kNone, {}, {kAltGr}, kBracketRight, {'~', 0, 0}},   // the key of +
          {nullptr, kNone, {}, {kShift, kAltGr}, kMinus, {0xbf, 0, kShiftBit}},   // ¿
          {nullptr, kNone, {}, {}, kQ, {'q', 0, 0}}}},
        {"GermanDeadCircumflexTypesNothing", "de", {{nullptr, kNone, {}, {}, kGrave, {kNone, 0, 0}}}},
        {"FrenchKeyOf2", "fr",
         {{nullptr, kNone, {}, {}, k2, {0xe9, 0, 0}},   // é
          {nullptr, kNone, {}, {kAltGr}, k2, {'~', 0, 0}}}},
        {"RussianGroupLockedGivesNoLatinLetter", "us,ru",
         {{nullptr, 1, {}, {}, kF, {kNone, 0, 0}},   // Cyrillic a: outside Latin-1
          {nullptr, kNone, {}, {kControl}, kS, {'s', 0, kControlBit}},   // the shortcuts' Latin letters
          {nullptr, kNone, {}, {kControl, kShift}, kS, {'s', 0, kControlBit | kShiftBit}},
          {nullptr, kNone, {}, {kControl}, kL, {'l', 0, kControlBit}}}},
        {"GroupLockedThenUnlocked", "us,ru",
         {{nullptr, 1, {}, {}, kF, {kNone, 0, 0}},
          {nullptr, 0, {}, {}, kF, {'f', 0, 0}}}},
        {"LayoutSwitchedWhileOpen", "us",
         {{nullptr, kNone, {}, {}, kY, {'y', 0, 0}},
          {"de", kNone, {}, {}, kY, {'z', 0, 0}}}},
        {"NumLockOnAndOffForTheKeypad", "us",
         {{nullptr, kNone, {}, {}, kKeypad7, {kNone, 0, 0}},   // Home of the keypad: no key of the panel's
          {nullptr, kNone, {kNumLock}, {}, kKeypad7, {0, VKEY_NUMPAD7, 0}},
          {nullptr, kNone, {kNumLock}, {}, kKeypad7, {kNone, 0, 0}}}},
        {"CapsLockWithALetterAndADigit", "us",
         {{nullptr, kNone, {kCapsLock}, {}, kA, {'a', 0, 0}},
          {nullptr, kNone, {}, {}, k1, {'1', 0, 0}},
          {nullptr, kNone, {}, {kShift}, k1, {'!', 0, kShiftBit}}}},
    };
    return cases;
}

// A modifier or lock key's own press is no key of the panel's.
bool isModifierKey(Display* d, unsigned code) {
    const KeySym sym = XkbKeycodeToKeysym(d, static_cast<KeyCode>(code), 0, 0);
    return sym == NoSymbol || IsModifierKey(sym) || sym == XK_ISO_Level3_Shift;
}

// What X11's own lookup of the key (XLookupString, which follows XKB) gives
// in the keyboard's present state, with the keys held now.
bool lookedUp(Display* d, unsigned code, VSTGUI::VstKeyCode& key) {
    XkbStateRec now{};
    XkbGetState(d, XkbUseCoreKbd, &now);
    XKeyEvent event{};
    event.type = KeyPress;
    event.display = d;
    event.keycode = code;
    event.state = XkbBuildCoreState(now.mods, now.group);
    char typed[8] = {};
    KeySym sym = NoSymbol;
    const int length = XLookupString(&event, typed, sizeof typed, &sym, nullptr);
    return x11KeyToKeyCode(sym, typed, length, event.state, key);
}

int compareWithXLookup(const std::string& display) {
    KeyedWindowChild child(display, "us");
    if (child.failure) return childFails(child.failure);
    Display* d = child.host->get();
    KeyedWindow& window = *child.window;
    struct Locks { std::vector<unsigned> toggles, held; };
    const Locks states[] = {{{}, {}}, {{}, {kShift}}, {{kCapsLock}, {}}, {{kCapsLock}, {kShift}},
                            {{kNumLock}, {}}, {{kNumLock}, {kShift}}};
    int failures = 0;
    for (const Locks& l : states) {
        if (!window.toggle(d, l.toggles)) return childFails("the Escape after the locks never came");
        for (unsigned key : l.held) XTestFakeKeyEvent(d, key, True, CurrentTime);
        std::vector<Got> expected;
        for (unsigned code = 9; code < 256; ++code) {
            if (code == kEscape || isModifierKey(d, code)) continue;
            VSTGUI::VstKeyCode key;
            if (lookedUp(d, code, key)) expected.push_back(Got{key.character, key.virt, key.modifier});
            else expected.push_back(Got{kNone, 0, 0});
            tap(d, code);
        }
        for (unsigned key : l.held) XTestFakeKeyEvent(d, key, False, CurrentTime);
        std::vector<Got> got;
        if (!window.keysUpToEscape(d, got)) return childFails("the Escape after the keys never came");
        std::vector<Got> keys;
        for (const Got& g : expected)
            if (g.character != kNone) keys.push_back(g);
        if (got.size() != keys.size()) {
            std::fprintf(stderr, "%zu keys came, %zu expected\n", got.size(), keys.size());
            ++failures;
        }
        for (size_t i = 0; i < got.size() && i < keys.size(); ++i)
            if (!(got[i] == keys[i])) {
                std::cerr << "key " << i << ": got [" << got[i] << "] expected [" << keys[i] << "]\n";
                ++failures;
            }
        if (!window.toggle(d, l.toggles)) return childFails("the Escape after the locks never came");
    }
    return failures ? 1 : 0;
}

class KeyLayoutsTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(KeyLayoutsTest, ThePanelGetsTheKeysAsTheDesktopReadsThem) {
    if (!keyboardLayoutsSettable()) GTEST_SKIP() << "no setxkbmap";
    const LayoutCase& c = GetParam();
    expectChildPassesOnPrivateServer({"640x480x24"}, [&](const PrivateXServer& server) {
        return pressStrokes(c, server.name());
    });
}

// Every key of the us layout, with and without Shift, Caps Lock and Num
// Lock, reaches the panel as X11's own lookup of it read it.
TEST(KeyLayouts, EveryKeyOfTheUsLayoutComesAsXLookupStringReadsIt) {
    if (!keyboardLayoutsSettable()) GTEST_SKIP() << "no setxkbmap";
    expectChildPassesOnPrivateServer({"640x480x24"},
                                     [](const PrivateXServer& server) { return compareWithXLookup(server.name()); });
}

INSTANTIATE_TEST_SUITE_P(Layouts, KeyLayoutsTest, testing::ValuesIn(layoutCases()),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

}  // namespace
