// Two plug-in files in one host, each with its own copy of the editor's X
// code and its editors' connections. Whatever the order in which their
// editors open and close and the files are unloaded, a failed request and a
// broken connection of the host's own still reach the host's handlers, and
// the editors' own troubles never do.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "EmbeddingHost.h"
#include "HostXHandlers.h"

#include <unistd.h>

namespace {

using namespace x11test;

// BreakFirst: the server drops the first editor's connection, which that
// editor's handler must keep from the host's.
enum class Step { OpenFirst, OpenSecond, CloseFirst, CloseSecond, BreakFirst, UnloadFirst };

struct Case {
    const char* name;
    std::vector<Step> steps;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The child's exit codes.
constexpr int kHostHandlerCalled = 0;
constexpr int kHostHandlerMissed = 2;
constexpr int kNoDisplay = 3;
constexpr int kPluginFailed = 4;
constexpr int kEditorReachedHost = 5;
constexpr int kHostErrorHandlerMissed = 6;

// How the case ends, once its steps are done.
enum class Ending {
    // The server drops the host's connection.
    HostConnectionKilled,
    // The host (with an X error handler of its own) makes a request that
    // fails; then its connection is killed, and with it the window of the
    // second file's editor, which idles on.
    FailedRequestThenKilledWhileTheSecondIdles,
};

// Runs the case in this (child) process and returns its exit code.
int runCase(const Case& c, Ending ending) {
    alarm(60);   // handlers that call each other for ever end the child too
    XSetIOErrorHandler(&hostIOErrorHandler);   // as a host does at start
    if (ending == Ending::FailedRequestThenKilledWhileTheSecondIdles) XSetErrorHandler(&hostErrorHandler);
    TestDisplay host, killer;
    if (!host.get() || !killer.get()) return kNoDisplay;
    setHostDisplay(host.get());

    std::unique_ptr<PluginInstance> plugins[2] = {std::make_unique<PluginInstance>(TARVON_TEST_EDITOR_PLUGIN),
                                                  std::make_unique<PluginInstance>(TARVON_TEST_EDITOR_PLUGIN2)};
    Window windows[2] = {};
    for (const auto& p : plugins)
        if (!p->loaded()) return kPluginFailed;
    auto openEditor = [&](int i) {
        windows[i] = host.makeHostWindow(10 + 350 * i, 10, 340, 200);
        return plugins[i]->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(windows[i])) == 1;
    };
    auto closeEditor = [&](int i) {
        plugins[i]->dispatch(effEditClose);
        host.destroyWindow(windows[i]);
    };
    for (Step step : c.steps) {
        switch (step) {
            case Step::OpenFirst:
                if (!openEditor(0)) return kPluginFailed;
                break;
            case Step::OpenSecond:
                if (!openEditor(1)) return kPluginFailed;
                break;
            case Step::CloseFirst: closeEditor(0); break;
            case Step::CloseSecond: closeEditor(1); break;
            case Step::BreakFirst: {
                const std::vector<Window> editor = host.children(windows[0]);
                if (editor.size() != 1) return kPluginFailed;
                XKillClient(killer.get(), editor[0]);
                killer.sync();
                plugins[0]->dispatch(effEditIdle);   // meets the broken connection, closes the editor
                break;
            }
            case Step::UnloadFirst: plugins[0].reset(); break;
        }
    }

    if (ending == Ending::FailedRequestThenKilledWhileTheSecondIdles) {
        failAHostRequest(host.get());
        if (hostErrorCalls.own != 1) {
            std::fprintf(stderr, "the host's error handler was not called for its failed request\n");
            return kHostErrorHandlerMissed;
        }
        if (!openEditor(1)) return kPluginFailed;
        XKillClient(killer.get(), windows[1]);
        killer.sync();
        idleFor(*plugins[1], 40);   // on a window the server has destroyed
        XSync(host.get(), False);
        plugins[1]->dispatch(effEditClose);
        if (hostErrorCalls.foreign > 0) {
            std::fprintf(stderr, "an editor's failed request reached the host's error handler\n");
            return kEditorReachedHost;
        }
    } else {
        // The server drops the host's connection; the next request on it
        // meets the broken connection.
        breakHostConnection(host.get(), killer.get(), host.makeHostWindow(0, 0, 10, 10));
    }
    if (hostIOErrorCalls.foreign > 0) {
        std::fprintf(stderr, "an editor's broken connection reached the host's I/O error handler\n");
        return kEditorReachedHost;
    }
    if (hostIOErrorCalls.own == 0) {
        std::fprintf(stderr, "the host's I/O error handler was not called for its display\n");
        return kHostHandlerMissed;
    }
    return kHostHandlerCalled;
}

class XErrorHandlerTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        TestDisplay probe;
        if (!probe.get()) GTEST_SKIP() << "no X display";
        lock = std::make_unique<PointerLock>();   // the host's windows would lie under other tests' pointer
    }
    void TearDown() override { lock.reset(); }

    std::unique_ptr<PointerLock> lock;
};

