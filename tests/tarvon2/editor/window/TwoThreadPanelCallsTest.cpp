// A host that calls the instrument's files from a second thread while its
// first is inside an idle of the panel: it closes the instance the moment
// the idle is inside an automation or begin-of-edit callback of a drag of
// the cutoff knob (ten seconds of rounds), closes and opens the panel over
// and over while the idle handles a drag (ten seconds), and closes the
// panel, opens it in a new window or closes the instance while the patch
// menu is open. Both plug-in files with the panel run every case, each in a
// child process on an X server of its own, under an alarm: a crash, a
// sanitizer's report or a call that never returns fails it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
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

}  // namespace
