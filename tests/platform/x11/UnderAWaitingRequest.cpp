/*
 * Runs an idle on this thread while a second connection grabs the server, waits until this thread
 * blocks in poll() or the idle returns, runs a callback under the grab, then releases it. The
 * idle's result comes from whether it blocked before returning.
 */
#include "UnderAWaitingRequest.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "EmbeddingHost.h"

namespace x11test {

// Architectures without the old poll call (aarch64) have glibc's poll()
// make ppoll.
bool waitsInPoll(pid_t tid) {
    // The file's first field is the number of the system call the thread is blocked in; a running
    // thread yields none, so false.
    std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    if (!(file >> number)) return false;
#ifdef SYS_poll
    if (number == SYS_poll) return true;
#endif
    return number == SYS_ppoll;
}

bool underAWaitingRequest(const std::string& display, const std::function<void()>& idle,
                          const std::function<void(Display* grabber)>& meanwhile) {
    const auto idler = static_cast<pid_t>(syscall(SYS_gettid));
    std::atomic<bool> grabbed{false}, idled{false}, waited{false};
    std::thread grabber([&] {
        TestDisplay d(display.c_str());
        if (d.get()) {
            XGrabServer(d.get());
            d.sync();
        }
        // Set even without a connection, so the wait below ends and the idle still runs.
        grabbed = true;
        if (!d.get()) return;
        // While the grab holds, an idle that has returned never waited for the server.
        waited = pumpUntil([&] { return idled || waitsInPoll(idler); }, [] {}, 10000) && !idled;
        meanwhile(d.get());
        d.sync();
        XUngrabServer(d.get());
        d.sync();
    });
    // The idle starts only once the grab holds, so its requests cannot be answered first.
    pumpUntil([&] { return grabbed.load(); }, [] {}, 10000);
    idle();
    idled = true;
    grabber.join();
    return waited;
}

bool destroyUnderAWaitingRequest(const std::string& display, Window window, const std::function<void()>& idle) {
    return underAWaitingRequest(display, idle, [window](Display* grabber) { XDestroyWindow(grabber, window); });
}

}  // namespace x11test
