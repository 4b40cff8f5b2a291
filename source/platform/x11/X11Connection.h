#pragma once
// The editor's own connection to the X server. Xlib's default answers to
// trouble on a connection end the process, and with it the host and every
// other plug-in in it: a broken connection (the server gone, the client
// killed) and any protocol error (a request on a window the host has just
// destroyed, a BadMatch from an unusual server). An editor's connection
// never does that. Its failure is only noted (lost()), the display answers
// nothing from then on, and the window that owns the connection closes the
// editor at its next idle call. Its protocol errors are only noted too:
// checked() tells a caller whether its requests failed, and a watched
// window the server calls gone is reported by watchedWindowGone().
//
// While connections are open the process-wide I/O error handler and X
// error handler are ones that take these connections' troubles and hand
// every other display to the handler that was installed before (the
// host's, or Xlib's own); the last connection to close puts those handlers
// back, unless someone has replaced them meanwhile. Each plug-in file
// carries its own copy of this code, so their handlers chain; one left in
// the chain serves again where it is, and a file whose handlers have been
// in the chain is never unloaded.
#include <atomic>
#include <functional>
#include <memory>

struct _XDisplay;

class X11Connection {
public:
    // The default display; null when it cannot be opened.
    static std::unique_ptr<X11Connection> open();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    _XDisplay* display() const { return dpy; }
    // The connection failed: no request reaches the server any more, and
    // waiting for an event would never end.
    bool lost() const { return broken; }

    // Runs requests that may fail (a window id the host gave, the input
    // focus on a window that may be unmapped) and waits for the server's
    // answer: true when `requests` returned true and the server reported
    // no error for any of them.
    bool checked(const std::function<bool()>& requests);

    // The server's word that `window` is gone (BadWindow or BadDrawable on
    // it) is noted from now on.
    void watchWindow(unsigned long window);
    bool watchedWindowGone() const { return watchedGone.load(std::memory_order_relaxed); }

    // Called by the process-wide X error handler for this connection's
    // errors (on the thread whose Xlib call read them).
    void noteError(unsigned char errorCode, unsigned long resource);

private:
    explicit X11Connection(_XDisplay* display);
    static void onLost(_XDisplay* display, void* connection);

    _XDisplay* dpy;
    bool broken = false;   // set inside an Xlib call on the thread that made it
    std::atomic<unsigned long> errors{0};
    std::atomic<unsigned long> watched{0};
    std::atomic<bool> watchedGone{false};
};
