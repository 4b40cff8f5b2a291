// A host that calls the test plug-in from a second thread while its first
// is inside an idle of the editor: it closes the instance the moment the
// idle is inside an automation or begin-of-edit callback (for ten seconds
// of rounds), closes and opens the editor over and over while the idle
// handles a drag (ten seconds), and closes the editor, opens it in a new
// window or closes the instance while the editor's menu is open, hides the
// window holding the editor while the menu is open, and closes and opens
// the editor every 20 ms while the idles go on (ten seconds). Each case
// runs in a child process on an X server of its own, under an alarm: a
// crash, a sanitizer's report or a call that never returns fails it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "EmbeddingHost.h"
#include "PrivateXServer.h"
#include "TwoThreadHost.h"

namespace {

using namespace x11test;

constexpr std::chrono::seconds kRunFor{10};

TwoThreadTarget testPlugin() {
    TwoThreadTarget target;
    target.pluginPath = TARVON_TEST_EDITOR_PLUGIN;
    target.knobX = testeditor::kKnobX;
    target.knobY = testeditor::kKnobY;
    target.menuX = testeditor::kMenuX;
    target.menuY = testeditor::kMenuY;
    target.draws = [](TestDisplay& d, PluginInstance& plugin, Window editor) {
        return drawsThePanel(d, plugin, editor);
    };
    return target;
}

// Runs a case in a child process on a server of its own.
void runOnPrivateServer(const std::function<int(const std::string& display)>& run) {
    expectChildPassesOnPrivateServer({"640x480x24"}, [&](const PrivateXServer& server) {
        alarm(90);
        setenv("DISPLAY", server.name().c_str(), 1);
        return run(server.name());
    });
}

class CloseInsideCallback : public testing::TestWithParam<During> {};

TEST_P(CloseInsideCallback, TheInstanceClosesOnTheIdlesThread) {
    const During during = GetParam();
    runOnPrivateServer([&](const std::string& display) {
        return runCloseInsideCallback(testPlugin(), during, display, kRunFor);
    });
}

INSTANTIATE_TEST_SUITE_P(TwoThreadHostCalls, CloseInsideCallback,
                         testing::Values(During::Automate, During::BeginEdit),
                         [](const testing::TestParamInfo<During>& info) { return std::string(nameOf(info.param)); });

TEST(TwoThreadHostCalls, ReopenOverAndOverWhileTheIdleDrags) {
    runOnPrivateServer(
        [](const std::string& display) { return runReopenWhileDragging(testPlugin(), display, kRunFor); });
}

TEST(TwoThreadHostCalls, ReopenStormWhileTheHostIdles) {
    runOnPrivateServer(
        [](const std::string& display) { return runReopenStormWhileIdling(testPlugin(), display, kRunFor); });
}

class CallWhileMenuIsOpen : public testing::TestWithParam<FromB> {};

TEST_P(CallWhileMenuIsOpen, TheMenuEndsAndTheCallIsCarriedOut) {
    const FromB call = GetParam();
    runOnPrivateServer(
        [&](const std::string& display) { return runCallWhileMenuIsOpen(testPlugin(), call, display); });
}

INSTANTIATE_TEST_SUITE_P(TwoThreadHostCalls, CallWhileMenuIsOpen,
                         testing::Values(FromB::CloseEditor, FromB::OpenInNewWindow, FromB::CloseInstance),
                         [](const testing::TestParamInfo<FromB>& info) { return std::string(nameOf(info.param)); });

class HideWhileMenuIsOpen : public testing::TestWithParam<Hide> {};

TEST_P(HideWhileMenuIsOpen, TheMenuEndsAndTheEditorDrawsWhenShownAgain) {
    const Hide hide = GetParam();
    runOnPrivateServer(
        [&](const std::string& display) { return runHideWhileMenuIsOpen(testPlugin(), hide, display); });
}

INSTANTIATE_TEST_SUITE_P(TwoThreadHostCalls, HideWhileMenuIsOpen,
                         testing::Values(Hide::UnmapHolder, Hide::UnmapHoldersParent, Hide::DestroyHolder),
                         [](const testing::TestParamInfo<Hide>& info) { return std::string(nameOf(info.param)); });

}  // namespace
