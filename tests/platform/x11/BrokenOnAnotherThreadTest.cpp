// A host that calls the editor on more than one thread (keys on one, idle
// and close on another) meets the editor's broken connection on one thread
// and closes the editor, and opens it again, on another: the close must
// neither wait for ever nor leave anything of the connection behind, and
// nothing of the break may reach the host's handlers. The break is met by a key (the test editor pumps its window on a
// key, as an editor does during a long operation, and leaves the break for
// its idle to close) or by an idle, which closes the editor there and then.
// The thread that met the break lives on while the other one works. Each
// case runs in a child process on an X server of the test's own, under an
// alarm: a call that never returns fails it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

#include "EmbeddingHost.h"
#include "HostXHandlers.h"
#include "PrivateXServer.h"

#include <unistd.h>

namespace {

using namespace x11test;

enum class MetBy { AKey, AnIdle };
enum class Then { Close, IdleThenClose };   // on the other thread

struct Case {
    const char* name;
    MetBy metBy;
    Then then;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

int runCase(const Case& c, const std::string& display) {
    alarm(60);
    setenv("DISPLAY", display.c_str(), 1);
    XSetIOErrorHandler(&hostIOErrorHandler);
    TestDisplay host(display.c_str()), killer(display.c_str());
    if (!host.get() || !killer.get()) return childFails("no display");
    setHostDisplay(host.get());
    PluginInstance plugin;
    if (!plugin.loaded()) return childFails("the test plug-in did not load");
    Window window = 0;
    const Window editor = openEditor(host, plugin, window);
    if (!editor) return childFails("the editor did not open");

    XKillClient(killer.get(), editor);
    killer.sync();
    if (c.metBy == MetBy::AKey)
        plugin.dispatch(effEditKeyDown, 'a');
    else
        plugin.dispatch(effEditIdle);

    std::atomic<bool> reopened{false};
    std::thread other([&] {
        if (c.then == Then::IdleThenClose) plugin.dispatch(effEditIdle);
        plugin.dispatch(effEditClose);
        Window again = 0;
        const Window editorAgain = openEditor(host, plugin, again, 40, 40);
        reopened = editorAgain && drawsThePanel(host, plugin, editorAgain);
        plugin.dispatch(effEditClose);
    });
    other.join();
    if (!reopened) return childFails("the editor opened again on the other thread draws no panel");
    if (hostIOErrorCalls.foreign > 0) return childFails("the editor's broken connection reached the host's handler");

    // The host's own connection breaks: its handler hears of it.
    breakHostConnection(host.get(), killer.get(), window);
    if (hostIOErrorCalls.own != 1) return childFails("the host's broken connection did not reach its handler once");
    return 0;
}

class BrokenOnAnotherThreadTest : public testing::TestWithParam<Case> {};

TEST_P(BrokenOnAnotherThreadTest, TheOtherThreadClosesAndOpensTheEditor) {
    const Case& c = GetParam();
    expectChildPassesOnPrivateServer({"640x480x24"},
                                     [&](const PrivateXServer& server) { return runCase(c, server.name()); });
}

const Case kCases[] = {
    {"AKeyMeetsItThenTheOtherCloses", MetBy::AKey, Then::Close},
    {"AKeyMeetsItThenTheOtherIdlesAndCloses", MetBy::AKey, Then::IdleThenClose},
    {"AnIdleMeetsItAndClosesThenTheOtherCloses", MetBy::AnIdle, Then::Close},
};

INSTANTIATE_TEST_SUITE_P(HostThreads, BrokenOnAnotherThreadTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
