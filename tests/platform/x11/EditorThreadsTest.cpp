// Two threads of a host with editors at once, as hosts with a window thread
// per plug-in have: one opens editors in windows of its own, idles and
// closes them; the other asks for editors in window ids that are no windows
// (a destroyed window's id, a pixmap), which are refused. Meanwhile the
// host's main thread makes requests of its own that fail, on its own
// connection, with an error handler of its own. A failed request on one
// editor's connection is that connection's own: the other editor's requests
// go on, the host's handler hears of every failed request of the host's and
// of none of the editors', and nothing ends the process. The case runs in a
// child process on an X server of the test's own, so that an exit or a crash
// fails the test.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "EmbeddingHost.h"
#include "HostXHandlers.h"
#include "PrivateXServer.h"

#include <unistd.h>

namespace {

using namespace x11test;

constexpr auto kRunFor = std::chrono::seconds(2);


int runThreads(const std::string& display) {
    alarm(120);
    setenv("DISPLAY", display.c_str(), 1);
    XSetErrorHandler(&hostErrorHandler);   // as a host does at start
    TestDisplay host(display.c_str());
    if (!host.get()) return childFails("no display");
    setHostDisplay(host.get());
    PluginInstance drawing, refusing;
    if (!drawing.loaded() || !refusing.loaded()) return childFails("the test plug-in did not load");
    std::atomic<bool> stop{false};
    std::atomic<int> opened{0}, refused{0}, wrong{0};

    std::thread opener([&] {
        TestDisplay host(display.c_str());
        if (!host.get()) {
            ++wrong;
            return;
        }
        while (!stop) {
            const Window window = host.makeHostWindow(10, 10, 340, 200);
            if (drawing.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window)) == 1) {
                for (int i = 0; i < 5; ++i) {
                    drawing.setParameter(0, static_cast<float>(i) / 5);   // something to draw
                    drawing.dispatch(effEditIdle);
                }
                ++opened;
            } else {
                ++wrong;
            }
            drawing.dispatch(effEditClose);
            host.destroyWindow(window);
        }
    });
    std::thread asker([&] {
        TestDisplay host(display.c_str());
        if (!host.get()) {
            ++wrong;
            return;
        }
        Display* dpy = host.get();
        const Window destroyed = host.makeHostWindow(400, 10, 10, 10);
        host.destroyWindow(destroyed);
        const Pixmap pixmap = XCreatePixmap(dpy, DefaultRootWindow(dpy), 8, 8,
                                            static_cast<unsigned>(DefaultDepth(dpy, DefaultScreen(dpy))));
        host.sync();
        for (unsigned long i = 0; !stop; ++i) {
            const unsigned long notAWindow = i % 2 ? pixmap : destroyed;
            if (refusing.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(notAWindow)) == 0)
                ++refused;
            else
                ++wrong;
            refusing.dispatch(effEditClose);
        }
        XFreePixmap(dpy, pixmap);
    });
    // The host's own requests that fail.
    int failedRequests = 0;
    const auto end = std::chrono::steady_clock::now() + kRunFor;
    while (std::chrono::steady_clock::now() < end) {
        failAHostRequest(host.get());
        ++failedRequests;
    }
    stop = true;
    opener.join();
    asker.join();
    if (wrong > 0) return childFails("an editor opened where it should not, or not where it should");
    if (opened == 0 || refused == 0) return childFails("a thread did not get to work");
    if (hostErrorCalls.foreign > 0) return childFails("an editor's failed request reached the host's error handler");
    if (hostErrorCalls.own != failedRequests) {
        std::fprintf(stderr, "the host's error handler heard of %d of its %d failed requests\n",
                     hostErrorCalls.own.load(), failedRequests);
        return 1;
    }
    return 0;
}

TEST(EditorThreads, OneOpensEditorsWhileAnotherGivesIdsThatAreNoWindows) {
    expectChildPassesOnPrivateServer({"640x480x24"},
                                     [](const PrivateXServer& server) { return runThreads(server.name()); });
}

}  // namespace
