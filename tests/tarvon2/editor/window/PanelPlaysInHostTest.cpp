// The panel played through a real window: tarvon-host opens Tarvon2.so's
// editor under the X server, the pointer clicks and drags through XTest,
// and the chunk the host saves afterwards holds what the panel did.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "FileText.h"
#include "TempDir.h"
#include "platform/x11/EmbeddingHost.h"
#include "tarvon2/editor/TestSkin.h"
#include "tarvon2/editor/settings/GuiConfigFile.h"
#include "tarvon2/editor/window/HostProcess.h"
#include "tarvon2/editor/window/PanelTestData.h"
#include "tarvon2/registry/TarvonRegistry.h"

namespace {

constexpr std::int32_t kRoutingTag = 259;
constexpr std::int32_t kStatesTag = 261;

// Where an element of the test skin lies.
VSTGUI::CRect elementRect(int id) {
    const std::vector<editortest::ElementSpec> elements = editortest::panelElements();
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].id == id) return editortest::testRect(static_cast<int>(i), elements[i].kind);
    return VSTGUI::CRect();
}

// The centre of socket s of the test skin.
void socketCentre(int s, int& x, int& y) {
    x = 20 + (s % 14) * 30 + 10;
    y = 350 + (s / 14) * 30 + 10;
}

// The plug-in's panel in tarvon-host over the test skin, until the test
// has seen the editor take what it was sent and closes the host's window.
class PanelInHost {
public:
    explicit PanelInHost(bool useKeyboard = false) {
        skin.folder = data.path().string() + "/";
        skin.write();
        GuiSettings settings;
        settings.useKeyboard = useKeyboard ? 1 : 0;
        WriteGuiConfig(skin.folder.c_str(), settings);
        chunk = data.file("after.chunk");
        setenv("LSAN_OPTIONS", "suppressions=" TARVON_SOURCE_DIR "/tests/platform/x11/fontconfig-leaks.supp", 0);
        // The host's own end is only a safety net: the test closes its window.
        host = std::make_unique<windowtest::HostProcess>(
            std::vector<std::string>{TARVON_HOST_EXE, "gui", TARVON_PLUGIN_DIR "/Tarvon2.so", "--data", skin.folder,
                                     "--seconds", "300", "--save-chunk", chunk},
            data.file("host-output.txt"));
        const std::string title = std::string("tarvon-host: ") + TARVON_PLUGIN_DIR "/Tarvon2.so";
        editor = windowtest::findEditorWindow(display, title);
        hostWindow = windowtest::findHostWindow(display, title);
        painted = editor && windowtest::waitForPixel(display, editor, paneltest::kBareX, paneltest::kBareY,
                                                     paneltest::kPanelColour);
    }

    void moveTo(int x, int y) {
        int rx = 0, ry = 0;
        display.toRoot(editor, x, y, rx, ry);
        display.movePointer(rx, ry);
        display.sync();
    }
    // A press is waited for until the editor has taken it.
    void button(bool press) {
        if (press) {
            EXPECT_TRUE(windowtest::pressTaken(display, editor));
            return;
        }
        display.button(1, false);
        display.sync();
    }
    // The saved chunk, once the editor has taken everything sent so far and
    // the host, asked to close its window, has ended.
    std::string savedChunk() {
        EXPECT_TRUE(windowtest::waitUntilTaken(display, editor, paneltest::kBareX, paneltest::kBareY));
        windowtest::closeHostWindow(display, hostWindow);
        EXPECT_EQ(host->wait(60000), 0);
        return testsupport::readText(chunk);
    }

    testsupport::TempDir data;
    editortest::TestSkin skin;
    std::string chunk;
    x11test::TestDisplay display;
    std::unique_ptr<windowtest::HostProcess> host;
    Window editor = 0;
    Window hostWindow = 0;
    bool painted = false;
};

TEST(PanelPlaysInHost, AClickOnRunStopStartsTheSequencer) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    x11test::PointerLock lock;
    PanelInHost panel;
    ASSERT_TRUE(panel.host->started());
    ASSERT_NE(panel.editor, 0u);
    ASSERT_TRUE(panel.painted);

    const VSTGUI::CRect key = elementRect(element::B_RUNSTOP);
    panel.moveTo(static_cast<int>((key.left + key.right) / 2), static_cast<int>((key.top + key.bottom) / 2));
    panel.button(true);
    panel.button(false);

    const std::string states = windowtest::chunkRecord(panel.savedChunk(), kStatesTag);
    EXPECT_EQ(windowtest::recordInt(states, 0), 1);   // RunStop
}

// With the computer keyboard on, a real space key pressed in the panel's
// window (after a click has given it the keyboard focus) starts the sequencer.
TEST(PanelPlaysInHost, TheSpaceKeyStartsTheSequencer) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    x11test::PointerLock lock;
    PanelInHost panel(true);
    ASSERT_TRUE(panel.host->started());
    ASSERT_NE(panel.editor, 0u);
    ASSERT_TRUE(panel.painted);

    panel.moveTo(710, 400);   // bare panel
    panel.button(true);
    panel.button(false);
    panel.display.key(XK_space);

    const std::string states = windowtest::chunkRecord(panel.savedChunk(), kStatesTag);
    EXPECT_EQ(windowtest::recordInt(states, 0), 1);   // RunStop
}

TEST(PanelPlaysInHost, ADragBetweenTwoSocketsMakesACord) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    x11test::PointerLock lock;
    // An output and the first input that it may feed.
    int out = -1, in = -1;
    for (int s = 0; s < tarvon::kNumSockets; ++s) {
        if (out < 0 && tarvon::kSocketDefinitions[s].kind == 2) out = s;
        if (in < 0 && tarvon::kSocketDefinitions[s].kind == 1) in = s;
    }
    ASSERT_GE(out, 0);
    ASSERT_GE(in, 0);

    PanelInHost panel;
    ASSERT_TRUE(panel.host->started());
    ASSERT_NE(panel.editor, 0u);
    ASSERT_TRUE(panel.painted);

    int x0, y0, x1, y1;
    socketCentre(out, x0, y0);
    socketCentre(in, x1, y1);
    panel.moveTo(x0, y0);
    panel.button(true);
    for (int step = 1; step <= 12; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        panel.moveTo(x0 + (x1 - x0) * step / 12, y0 + (y1 - y0) * step / 12);
    }
    panel.button(false);

    const std::string routing = windowtest::chunkRecord(panel.savedChunk(), kRoutingTag);
    ASSERT_EQ(windowtest::recordInt(routing, 0), 1);   // one cord
    EXPECT_EQ(windowtest::recordInt(routing, 1), out);
    EXPECT_EQ(windowtest::recordInt(routing, 2), in);
}

}  // namespace
