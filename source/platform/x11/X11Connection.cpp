#include "platform/x11/X11Connection.h"

#include <X11/Xlib.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

// The connections of every open editor in the process. Editors of several
// hosts' threads may open and close at once.
constexpr int kMaxConnections = 64;

struct Registry {
    std::mutex lock;
    Display* displays[kMaxConnections] = {};
    int count = 0;
    XIOErrorHandler previous = nullptr;   // what handled I/O errors before the first connection
    // onIOError is in the process's chain of handlers: installed, or under
    // a handler that was set after it and hands other displays down to it.
    bool inChain = false;
};

Registry& registry() {
    static Registry r;
    return r;
}

bool isEditorDisplay(Registry& r, Display* d) { return std::find(r.displays, r.displays + r.count, d) != r.displays + r.count; }

int onIOError(Display* d) {
    Registry& r = registry();
    XIOErrorHandler previous = nullptr;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        if (isEditorDisplay(r, d)) {
            std::fprintf(stderr, "tarvon: the editor's connection to the X server is broken; the editor closes\n");
            return 0;   // the connection's exit handler notes it, and Xlib returns to the caller
        }
        previous = r.previous;
    }
    return previous ? previous(d) : 0;
}

// Once onIOError has been in the chain, Xlib or another handler may call it
// at any later time, also after this file's editors have all closed (another
// plug-in file that chained to it puts it back when its own editors close).
// So the file this code is linked into stays loaded for the life of the
// process, even when the host unloads it. The reference is never closed; in
// the main program there is no file to keep and nothing happens.
bool keepThisFileLoaded() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&onIOError), &info) || !info.dli_fname) return false;
    return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

// Adds d; the first connection puts the process-wide handler in the chain.
bool enrol(Display* d) {
    // Outside the lock: the loader's lock is never taken under ours.
    static const bool kept = keepThisFileLoaded();
    (void)kept;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.count == kMaxConnections) return false;
    if (r.count == 0 && !r.inChain) {
        const XIOErrorHandler current = XSetIOErrorHandler(&onIOError);
        // Our own handler comes back when someone put it back after we left:
        // what it handed other displays to then still holds.
        if (current != &onIOError) r.previous = current;
        r.inChain = true;
    }
    // Still in the chain (left under another file's handler when our last
    // connection closed): every handler above hands other displays down to
    // ours, so it serves again where it is. Installing it a second time on
    // top would make the chain turn back on itself.
    r.displays[r.count++] = d;
    return true;
}

// Removes d; the last connection gives the handler back if it is still the
// installed one.
void withdraw(Display* d) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    Display** end = r.displays + r.count;
    Display** at = std::find(r.displays, end, d);
    if (at == end) return;
    *at = r.displays[--r.count];
    if (r.count > 0) return;
    const XIOErrorHandler current = XSetIOErrorHandler(r.previous);
    if (current == &onIOError)
        r.inChain = false;
    else
        XSetIOErrorHandler(current);   // set over ours by someone else: theirs stays, ours goes on handing down
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::open() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return nullptr;
    std::unique_ptr<X11Connection> connection(new X11Connection(d));
    if (!enrol(d)) {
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
    XCloseDisplay(dpy);
    withdraw(dpy);
}

void X11Connection::onLost(Display*, void* connection) { static_cast<X11Connection*>(connection)->broken = true; }