// A fault in the handler would end the host: each case runs in a child
// process, whose death by a signal fails the test.
TEST_P(XErrorHandlerTest, TheHostsHandlerIsCalledForItsBrokenConnection) {
    const Case& c = GetParam();
    EXPECT_EXIT(_exit(runCase(c, Ending::HostConnectionKilled)), testing::ExitedWithCode(kHostHandlerCalled), "");
}

TEST_P(XErrorHandlerTest, TheHostsHandlersServeItsDisplayWhileTheOtherFilesEditorIdles) {
    const Case& c = GetParam();
    EXPECT_EXIT(_exit(runCase(c, Ending::FailedRequestThenKilledWhileTheSecondIdles)),
                testing::ExitedWithCode(kHostHandlerCalled), "");
}

const Case kCases[] = {
    {"ClosedInTheOrderOpened",
     {Step::OpenFirst, Step::OpenSecond, Step::CloseFirst, Step::CloseSecond, Step::UnloadFirst}},
    {"ClosedInTheOtherOrder",
     {Step::OpenFirst, Step::OpenSecond, Step::CloseSecond, Step::CloseFirst, Step::UnloadFirst}},
    // The first file's handler is left installed by the second; the first
    // opens and closes again on top of it.
    {"FirstOpenedAgainAfterBothClosed",
     {Step::OpenFirst, Step::OpenSecond, Step::CloseFirst, Step::CloseSecond, Step::OpenFirst, Step::BreakFirst,
      Step::CloseFirst, Step::UnloadFirst}},
    // The second opens above the first's left-over handler, then the first
    // opens again.
    {"BothOpenedAgainAfterBothClosed",
     {Step::OpenFirst, Step::OpenSecond, Step::CloseFirst, Step::CloseSecond, Step::OpenSecond, Step::OpenFirst,
      Step::BreakFirst, Step::CloseFirst, Step::CloseSecond, Step::UnloadFirst}},
};

INSTANTIATE_TEST_SUITE_P(Orders, XErrorHandlerTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A host's error handler set before the plug-in loads hears of the host's
// own failed requests, with an editor open and after it closed, and never
// of an editor's: neither of a window id the host gives that is no window,
// nor of requests on an editor's window the host has destroyed. Once the
// editor is closed the host's handler is the installed one again.
int runHostErrorHandlerCase() {
    alarm(60);
    XSetErrorHandler(&hostErrorHandler);
    TestDisplay host;
    if (!host.get()) return kNoDisplay;
    setHostDisplay(host.get());
    PluginInstance plugin, another;
    if (!plugin.loaded() || !another.loaded()) return kPluginFailed;
    const Window window = host.makeHostWindow(10, 10, 340, 200);
    if (plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window)) != 1) return kPluginFailed;
    if (!waitForEditorWindow(host, plugin, window)) return kPluginFailed;

    failAHostRequest(host.get());
    const Window noWindow = host.makeHostWindow(0, 0, 10, 10);
    host.destroyWindow(noWindow);
    if (another.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(noWindow)) != 0) return kPluginFailed;
    host.destroyWindow(window);
    idleFor(plugin, 100);
    plugin.dispatch(effEditClose);
    failAHostRequest(host.get());

    if (hostErrorCalls.foreign > 0) {
        std::fprintf(stderr, "an editor's failed request reached the host's error handler\n");
        return kEditorReachedHost;
    }
    if (hostErrorCalls.own != 2) {
        std::fprintf(stderr, "the host's error handler was called %d times for its 2 failed requests\n",
                     hostErrorCalls.own.load());
        return kHostErrorHandlerMissed;
    }
    if (XSetErrorHandler(nullptr) != &hostErrorHandler) {
        std::fprintf(stderr, "the host's error handler is not the installed one after the editor closed\n");
        return kHostErrorHandlerMissed;
    }
    return kHostHandlerCalled;
}

TEST(HostErrorHandler, HearsOfTheHostsOwnFailedRequestsOnly) {
    if (!TestDisplay().get()) GTEST_SKIP() << "no X display";
    PointerLock lock;   // the host's windows would lie under other tests' pointer
    EXPECT_EXIT(_exit(runHostErrorHandlerCase()), testing::ExitedWithCode(kHostHandlerCalled), "");
}

}  // namespace
