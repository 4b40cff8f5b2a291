// A host that calls the instrument again from inside the callbacks its panel
// makes: while an idle handles a drag of the cutoff knob (begin of edit,
// automation, end of edit) or a click on the next-patch arrow (display
// update), and while the panel opens at its skin's size (size request). The
// host idles it, closes the panel, opens it in a new window, or closes the
// whole instance. Both plug-in files with the panel run the table. Each case
// runs in a child process on an X server of its own, under an alarm: a
// crash, a sanitizer's report or a call that never returns fails it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "TempDir.h"
#include "platform/x11/EmbeddingHost.h"
#include "platform/x11/PrivateXServer.h"
#include "platform/x11/ReentrantHost.h"
#include "tarvon2/editor/TestSkin.h"
#include "tarvon2/editor/settings/GuiConfigFile.h"

namespace {

using namespace x11test;

// The test skin's background, as a 24-bit window reads it back.
constexpr unsigned long kPanelColour = 0x303840;
// A point of the panel between the first two knobs, inside the host's window.
constexpr int kBareX = 41, kBareY = 20;

void idleSome(const std::function<void()>& idle, int ms) {
    pumpUntil([] { return false; }, idle, ms);
}

// The centre of an element of the test skin.
void centreOf(int id, int& x, int& y) {
    const std::vector<editortest::ElementSpec> elements = editortest::panelElements();
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].id == id) {
            const VSTGUI::CRect r = editortest::testRect(static_cast<int>(i), elements[i].kind);
            x = static_cast<int>((r.left + r.right) / 2);
            y = static_cast<int>((r.top + r.bottom) / 2);
        }
}

// Presses the button over an element of the test skin; where that is on the
// screen, for what follows (the editor's window may go with the press).
void press(TestDisplay& d, Window editor, int id, const std::function<void()>& idle, int& rootX, int& rootY) {
    int x = 0, y = 0;
    centreOf(id, x, y);
    d.toRoot(editor, x, y, rootX, rootY);
    d.movePointer(rootX, rootY);
    idleSome(idle, 30);
    d.button(1, true);
    idleSome(idle, 30);
}

void dragTheCutoffKnob(TestDisplay& d, Window editor, const std::function<void()>& idle) {
    int rootX = 0, rootY = 0;
    press(d, editor, element::CUTOFFKNOB, idle, rootX, rootY);
    for (int step = 1; step <= 6; ++step) {
        d.movePointer(rootX, rootY - 6 * step);
        idleSome(idle, 20);
    }
    d.button(1, false);
}

void clickTheNextPatchArrow(TestDisplay& d, Window editor, const std::function<void()>& idle) {
    int rootX = 0, rootY = 0;
    press(d, editor, element::NEXTPATCHBUTTON, idle, rootX, rootY);
    d.button(1, false);
}

// The data folder every case's instances share: the test skin, its
// settings, and one patch in the patch folder for the arrow to step to.
class PanelData {
public:
    PanelData() {
        skin.folder = data.path().string() + "/";
        skin.write();
        GuiSettings settings;
        WriteGuiConfig(skin.folder.c_str(), settings);
        // An instance keeps its patch in the data folder when it is closed.
        setenv("TARVON_DATA_DIR", skin.folder.c_str(), 1);
        { PluginInstance maker(TARVON_PLUGIN_DIR "/Tarvon2.so"); }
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

struct FileCase {
    const char* file;
    ReentryCase reentry;
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.file << "/" << caseName(c.reentry); }

ReentryTarget panelOf(const std::string& path, During during) {
    ReentryTarget target;
    target.pluginPath = path.c_str();
    target.gesture = [during](TestDisplay& d, Window editor, const std::function<void()>& idle,
                              const std::function<bool()>& called) {
        if (during == During::UpdateDisplay)
            clickTheNextPatchArrow(d, editor, idle);
        else
            dragTheCutoffKnob(d, editor, idle);
        pumpUntil(called, idle, 2000);
    };
    target.draws = [](TestDisplay& d, PluginInstance& plugin, Window editor) {
        const std::vector<unsigned long> panel{kPanelColour};
        return pumpUntil([&] { return d.pixels(editor, kBareX, kBareY, 1, 1) == panel; },
                         [&] { plugin.dispatch(effEditIdle); }, 10000);
    };
    return target;
}

// The folder is the test process's: a case's child that ends through exit()
// (Xlib's default handlers) runs no destructor that would remove it.
class ReentrantPanelCallsTest : public testing::TestWithParam<FileCase> {
protected:
    static void SetUpTestSuite() { data = new PanelData; }
    static void TearDownTestSuite() {
        delete data;
        data = nullptr;
    }
    static PanelData* data;
};
PanelData* ReentrantPanelCallsTest::data = nullptr;

TEST_P(ReentrantPanelCallsTest, NothingIsFreedUnderTheOuterCall) {
    ASSERT_TRUE(data->made) << "no patch for the arrow to step to";
    const FileCase c = GetParam();
    const std::string path = std::string(TARVON_PLUGIN_DIR "/") + c.file;
    expectChildPassesOnPrivateServer({"1024x768x24"}, [&](const PrivateXServer& server) {
        alarm(120);
        setenv("DISPLAY", server.name().c_str(), 1);
        const ReentryTarget target = panelOf(path, c.reentry.during);
        return runReentryCase(c.reentry, target, server.name());
    });
}

std::vector<FileCase> allFileCases() {
    std::vector<FileCase> cases;
    for (const char* file : {"Tarvon2.so", "TarvonFX.so"})
        for (const ReentryCase& c : allReentryCases()) cases.push_back({file, c});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Panel, ReentrantPanelCallsTest, testing::ValuesIn(allFileCases()),
                         [](const testing::TestParamInfo<FileCase>& info) {
                             std::string file = info.param.file;
                             file = file.substr(0, file.find('.'));
                             return file + "_" + caseName(info.param.reentry);
                         });

}  // namespace
