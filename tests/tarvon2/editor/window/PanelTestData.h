#pragma once
// What the window tests that load the instrument's files share: a data
// folder with the test skin, its settings and a patch to step to, where the
// test skin's elements lie, and how its panel is told from an empty window.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/x11/EmbeddingHost.h"
#include "tarvon2/editor/TestSkin.h"
#include "tarvon2/editor/settings/GuiConfigFile.h"

namespace paneltest {

// The test skin's background, as a 24-bit window reads it back.
constexpr unsigned long kPanelColour = 0x303840;
// A point of the panel between the first two knobs, inside the host's window.
constexpr int kBareX = 41, kBareY = 20;

// The centre of an element of the test skin.
inline void centreOf(int id, int& x, int& y) {
    const std::vector<editortest::ElementSpec> elements = editortest::panelElements();
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].id == id) {
            const VSTGUI::CRect r = editortest::testRect(static_cast<int>(i), elements[i].kind);
            x = static_cast<int>((r.left + r.right) / 2);
            y = static_cast<int>((r.top + r.bottom) / 2);
        }
}

// Idles the plug-in until its editor's window shows the test skin's panel.
inline bool drawsThePanel(x11test::TestDisplay& d, x11test::PluginInstance& plugin, Window editor) {
    const std::vector<unsigned long> panel{kPanelColour};
    return x11test::pumpUntil([&] { return d.pixels(editor, kBareX, kBareY, 1, 1) == panel; },
                              [&] { plugin.dispatch(effEditIdle); }, 10000);
}

// The data folder a test's instances share: the test skin, its settings,
// and one patch in the patch folder for the arrow to step to. The folder
// is the test process's: a case's child that ends through exit() (Xlib's
// default handlers) runs no destructor that would remove it.
class PanelData {
public:
    PanelData() {
        skin.folder = data.path().string() + "/";
        skin.write();
        GuiSettings settings;
        WriteGuiConfig(skin.folder.c_str(), settings);
        // An instance keeps its patch in the data folder when it is closed.
        setenv("TARVON_DATA_DIR", skin.folder.c_str(), 1);
        { x11test::PluginInstance maker(TARVON_PLUGIN_DIR "/Tarvon2.so"); }
        namespace fs = std::filesystem;
        fs::create_directories(data.path() / "Tarvon Patches");
        std::error_code failed;
        fs::copy_file(data.path() / "Tarvon Patch.tarv", data.path() / "Tarvon Patches" / "next.tarv", failed);
        made = !failed;
    }

    testsupport::TempDir data;
    editortest::TestSkin skin;
    bool made = false;
};

}  // namespace paneltest
