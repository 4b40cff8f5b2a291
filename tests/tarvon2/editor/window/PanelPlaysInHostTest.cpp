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

// The plug-in's panel in tarvon-host for a few seconds, over the test skin.
class PanelInHost {
public:
    explicit PanelInHost(double seconds, bool useKeyboard = false) {
        skin.folder = data.path().string() + "/";
        skin.write();
        GuiSettings settings;
        settings.useKeyboard = useKeyboard ? 1 : 0;
        WriteGuiConfig(skin.folder.c_str(), settings);
        chunk = data.file("after.chunk");
        setenv("LSAN_OPTIONS", "suppressions=" TARVON_SOURCE_DIR "/tests/platform/x11/fontconfig-leaks.supp", 0);
        host = std::make_unique<windowtest::HostProcess>(
            std::vector<std::string>{TARVON_HOST_EXE, "gui", TARVON_PLUGIN_DIR "/Tarvon2.so", "--data", skin.folder,
                                     "--seconds", std::to_string(seconds), "--save-chunk", chunk},
            data.file("host-output.txt"));
        editor = windowtest::findEditorWindow(display, std::string("tarvon-host: ") + TARVON_PLUGIN_DIR "/Tarvon2.so");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));   // the first idle paints the panel
    }

    void moveTo(int x, int y) {
        int rx = 0, ry = 0;
        display.toRoot(editor, x, y, rx, ry);
        display.movePointer(rx, ry);
        display.sync();
    }
    void button(bool press) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        display.button(1, press);
        display.sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    // The saved chunk once the host has ended by itself.
    std::string savedChunk() {
        EXPECT_EQ(host->wait(30000), 0);
        return testsupport::readText(chunk);
    }

    testsupport::TempDir data;
    editortest::TestSkin skin;
    std::string chunk;
    x11test::TestDisplay display;
    std::unique_ptr<windowtest::HostProcess> host;
    Window editor = 0;
};

TEST(PanelPlaysInHost, AClickOnRunStopStartsTheSequencer) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    x11test::PointerLock lock;
    PanelInHost panel(4);
    ASSERT_TRUE(panel.host->started());
    ASSERT_NE(panel.editor, 0u);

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
    PanelInHost panel(4, true);
    ASSERT_TRUE(panel.host->started());
    ASSERT_NE(panel.editor, 0u);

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

    PanelInHost panel(5);
    ASSERT_TRUE(panel.host->started());
    ASSERT_NE(panel.editor, 0u);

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
