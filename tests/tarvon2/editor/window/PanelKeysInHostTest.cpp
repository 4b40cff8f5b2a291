// The instrument's panel in tarvon-host, on an X server of the test's own
// with the keyboard layouts a user abroad has, set with setxkbmap: a key
// map row bound to a character the layout types with AltGr plays, and the
// Ctrl shortcuts work with a non-Latin group active.
//
// The keys under test are followed by Ctrl+L, which toggles the cables
// option; once the panel shows the option's switch changed, every key
// before it has been handled, and the host is told to close and save.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FileText.h"
#include "TempDir.h"
#include "platform/x11/EmbeddingHost.h"
#include "platform/x11/KeyboardLayouts.h"
#include "platform/x11/PrivateXServer.h"
#include "tarvon2/editor/TestSkin.h"
#include "tarvon2/editor/settings/GuiConfigFile.h"
#include "tarvon2/editor/settings/KeyMap.h"
#include "tarvon2/editor/window/HostProcess.h"

namespace {

using namespace x11test;

constexpr std::int32_t kStatesTag = 261;
// The keys by their place (evdev keycodes, as Xvfb's keyboard has them).
constexpr unsigned kQ = 24, kControl = 37, kL = 46, kAltGr = 108;

struct Binding {
    const char* row;   // the key map row's name in Gui.ini
    int character;     // -1: none
};

struct PanelKeysCase {
    const char* name;
    const char* layout;    // setxkbmap's layouts
    int lockedGroup;       // the group locked before the keys
    std::vector<Binding> bindings;
    std::vector<std::vector<unsigned>> chords;   // each chord's keys pressed in turn, released in reverse
    int runStop;           // the sequencer running at the end
};
void PrintTo(const PanelKeysCase& c, std::ostream* os) { *os << c.name; }

VSTGUI::CRect elementRect(int id) {
    const std::vector<editortest::ElementSpec> elements = editortest::panelElements();
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].id == id) return editortest::testRect(static_cast<int>(i), elements[i].kind);
    return VSTGUI::CRect();
}

void chord(Display* d, const std::vector<unsigned>& keys) {
    for (unsigned key : keys) XTestFakeKeyEvent(d, key, True, CurrentTime);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) XTestFakeKeyEvent(d, *key, False, CurrentTime);
    XSync(d, False);
}

bool bindRow(const Binding& b) {
    for (keymap_entry_t& row : keymap)
        if (std::strcmp(row.name, b.row) == 0) {
            row.character = b.character;
            row.virtualKey = -1;
            return true;
        }
    return false;
}

