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

#include "platform/x11/EmbeddingHost.h"
#include "platform/x11/PrivateXServer.h"
#include "platform/x11/ReentrantHost.h"
#include "tarvon2/editor/window/PanelTestData.h"

namespace {

using namespace x11test;
using paneltest::PanelData;
using paneltest::centreOf;

void idleSome(const std::function<void()>& idle, int ms) {
    pumpUntil([] { return false; }, idle, ms);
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
    target.draws = paneltest::drawsThePanel;
    return target;
}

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
