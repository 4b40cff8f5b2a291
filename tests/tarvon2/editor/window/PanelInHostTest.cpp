// The instrument's panel in a real window: tarvon-host opens Tarvon2.so's
// editor under the X server, the pointer drags a knob through XTest, and
// the host reports the gesture and saves the chunk with the new value.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cairo.h>

#include <chrono>
#include <filesystem>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "FileText.h"
#include "TempDir.h"
#include "platform/x11/EmbeddingHost.h"
#include "tarvon2/editor/TestSkin.h"
#include "tarvon2/editor/window/HostProcess.h"
#include "tarvon2/editor/window/PanelTestData.h"
#include "tarvon2/editor/settings/GuiConfigFile.h"

namespace {

// The float of parameter `index` in the program record of a saved chunk
// (records: int32 tag, int32 length, data; the program is a 24-byte name
// and then the values). NaN when the chunk has no such record.
float chunkParameter(const std::string& bytes, int index) {
    constexpr int kProgramTag = 258;
    const std::string program = windowtest::chunkRecord(bytes, kProgramTag);
    if (program.size() < 24 + 4 * (static_cast<size_t>(index) + 1)) return std::nanf("");
    float v;
    std::memcpy(&v, program.data() + 24 + 4 * static_cast<size_t>(index), 4);
    return v;
}

TEST(PanelInHost, DraggingTheCutoffKnobAutomatesItAndReachesTheChunk) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    x11test::PointerLock lock;
    testsupport::TempDir data;
    editortest::TestSkin skin;
    skin.folder = data.path().string() + "/";
    skin.write();
    GuiSettings settings;
    ASSERT_TRUE(WriteGuiConfig(skin.folder.c_str(), settings));

    const std::string output = data.file("host-output.txt");
    const std::string chunk = data.file("after.chunk");
    setenv("LSAN_OPTIONS", "suppressions=" TARVON_SOURCE_DIR "/tests/platform/x11/fontconfig-leaks.supp", 0);
    windowtest::HostProcess host({TARVON_HOST_EXE, "gui", TARVON_PLUGIN_DIR "/Tarvon2.so", "--data", skin.folder,
                                  "--seconds", "300", "--save-chunk", chunk},
                                 output);
    ASSERT_TRUE(host.started());

    // The host's window, then the editor's window inside it.
    x11test::TestDisplay display;
    const std::string title = std::string("tarvon-host: ") + TARVON_PLUGIN_DIR "/Tarvon2.so";
    const Window editor = windowtest::findEditorWindow(display, title);
    ASSERT_NE(editor, 0u);
    ASSERT_TRUE(windowtest::waitForPixel(display, editor, paneltest::kBareX, paneltest::kBareY,
                                         paneltest::kPanelColour));

    // CUTOFFKNOB is the second element of the test skin: drag it upwards.
    const VSTGUI::CRect knob = editortest::testRect(1, editortest::Kind::Knob);
    int x = 0, y = 0;
    display.toRoot(editor, static_cast<int>((knob.left + knob.right) / 2), static_cast<int>((knob.top + knob.bottom) / 2),
                   x, y);
    display.movePointer(x, y);
    display.sync();
    ASSERT_TRUE(windowtest::pressTaken(display, editor));
    for (int step = 1; step <= 10; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        display.movePointer(x, y - 6 * step);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    display.button(1, false);
    display.sync();

    // The host's own end is only a safety net: its window is closed once
    // the editor has taken the drag.
    ASSERT_TRUE(windowtest::waitUntilTaken(display, editor, paneltest::kBareX, paneltest::kBareY));
    windowtest::closeHostWindow(display, windowtest::findHostWindow(display, title));
    EXPECT_EQ(host.wait(60000), 0);
    const std::string printed = testsupport::readText(output);
    EXPECT_NE(printed.find("begin-edit 1\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("automate 1 "), std::string::npos) << printed;
    EXPECT_NE(printed.find("end-edit 1\n"), std::string::npos) << printed;
    const float after = chunkParameter(testsupport::readText(chunk), 1);
    ASSERT_FALSE(std::isnan(after));
    // The last automation the host saw is the value the chunk keeps.
    const size_t last = printed.rfind("automate 1 ");
    ASSERT_NE(last, std::string::npos);
    EXPECT_NEAR(after, std::strtof(printed.c_str() + last + 11, nullptr), 1e-5f);
    EXPECT_GT(after, 0.0f);
}

// Each of the three plug-in files opens the whole panel of the default skin
// in the host's window.
TEST(PanelInHost, EveryPluginOpensTheDefaultPanel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    x11test::PointerLock lock;   // the window would lie under other tests' pointer
    namespace fs = std::filesystem;
    testsupport::TempDir data;
    const fs::path built = fs::path(TARVON_BINARY_DIR) / "data";
    for (const char* file : {"Tarvon.skn", "Gui.ini"}) fs::copy_file(built / file, data.path() / file);
    fs::copy(built / "Tarvon Skin", data.path() / "Tarvon Skin", fs::copy_options::recursive);
    setenv("LSAN_OPTIONS", "suppressions=" TARVON_SOURCE_DIR "/tests/platform/x11/fontconfig-leaks.supp", 0);

    for (const char* plugin : {"Tarvon2.so", "Tarvon.so", "TarvonFX.so"}) {
        const std::string shot = data.file(std::string(plugin) + ".png");
        windowtest::HostProcess host({TARVON_HOST_EXE, "gui", std::string(TARVON_PLUGIN_DIR "/") + plugin, "--data",
                          data.path().string(), "--seconds", "1", "--out", shot},
                         data.file("output.txt"));
        ASSERT_TRUE(host.started());
        ASSERT_EQ(host.wait(60000), 0) << plugin;
        cairo_surface_t* image = cairo_image_surface_create_from_png(shot.c_str());
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << plugin;
        // The window is the panel's BACKGROUND less 2 pixels across and 1 down:
        // the designed panel, 1536 x 738.
        EXPECT_EQ(cairo_image_surface_get_width(image), 1538 - 2) << plugin;
        EXPECT_EQ(cairo_image_surface_get_height(image), 739 - 1) << plugin;
        // Not a black window: the panel's face is painted.
        cairo_surface_flush(image);
        const unsigned char* pixels = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        int painted = 0;
        for (int y = 0; y < 738; y += 37)
            for (int x = 0; x < 1536; x += 59)
                painted += (reinterpret_cast<const std::uint32_t*>(pixels + y * stride)[x] & 0xFFFFFF) != 0;
        EXPECT_GT(painted, 200) << plugin;
        cairo_surface_destroy(image);
    }
}

}  // namespace
