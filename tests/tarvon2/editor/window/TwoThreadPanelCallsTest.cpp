// A host that calls the instrument's files from a second thread while its
// first is inside an idle of the panel: it closes the instance the moment
// the idle is inside an automation or begin-of-edit callback of a drag of
// the cutoff knob (ten seconds of rounds), closes and opens the panel over
// and over while the idle handles a drag (ten seconds), and closes the
// panel, opens it in a new window or closes the instance while the patch
// menu is open; it hides the window holding the panel while the patch menu
// is open, closes and opens the panel every 20 ms while the idles go on,
// and reads the panel's rectangle while the panel opens. Both plug-in
// files with the panel run every case (the storm only the instrument's),
// each in a child process on an X server of its own, under an alarm: a
// crash, a sanitizer's report or a call that never returns fails it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/x11/EmbeddingHost.h"
#include "platform/x11/PrivateXServer.h"
#include "platform/x11/TwoThreadHost.h"
#include "tarvon2/editor/window/PanelTestData.h"

namespace {

using namespace x11test;

constexpr std::chrono::seconds kRunFor{10};
const char* const kFiles[] = {"Tarvon2.so", "TarvonFX.so"};

TwoThreadTarget panelOf(const std::string& file) {
    TwoThreadTarget target;
    target.pluginPath = std::string(TARVON_PLUGIN_DIR "/") + file;
    paneltest::centreOf(element::CUTOFFKNOB, target.knobX, target.knobY);
    // The patch button, a line of the test skin's own beside the sockets.
    target.menuX = 530;
    target.menuY = 358;
    target.hostWidth = 640;
    target.hostHeight = 380;
    target.draws = paneltest::drawsThePanel;
    return target;
}

std::string fileName(const std::string& file) { return file.substr(0, file.find('.')); }

class TwoThreadPanelCalls : public testing::Test {
protected:
    static void SetUpTestSuite() { data = new paneltest::PanelData; }
    static void TearDownTestSuite() {
        delete data;
        data = nullptr;
    }
    // Runs a case in a child process on a server of its own.
    static void runOnPrivateServer(const std::function<int(const std::string& display)>& run) {
        ASSERT_TRUE(data->made) << "no patch data";
        expectChildPassesOnPrivateServer({"1024x768x24"}, [&](const PrivateXServer& server) {
            alarm(150);
            setenv("DISPLAY", server.name().c_str(), 1);
            return run(server.name());
        });
    }
    static paneltest::PanelData* data;
};
paneltest::PanelData* TwoThreadPanelCalls::data = nullptr;

struct CallbackCase {
    const char* file;
    During during;
};

class CloseInsidePanelCallback : public TwoThreadPanelCalls, public testing::WithParamInterface<CallbackCase> {};

TEST_P(CloseInsidePanelCallback, TheInstanceClosesOnTheIdlesThread) {
    const CallbackCase c = GetParam();
    runOnPrivateServer([&](const std::string& display) {
        return runCloseInsideCallback(panelOf(c.file), c.during, display, kRunFor);
    });
}

INSTANTIATE_TEST_SUITE_P(Panel, CloseInsidePanelCallback,
                         testing::Values(CallbackCase{kFiles[0], During::Automate},
                                         CallbackCase{kFiles[0], During::BeginEdit},
                                         CallbackCase{kFiles[1], During::Automate},
                                         CallbackCase{kFiles[1], During::BeginEdit}),
                         [](const testing::TestParamInfo<CallbackCase>& info) {
                             return fileName(info.param.file) + "_" + nameOf(info.param.during);
                         });

class ReopenWhilePanelDrags : public TwoThreadPanelCalls, public testing::WithParamInterface<const char*> {};

TEST_P(ReopenWhilePanelDrags, NothingIsFreedUnderTheIdle) {
    const std::string file = GetParam();
    runOnPrivateServer(
        [&](const std::string& display) { return runReopenWhileDragging(panelOf(file), display, kRunFor); });
}

INSTANTIATE_TEST_SUITE_P(Panel, ReopenWhilePanelDrags, testing::ValuesIn(kFiles),
                         [](const testing::TestParamInfo<const char*>& info) { return fileName(info.param); });

struct MenuCase {
    const char* file;
    FromB call;
};

class CallWhilePatchMenuIsOpen : public TwoThreadPanelCalls, public testing::WithParamInterface<MenuCase> {};

TEST_P(CallWhilePatchMenuIsOpen, TheMenuEndsAndTheCallIsCarriedOut) {
    const MenuCase c = GetParam();
    runOnPrivateServer(
        [&](const std::string& display) { return runCallWhileMenuIsOpen(panelOf(c.file), c.call, display); });
}

std::vector<MenuCase> allMenuCases() {
    std::vector<MenuCase> cases;
    for (const char* file : kFiles)
        for (FromB call : {FromB::CloseEditor, FromB::OpenInNewWindow, FromB::CloseInstance})
            cases.push_back({file, call});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Panel, CallWhilePatchMenuIsOpen, testing::ValuesIn(allMenuCases()),
                         [](const testing::TestParamInfo<MenuCase>& info) {
                             return fileName(info.param.file) + "_" + nameOf(info.param.call);
                         });

struct HideCase {
    const char* file;
    Hide hide;
};

class HideWhilePatchMenuIsOpen : public TwoThreadPanelCalls, public testing::WithParamInterface<HideCase> {};

TEST_P(HideWhilePatchMenuIsOpen, TheMenuEndsAndThePanelDrawsWhenShownAgain) {
    const HideCase c = GetParam();
    runOnPrivateServer(
        [&](const std::string& display) { return runHideWhileMenuIsOpen(panelOf(c.file), c.hide, display); });
}

std::vector<HideCase> allHideCases() {
    std::vector<HideCase> cases;
    for (const char* file : kFiles)
        for (Hide hide : {Hide::UnmapHolder, Hide::UnmapHoldersParent, Hide::DestroyHolder}) cases.push_back({file, hide});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Panel, HideWhilePatchMenuIsOpen, testing::ValuesIn(allHideCases()),
                         [](const testing::TestParamInfo<HideCase>& info) {
                             return fileName(info.param.file) + "_" + nameOf(info.param.hide);
                         });

// One file: the other's editor is the same code, and the storm is long.
class ReopenStormWhilePanelIdles : public TwoThreadPanelCalls, public testing::WithParamInterface<const char*> {};

TEST_P(ReopenStormWhilePanelIdles, TheIdlesReturnAndThePanelEndsInTheLastWindow) {
    const std::string file = GetParam();
    runOnPrivateServer(
        [&](const std::string& display) { return runReopenStormWhileIdling(panelOf(file), display, kRunFor); });
}

INSTANTIATE_TEST_SUITE_P(Panel, ReopenStormWhilePanelIdles, testing::Values(kFiles[0]),
                         [](const testing::TestParamInfo<const char*>& info) { return fileName(info.param); });

// The size of the window before the editor knows its skin, and the test
// skin's (2 pixels narrower and 1 shorter than its background).
constexpr ERect kSizeBeforeTheSkin{0, 0, 525, 722};
constexpr ERect kTestSkinSize{0, 0, editortest::kPanelHeight - 1, editortest::kPanelWidth - 2};

bool sameSize(const ERect& a, const ERect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// B asks for the editor's rectangle and reads it, over and over, from
// before the first open on, while A opens the panel three times (closing
// it between). Each rectangle B reads is one whole size.
int runRectangleWhileOpening(const TwoThreadTarget& target, const std::string& display) {
    TestDisplay d(display.c_str());
    if (!d.get()) return childFails("no display");
    PluginInstance plugin(target.pluginPath.c_str());
    if (!plugin.loaded()) return childFails("the plug-in did not load");
    std::atomic<bool> stop{false};
    std::atomic<long> reads{0}, mixed{0};
    std::thread b([&] {
        while (!stop) {
            ERect* r = nullptr;
            if (plugin.dispatch(effEditGetRect, 0, 0, &r) != 1 || !r) {
                ++mixed;
                continue;
            }
            const ERect seen{r->top, r->left, r->bottom, r->right};
            if (!sameSize(seen, kSizeBeforeTheSkin) && !sameSize(seen, kTestSkinSize)) {
                if (mixed++ == 0)
                    std::fprintf(stderr, "B read %d %d %d %d\n", seen.top, seen.left, seen.bottom, seen.right);
            }
            ++reads;
        }
    });
    while (reads < 10) std::this_thread::yield();
    const char* failure = nullptr;
    for (int open = 0; open < 3 && !failure; ++open) {
        Window host = 0;
        const Window editor = openIn(d, plugin, target, host, 10, 10);
        ERect* r = nullptr;
        if (!editor || !target.draws(d, plugin, editor))
            failure = "the editor did not open and draw";
        else if (plugin.dispatch(effEditGetRect, 0, 0, &r) != 1 || !r || !sameSize(*r, kTestSkinSize))
            failure = "the rectangle after the open is not the skin's size";
        plugin.dispatch(effEditClose);
        d.destroyWindow(host);
    }
    stop = true;
    b.join();
    std::printf("B read %ld rectangles, %ld of them no whole size\n", reads.load(), mixed.load());
    std::fflush(stdout);
    if (failure) return childFails(failure);
    return mixed == 0 ? 0 : childFails("B read a rectangle that is no whole size");
}

class RectangleWhilePanelOpens : public TwoThreadPanelCalls, public testing::WithParamInterface<const char*> {};

TEST_P(RectangleWhilePanelOpens, EveryRectangleReadIsOneWholeSize) {
    const std::string file = GetParam();
    runOnPrivateServer(
        [&](const std::string& display) { return runRectangleWhileOpening(panelOf(file), display); });
}

INSTANTIATE_TEST_SUITE_P(Panel, RectangleWhilePanelOpens, testing::ValuesIn(kFiles),
                         [](const testing::TestParamInfo<const char*>& info) { return fileName(info.param); });

}  // namespace
