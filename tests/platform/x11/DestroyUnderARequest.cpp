#include "DestroyUnderARequest.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "EmbeddingHost.h"

namespace x11test {

namespace {

// Whether thread `tid` of this process waits in poll(), as Xlib does for
// the server's answer.
bool waitsInPoll(pid_t tid) {
    std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    return file >> number && (number == SYS_poll || number == SYS_ppoll);
}

}  // namespace

bool destroyUnderAWaitingRequest(const std::string& display, Window window, const std::function<void()>& idle) {
    const auto idler = static_cast<pid_t>(syscall(SYS_gettid));
    std::atomic<bool> grabbed{false}, idled{false}, waited{false};
    std::thread grabber([&] {
        TestDisplay d(display.c_str());
        if (d.get()) {
            XGrabServer(d.get());
            d.sync();
        }
        grabbed = true;
        if (!d.get()) return;
        // While the grab holds, an idle that has returned never waited for the server.
        waited = pumpUntil([&] { return idled || waitsInPoll(idler); }, [] {}, 10000) && !idled;
        XDestroyWindow(d.get(), window);
        d.sync();
        XUngrabServer(d.get());
        d.sync();
    });
    pumpUntil([&] { return grabbed.load(); }, [] {}, 10000);
    idle();
    idled = true;
    grabber.join();
    return waited;
}

}  // namespace x11test
