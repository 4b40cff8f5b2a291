#include "platform/x11/X11Connection.h"

#include <unistd.h>

#include <cstdio>

#include "platform/x11/X11ErrorHandlers.h"

// Last: Xlib's internal header, for its per-display error hooks, defines
// min and max as macros.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

// Xlib's hook that turns an error off the wire into its event, one for each
// error code: the core protocol's and every extension's.
using WireToError = Bool (*)(Display*, XErrorEvent*, xError*);
constexpr int kErrorCodes = 256;

}  // namespace

struct X11Connection::ErrorHooks {
    // What each code's hook of ours replaced: Xlib's own, or an extension's
    // that fills in its own fields of the event or finds it is no error.
    WireToError replaced[kErrorCodes] = {};
    // Inside a replaced hook: one set over ours may call the one it
    // replaced, ours, and then the outer call decides.
    bool converting = false;
};

struct X11ConnectionErrorHook {
    // Called by Xlib with the display locked, before it would ask the
    // process-wide error handler, which returning False spares.
    static Bool onError(Display* d, XErrorEvent* event, xError* wire) {
        X11Connection* connection = x11EditorConnectionOf(d);
        if (!connection) return True;   // set on editors' displays only
        X11Connection::ErrorHooks& hooks = *connection->hooks;
        if (hooks.converting) return True;
        const WireToError convert = hooks.replaced[wire->errorCode];
        hooks.converting = true;
        const bool anError = !convert || convert(d, event, wire);
        hooks.converting = false;
        if (anError) connection->noteError(event->error_code, event->resourceid);
        return False;
    }

    // Sets ours for every code where it is not the one in place, noting what
    // it replaces. An extension set up on the display since (its first use)
    // may have set its own for its codes.
    static void install(Display* d, X11Connection::ErrorHooks& hooks) {
        for (int code = 0; code < kErrorCodes; ++code) {
            const WireToError before = XESetWireToError(d, code, &onError);
            // Xlib leaves code 0, which no server sends, without a hook of its own.
            if (before != &onError && code != 0) hooks.replaced[code] = before;
        }
    }
};

std::unique_ptr<X11Connection> X11Connection::open() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "tarvon: the editor cannot connect to the X server\n");
        return nullptr;
    }
    std::unique_ptr<X11Connection> connection(new X11Connection(d));
    if (!x11MarkEditorDisplay(d, connection.get())) {
        std::fprintf(stderr, "tarvon: no memory for the editor's connection to the X server\n");
        connection->dpy = nullptr;
        XCloseDisplay(d);
        return nullptr;
    }
    XSetIOErrorExitHandler(d, &X11Connection::onLost, connection.get());
    connection->reclaimErrorHooks();
    return connection;
}

X11Connection::X11Connection(Display* display) : dpy(display), hooks(std::make_unique<ErrorHooks>()) {}

X11Connection::~X11Connection() {
    if (!dpy) return;
    if (lost() && brokenOn.load(std::memory_order_relaxed) != std::this_thread::get_id()) {
        // The thread that met the break keeps the display's lock: the close
        // would wait for ever. The display stays open, used by no one and
        // naming no connection; only its socket is closed.
        x11UnmarkEditorConnection(dpy);
        close(ConnectionNumber(dpy));
        return;
    }
    // A broken connection is still closed: Xlib sends nothing on it then.
    // The errors of the last requests, which the close waits for, still
    // reach the display's hooks, and the display's mark goes with it.
    X11IOErrorHold hold;
    XCloseDisplay(dpy);
}

void X11Connection::onLost(Display*, void* data) {
    auto* connection = static_cast<X11Connection*>(data);
    connection->brokenOn.store(std::this_thread::get_id(), std::memory_order_relaxed);
    connection->broken.store(true, std::memory_order_release);
}

void X11Connection::reclaimErrorHooks() {
    if (!lost()) X11ConnectionErrorHook::install(dpy, *hooks);
}

bool X11Connection::checked(const std::function<bool()>& requests) {
    if (lost()) return false;
    X11IOErrorHold hold;
    XSync(dpy, False);   // errors of earlier requests are not counted as these
    const unsigned long before = errors.load(std::memory_order_relaxed);
    const bool ok = requests();
    XSync(dpy, False);
    return ok && !lost() && errors.load(std::memory_order_relaxed) == before;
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
