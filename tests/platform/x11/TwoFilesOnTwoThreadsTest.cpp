// Two plug-in files in one host, their editors on two threads of the host,
// as hosts with a window thread per plug-in have. The first file's editor
// opens first, then the second's. The first thread closes and opens its
// editor again and again; the second keeps its editor open and idling and asks for another
// in a destroyed window's id, a request that fails on that editor's own
// connection. The host sets no handler of its own: Xlib's default one ends
// the process. Every change of the process-wide handlers made on the first
// thread is held open until the second thread has failed once more, so a
// moment in which an editor's failure reached Xlib's default handler would
// be met every time.
//
// A trap of the host's begins while the first editor's idle waits for the
// server and ends on its own thread while the second file's editor waits;
// the second editor's connection then breaks. The host's handlers hear
// nothing of it.
//
// Each case runs in a child process on an X server of the test's own, so
// that an exit fails the test.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "EmbeddingHost.h"
#include "HeldHandlerChanges.h"
#include "HostXHandlers.h"
#include "PrivateXServer.h"
#include "UnderAWaitingRequest.h"

#include <unistd.h>

namespace {

using namespace x11test;

constexpr int kReopenings = 20;

int runTwoFiles(const std::string& display) {
    alarm(120);
    setenv("DISPLAY", display.c_str(), 1);
    PluginInstance first(TARVON_TEST_EDITOR_PLUGIN), second(TARVON_TEST_EDITOR_PLUGIN2),
        refused(TARVON_TEST_EDITOR_PLUGIN2);
    if (!first.loaded() || !second.loaded() || !refused.loaded()) return childFails("a plug-in file did not load");
    std::atomic<bool> firstOpen{false}, secondOpen{false}, stop{false};
    std::atomic<int> failures{0}, wrong{0};

    std::thread secondThread([&] {
        TestDisplay host(display.c_str());
        pumpUntil([&] { return firstOpen.load(); }, [] {}, 10000);
        const Window window = host.makeHostWindow(360, 10, 340, 200);
        if (!host.get() || second.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window)) != 1) ++wrong;
        const Window destroyed = host.makeHostWindow(10, 300, 10, 10);
        host.destroyWindow(destroyed);
        secondOpen = true;
        while (!stop) {
            second.setParameter(0, static_cast<float>(failures % 10) / 10);   // something to draw
            second.dispatch(effEditIdle);
            if (refused.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(destroyed)) != 0) ++wrong;
            refused.dispatch(effEditClose);
            ++failures;
        }
        second.dispatch(effEditClose);
    });

    std::thread firstThread([&] {
        TestDisplay host(display.c_str());
        Window window = host.makeHostWindow(10, 10, 340, 200);
        if (!host.get() || first.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window)) != 1) ++wrong;
        firstOpen = true;
        pumpUntil([&] { return secondOpen.load(); }, [] {}, 10000);
        holdHandlerChanges(failures, secondThread.get_id());
        for (int i = 0; i < kReopenings && wrong == 0; ++i) {
            first.dispatch(effEditClose);
            host.destroyWindow(window);
            window = host.makeHostWindow(10, 10, 340, 200);
            if (first.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window)) != 1) ++wrong;
            for (int j = 0; j < 3; ++j) first.dispatch(effEditIdle);
        }
        releaseHandlerChanges();
        first.dispatch(effEditClose);
        stop = true;
    });
    firstThread.join();
    secondThread.join();
    if (wrong > 0) return childFails("an editor opened where it should not, or not where it should");
    return 0;
}

TEST(TwoFilesOnTwoThreads, NeitherFilesEditorLetsTheOthersErrorsThrough) {
    expectChildPassesOnPrivateServer({"640x480x24"},
                                     [](const PrivateXServer& server) { return runTwoFiles(server.name()); });
}

int runTrapEndedWhileTheOtherWaits(const std::string& display) {
    alarm(60);
    setenv("DISPLAY", display.c_str(), 1);
    XSetIOErrorHandler(&hostIOErrorHandler);
    TestDisplay host(display.c_str());
    if (!host.get()) return childFails("no display");
    setHostDisplay(host.get());
    PluginInstance first(TARVON_TEST_EDITOR_PLUGIN), second(TARVON_TEST_EDITOR_PLUGIN2);
    if (!first.loaded() || !second.loaded()) return childFails("a plug-in file did not load");
    Window firstHost = 0, secondHost = 0;
    if (!openEditor(host, first, firstHost)) return childFails("the first file's editor did not open");

    std::unique_ptr<ScopedIOErrorTrap> trap;
    if (!underAWaitingRequest(display, [&] { first.dispatch(effEditIdle); },
                              [&](Display*) { trap = std::make_unique<ScopedIOErrorTrap>(); }))
        return childFails("the first editor's idle never waited for the server");
    const Window secondEditor = openEditor(host, second, secondHost, 360);
    if (!secondEditor) return childFails("the second file's editor did not open");
    if (!underAWaitingRequest(display, [&] { second.dispatch(effEditIdle); },
                              [&](Display* grabber) {
                                  trap.reset();
                                  XKillClient(grabber, secondEditor);
                              }))
        return childFails("the second editor's idle never waited for the server");

    second.dispatch(effEditClose);
    const Window again = openEditor(host, second, secondHost, 360, 220);
    if (!again || !drawsThePanel(host, second, again)) return childFails("the second editor did not open again");
    second.dispatch(effEditClose);
    first.dispatch(effEditClose);
    if (hostIOErrorCalls.foreign > 0 || trapIOErrorCalls.foreign > 0)
        return childFails("the second editor's broken connection reached a handler of the host's");
    return 0;
}

TEST(TwoFilesOnTwoThreads, NoHandlerOfTheHostsHearsTheOtherFilesBrokenConnection) {
    expectChildPassesOnPrivateServer(
        {"640x480x24"}, [](const PrivateXServer& server) { return runTrapEndedWhileTheOtherWaits(server.name()); });
}

}  // namespace
