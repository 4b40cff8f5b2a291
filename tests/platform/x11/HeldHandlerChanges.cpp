/*
 * Stands in for Xlib's XSetErrorHandler and XSetIOErrorHandler. Each one finds Xlib's own function
 * with dlsym(RTLD_NEXT), calls it, and then waits while a hold is on. The wait happens on any
 * thread but the partner's and lasts until the progress counter moves. holdHandlerChanges and
 * releaseHandlerChanges only publish the atomics that holdAfterChange reads.
 */
#include "HeldHandlerChanges.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include "EmbeddingHost.h"

namespace x11test {

namespace {

// Null while no hold is on.
std::atomic<const std::atomic<int>*> heldOn{nullptr};
std::atomic<std::thread::id> partnerThread{};

void holdAfterChange() {
    const std::atomic<int>* progress = heldOn.load();
    // The partner's own changes never wait, or it could not make the progress they wait for.
    if (!progress || std::this_thread::get_id() == partnerThread.load()) return;
    const int before = progress->load();
    // Waits for a change from the value read after the handler was set; on timeout it returns with
    // the new handler still in place.
    pumpUntil([&] { return progress->load() != before; }, [] {}, 1000);
}

template <typename Setter>
Setter xlibs(const char* name) {
    return reinterpret_cast<Setter>(dlsym(RTLD_NEXT, name));
}

}  // namespace

void holdHandlerChanges(const std::atomic<int>& progress, std::thread::id partner) {
    partnerThread = partner;
    // The partner is stored before the counter is published, so a thread that sees the hold also
    // sees its partner.
    heldOn = &progress;
}

void releaseHandlerChanges() { heldOn = nullptr; }

}  // namespace x11test

extern "C" XErrorHandler XSetErrorHandler(XErrorHandler handler) {
    // Looked up once, on the first call; RTLD_NEXT finds the next definition after this program's,
    // Xlib's.
    static const auto set = x11test::xlibs<XErrorHandler (*)(XErrorHandler)>("XSetErrorHandler");
    const XErrorHandler before = set(handler);
    x11test::holdAfterChange();
    return before;
}

extern "C" XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler) {
    static const auto set = x11test::xlibs<XIOErrorHandler (*)(XIOErrorHandler)>("XSetIOErrorHandler");
    const XIOErrorHandler before = set(handler);
    x11test::holdAfterChange();
    return before;
}
