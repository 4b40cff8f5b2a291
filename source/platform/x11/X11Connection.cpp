#include "platform/x11/X11Connection.h"

#include <X11/Xlib.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

int onIOError(Display* d);
int onXError(Display* d, XErrorEvent* e);

// One of our process-wide Xlib handlers in the process's chain of handlers:
// the first connection puts it in, the last takes it back out while it is
// still the one installed.
template <typename Handler>
struct ChainLink {
    Handler own;
    Handler (*install)(Handler);
    Handler previous = nullptr;   // what handled other displays before ours came in
    // `own` is in the chain: installed, or under a handler that was set
    // after it and hands other displays down to it.
    bool inChain = false;

    void join() {
        // Still in the chain (left under another file's handler when our
        // last connection closed): every handler above hands other displays
        // down to ours, so it serves again where it is. Installing it a
        // second time on top would make the chain turn back on itself.
        if (inChain) return;
        const Handler current = install(own);
        // Our own handler comes back when someone put it back after we left:
        // what it handed other displays to then still holds.
        if (current != own) previous = current;
        inChain = true;
    }

    // Xlib offers no exchange that compares first: a handler another thread
    // installs between the two calls below (another plug-in file's) is
    // replaced by the one it was set over.
    void leave() {
        const Handler current = install(previous);
        if (current == own)
            inChain = false;
        else
            install(current);   // set over ours by someone else: theirs stays, ours goes on handing down
    }
};

// The connections of every open editor in the process. Editors of several
// hosts' threads may open and close at once.
constexpr int kMaxConnections = 64;

struct Registry {
    struct Entry {
        Display* display;
        X11Connection* connection;
        // The thread closing the display, which frees it: from then on its
        // address may come back from another thread's XOpenDisplay, and only
        // the close's own errors, on the closing thread, are this entry's.
        std::thread::id closingOn;
    };
    std::mutex lock;
    Entry entries[kMaxConnections] = {};   // in the order enrolled
    int count = 0;
    ChainLink<XIOErrorHandler> brokenConnections{&onIOError, &XSetIOErrorHandler};
    ChainLink<XErrorHandler> protocolErrors{&onXError, &XSetErrorHandler};

    // The newest connection on d: a closed display's address may come back
    // from the next XOpenDisplay before the closed one is withdrawn.
    X11Connection* connectionOf(Display* d) const {
        const std::thread::id self = std::this_thread::get_id();
        for (int i = count; i-- > 0;) {
            const Entry& e = entries[i];
            if (e.display == d && (e.closingOn == std::thread::id() || e.closingOn == self)) return e.connection;
        }
        return nullptr;
    }

    Entry* entryOf(const X11Connection* connection) {
        Entry* end = entries + count;
        Entry* at = std::find_if(entries, end, [&](const Entry& e) { return e.connection == connection; });
        return at == end ? nullptr : at;
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

int onIOError(Display* d) {
    Registry& r = registry();
    XIOErrorHandler previous = nullptr;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        if (r.connectionOf(d)) {
            std::fprintf(stderr, "tarvon: the editor's connection to the X server is broken; the editor closes\n");
            return 0;   // the connection's exit handler notes it, and Xlib returns to the caller
        }
        previous = r.brokenConnections.previous;
    }
    return previous ? previous(d) : 0;
}

int onXError(Display* d, XErrorEvent* e) {
    Registry& r = registry();
    XErrorHandler previous = nullptr;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        if (X11Connection* connection = r.connectionOf(d)) {
            connection->noteError(e->error_code, e->resourceid);
            return 0;
        }
        previous = r.protocolErrors.previous;
    }
    return previous ? previous(d, e) : 0;
}

// Once our handlers have been in the chain, Xlib or another handler may
// call them at any later time, also after this file's editors have all
// closed (another plug-in file that chained to them puts them back when its
// own editors close). So the file this code is linked into stays loaded for
// the life of the process, even when the host unloads it. The reference is
// never closed; in the main program there is no file to keep and nothing
// happens.
bool keepThisFileLoaded() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&onIOError), &info) || !info.dli_fname) return false;
    return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

// Adds the connection; the first one puts the process-wide handlers in the chain.
bool enrol(Display* d, X11Connection* connection) {
    // Outside the lock: the loader's lock is never taken under ours.
    static const bool kept = keepThisFileLoaded();
    (void)kept;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.count == kMaxConnections) return false;
    if (r.count == 0) {
        r.brokenConnections.join();
        r.protocolErrors.join();
    }
    r.entries[r.count++] = {d, connection, std::thread::id()};
    return true;
}

void markClosing(X11Connection* connection) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (Registry::Entry* e = r.entryOf(connection)) e->closingOn = std::this_thread::get_id();
}

// Removes the connection; the last one gives the handlers back.
void withdraw(X11Connection* connection) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    Registry::Entry* at = r.entryOf(connection);
    if (!at) return;
    std::copy(at + 1, r.entries + r.count, at);   // the order of enrolment stays
    if (--r.count > 0) return;
    r.protocolErrors.leave();
    r.brokenConnections.leave();
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::open() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return nullptr;
    std::unique_ptr<X11Connection> connection(new X11Connection(d));
    if (!enrol(d, connection.get())) {
        connection->dpy = nullptr;
        XCloseDisplay(d);
        return nullptr;
    }
    XSetIOErrorExitHandler(d, &X11Connection::onLost, connection.get());
    return connection;
}

X11Connection::X11Connection(Display* display) : dpy(display) {}

X11Connection::~X11Connection() {
    if (!dpy) return;
    // A broken connection is still closed: Xlib sends nothing on it then.
    // The errors of the last requests, which the close waits for, still
    // reach our handler: the connection is withdrawn only afterwards.
    markClosing(this);
    XCloseDisplay(dpy);
    withdraw(this);
}

void X11Connection::onLost(Display*, void* connection) { static_cast<X11Connection*>(connection)->broken = true; }

bool X11Connection::checked(const std::function<bool()>& requests) {
    if (broken) return false;
    XSync(dpy, False);   // errors of earlier requests are not counted as these
    const unsigned long before = errors.load(std::memory_order_relaxed);
    const bool ok = requests();
    XSync(dpy, False);
    return ok && !broken && errors.load(std::memory_order_relaxed) == before;
}

void X11Connection::watchWindow(unsigned long window) {
    watchedGone.store(false, std::memory_order_relaxed);
    watched.store(window, std::memory_order_relaxed);
}

void X11Connection::noteError(unsigned char errorCode, unsigned long resource) {
    errors.fetch_add(1, std::memory_order_relaxed);
    const unsigned long window = watched.load(std::memory_order_relaxed);
    if (window != 0 && resource == window && (errorCode == BadWindow || errorCode == BadDrawable))
        watchedGone.store(true, std::memory_order_relaxed);
}
