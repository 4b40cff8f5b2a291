#pragma once
// The editor's own connection to the X server. Xlib's default answer to a
// broken connection (the server gone, the client killed, a request it could
// not bear) is to end the process, and with it the host and every other
// plug-in in it. An editor's connection never does that: its failure is only
// noted (lost()), the display answers nothing from then on, and the window
// that owns the connection closes the editor at its next idle call.
//
// While connections are open the process-wide I/O error handler is one that
// spares these connections and hands every other display to the handler
// that was installed before (the host's, or Xlib's own); the last
// connection to close puts that handler back, unless someone has replaced
// it meanwhile. Each plug-in file carries its own copy of this code, so
// their handlers chain; one left in the chain serves again where it is, and
// a file whose handler has been in the chain is never unloaded.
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

private:
    explicit X11Connection(_XDisplay* display);
    static void onLost(_XDisplay* display, void* connection);

    _XDisplay* dpy;
    bool broken = false;   // set inside an Xlib call on the thread that made it
};
