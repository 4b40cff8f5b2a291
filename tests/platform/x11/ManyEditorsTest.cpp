// More editors open at once in one process than a fixed table of them
// would hold: every one opens, the last one draws, and all close. The case
// runs in a child process on an X server of the test's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EmbeddingHost.h"
#include "PrivateXServer.h"

#include <unistd.h>

namespace {

using namespace x11test;

constexpr int kEditors = 80;

int runMany(const std::string& display) {
    alarm(120);
    setenv("DISPLAY", display.c_str(), 1);
    TestDisplay host(display.c_str());
    if (!host.get()) return childFails("no display");
    std::vector<std::unique_ptr<PluginInstance>> plugins;
    std::vector<Window> windows;
    for (int i = 0; i < kEditors; ++i) {
        plugins.push_back(std::make_unique<PluginInstance>());
        windows.push_back(host.makeHostWindow(4 * i, 2 * i, 340, 200));
        if (!plugins.back()->loaded()) return childFails("the test plug-in did not load");
        if (plugins.back()->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(windows.back())) != 1) {
            std::fprintf(stderr, "editor %d of %d did not open\n", i + 1, kEditors);
            return 1;
        }
    }
    const Window last = waitForEditorWindow(host, *plugins.back(), windows.back());
    if (!last || !drawsThePanel(host, *plugins.back(), last)) return childFails("the last editor draws no panel");
    for (auto& plugin : plugins) plugin->dispatch(effEditClose);
    return 0;
}

TEST(ManyEditors, AllOpenAtOnce) {
    expectChildPassesOnPrivateServer({"640x480x24"},
                                     [](const PrivateXServer& server) { return runMany(server.name()); });
}

}  // namespace
