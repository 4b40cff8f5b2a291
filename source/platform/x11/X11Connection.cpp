#include "platform/x11/X11Connection.h"

#include <X11/Xlib.h>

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

// Adds d; the first connection installs the process-wide handler.
bool enrol(Display* d) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.count == kMaxConnections) return false;
    if (r.count == 0) {
        r.previous = XSetIOErrorHandler(&onIOError);
        if (!r.previous || r.previous == &onIOError) {
            // Xlib's own handler, which a null argument puts in place.
            XSetIOErrorHandler(nullptr);
            r.previous = XSetIOErrorHandler(&onIOError);
        }
    }
    r.displays[r.count++] = d;
    return true;
}

// Removes d; the last connection gives the handler back.
void withdraw(Display* d) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    Display** end = r.displays + r.count;
    Display** at = std::find(r.displays, end, d);
    if (at == end) return;
    *at = r.displays[--r.count];
    if (r.count > 0) return;
    const XIOErrorHandler current = XSetIOErrorHandler(r.previous);
    if (current != &onIOError) XSetIOErrorHandler(current);   // replaced by someone else: theirs stays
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