int playKeys(const PanelKeysCase& c, const std::string& display) {
    alarm(120);
    setenv("DISPLAY", display.c_str(), 1);
    if (!setKeyboardLayouts(display, c.layout)) return childFails("setxkbmap failed");
    testsupport::TempDir data;
    editortest::TestSkin skin;
    skin.folder = data.path().string() + "/";
    skin.write();
    GuiSettings settings;
    settings.useKeyboard = 1;
    resetKeymap();
    for (const Binding& b : c.bindings)
        if (!bindRow(b)) return childFails("no such key map row");
    WriteGuiConfig(skin.folder.c_str(), settings);
    const std::string chunk = data.file("after.chunk");
    setenv("LSAN_OPTIONS", "suppressions=" TARVON_SOURCE_DIR "/tests/platform/x11/fontconfig-leaks.supp", 0);
    const std::string title = std::string("tarvon-host: ") + TARVON_PLUGIN_DIR "/Tarvon2.so";
    windowtest::HostProcess host({TARVON_HOST_EXE, "gui", TARVON_PLUGIN_DIR "/Tarvon2.so", "--data", skin.folder,
                                  "--save-chunk", chunk},
                                 data.file("host-output.txt"));
    if (!host.started()) return childFails("tarvon-host did not start");
    TestDisplay d(display.c_str());
    const Window editor = windowtest::findEditorWindow(d, title);
    if (!editor) return childFails("the editor's window never showed");

    // The cables option's switch, as the panel shows it before the keys.
    const VSTGUI::CRect cables = elementRect(element::OPTIONCABLES);
    const int cx = static_cast<int>(cables.left) + 1, cy = static_cast<int>(cables.top) + 1;
    const int cw = static_cast<int>(cables.width()) - 2, ch = static_cast<int>(cables.height()) - 2;
    std::vector<unsigned long> before;
    if (!pumpUntil([&] { return !(before = d.pixels(editor, cx, cy, cw, ch)).empty(); }, [] {}))
        return childFails("the panel's pixels cannot be read");

    // A click on the bare panel gives it the keyboard.
    int rx = 0, ry = 0;
    d.toRoot(editor, 710, 400, rx, ry);
    d.movePointer(rx, ry);
    d.button(1, true);
    d.button(1, false);
    if (!pumpUntil(
            [&] {
                Window focus = 0;
                int revert = 0;
                XGetInputFocus(d.get(), &focus, &revert);
                return focus == editor;
            },
            [] {}, 20000))
        return childFails("the panel never took the keyboard");
    if (c.lockedGroup) XkbLockGroup(d.get(), XkbUseCoreKbd, static_cast<unsigned>(c.lockedGroup));
    for (const std::vector<unsigned>& keys : c.chords) chord(d.get(), keys);
    chord(d.get(), {kControl, kL});
    if (!pumpUntil([&] { return d.pixels(editor, cx, cy, cw, ch) != before; }, [] {}, 20000))
        return childFails("Ctrl+L never toggled the cables' switch");

    for (Window w : d.windowsNamed(title.c_str())) windowtest::closeHostWindow(d, w);
    if (host.wait(30000) != 0) return childFails("tarvon-host did not end well");
    const std::string states = windowtest::chunkRecord(testsupport::readText(chunk), kStatesTag);
    const int running = windowtest::recordInt(states, 0);
    if (running != c.runStop) {
        std::fprintf(stderr, "the sequencer's run state is %d, not %d\n", running, c.runStop);
        return 1;
    }
    // The toggled option is kept in Gui.ini as the editor closes.
    GuiSettings after;
    ReadGuiConfig(skin.folder.c_str(), after);
    if (after.displayCables == settings.displayCables) return childFails("Gui.ini kept the cables option as it was");
    return 0;
}

const PanelKeysCase kCases[] = {
    // AltGr+q types '@' on a German keyboard: it plays the row bound to '@'...
    {"GermanAltGrQPlaysTheAtRow", "de", 0, {{"Keymap.runstop", '@'}}, {{kAltGr, kQ}}, 1},
    // ...and not the 'q' row: only the plain q that follows plays that.
    {"GermanAltGrQDoesNotPlayTheQRow", "de", 0, {{"Keymap.runstop", 'q'}, {"Keymap.note1", -1}},
     {{kAltGr, kQ}, {kQ}}, 1},
    // With the Russian group locked, Ctrl + the key of l is Ctrl+L.
    {"CtrlLTogglesTheCablesWithTheRussianGroupLocked", "us,ru", 1, {}, {}, 0},
};

class PanelKeysInHostTest : public testing::TestWithParam<PanelKeysCase> {};

TEST_P(PanelKeysInHostTest, KeysPlayWhatTheLayoutTypes) {
    if (!keyboardLayoutsSettable()) GTEST_SKIP() << "no setxkbmap";
    const PanelKeysCase& c = GetParam();
    expectChildPassesOnPrivateServer({"1280x1024x24"},
                                     [&](const PrivateXServer& server) { return playKeys(c, server.name()); });
}

INSTANTIATE_TEST_SUITE_P(Layouts, PanelKeysInHostTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PanelKeysCase>& info) { return info.param.name; });

}  // namespace
