// Layouts switched over and over with setxkbmap while the editor's window
// is open and the host idles now and then are followed, and the keyboard's
// map is loaded once for the notifications that came between two idles (or
// before a key), not once for each.
// The case runs in a child process on an X server of its own.
#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "EmbeddingHost.h"
#include "KeyboardLayouts.h"
#include "KeyedWindow.h"
#include "PrivateXServer.h"
#include "platform/x11/X11KeyEventReader.h"

namespace {

using namespace x11test;

// The keys by their place (evdev keycodes, as Xvfb's keyboard has them).
enum Place : unsigned { kQ = 24, kY = 29, kAltGr = 108 };

constexpr int kSwitches = 20, kSwitchesAnIdle = 4;

struct Stroke {
    std::vector<unsigned> held;
    unsigned key;
    int character;
};

int switchLayoutsThenType(const std::string& display) {
    KeyedWindowChild child(display, "us");
    if (child.failure) return childFails(child.failure);
    Display* d = child.host->get();
    KeyedWindow& window = *child.window;
    X11KeyEventReader& reader = window.editorWindow().keyReader();
    const unsigned loadsBefore = reader.keymapLoads(), notificationsBefore = reader.keymapNotifications();
    // Ends on de, whose keys differ from us's. The host's idle comes less
    // often than the switches.
    for (int i = 0; i < kSwitches; ++i) {
        if (!setKeyboardLayouts(display, i % 2 ? "de" : "us")) return childFails("setxkbmap failed");
        if (i % kSwitchesAnIdle == 0) window.editorWindow().pumpEvents();
    }
    const Stroke strokes[] = {{{}, kY, 'z'}, {{kAltGr}, kQ, '@'}, {{}, kQ, 'q'}};
    int failures = 0;
    for (const Stroke& s : strokes) {
        for (unsigned key : s.held) XTestFakeKeyEvent(d, key, True, CurrentTime);
        tapKey(d, s.key);
        for (unsigned key : s.held) XTestFakeKeyEvent(d, key, False, CurrentTime);
        std::vector<GotKey> got;
        if (!window.keysUpToEscape(d, got)) return childFails("the Escape after a key never came");
        if (got.size() != 1 || got.front().character != s.character) {
            std::fprintf(stderr, "keycode %u: got", s.key);
            for (const GotKey& g : got) std::cerr << " [" << g << "]";
            std::fprintf(stderr, " expected character 0x%x\n", static_cast<unsigned>(s.character));
            ++failures;
        }
    }
    const unsigned loads = reader.keymapLoads() - loadsBefore;
    const unsigned notifications = reader.keymapNotifications() - notificationsBefore;
    std::printf("%d layout switches, an idle every %d: %u map notifications, %u loads of the map\n", kSwitches,
                kSwitchesAnIdle, notifications, loads);
    std::fflush(stdout);   // the child leaves with _exit
    if (notifications < static_cast<unsigned>(kSwitches)) {
        std::fprintf(stderr, "fewer notifications than switches\n");
        ++failures;
    }
    if (loads == 0 || loads >= notifications) {
        std::fprintf(stderr, "the map was loaded %u times for %u notifications\n", loads, notifications);
        ++failures;
    }
    return failures ? 1 : 0;
}

TEST(KeymapChanges, ABurstOfLayoutSwitchesLoadsTheMapLessOftenThanItsNotificationsCome) {
    if (!keyboardLayoutsSettable()) GTEST_SKIP() << "no setxkbmap";
    expectChildPassesOnPrivateServer({"640x480x24"},
                                     [](const PrivateXServer& server) { return switchLayoutsThenType(server.name()); });
}

}  // namespace
