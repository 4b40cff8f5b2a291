#pragma once
// The editor's own connection to the X server. Xlib's default answers to
// trouble on a connection end the process, and with it the host and every
// other plug-in in it: a broken connection (the server gone, the client
// killed) and any protocol error (a request on a window the host has just
// destroyed, a BadMatch from an unusual server). An editor's connection
// never does that.
//
// Its protocol errors are taken on the display itself, before Xlib would
// ask the process-wide error handler, which the host owns and may replace
// at any time: they are only noted. checked() tells a caller whether its
// requests failed, and a watched window the server calls gone is reported
// by watchedWindowGone(). A broken connection is only noted too (lost());
// the display answers nothing from then on, and the window that owns the
// connection closes the editor at its next idle call (see X11ErrorHandlers.h
// for the process-wide I/O error handler this needs).
//
// Once a thread has met the break, libX11 keeps the display's lock for that
// thread: a call on the display from any other thread would wait for ever.
// So a broken connection is never used again, and closed only on the thread
// that met the break; from another thread it is let go unclosed.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

struct _XDisplay;

class X11Connection {
public:
    // The default display; null (with a message on stderr) when it cannot
    // be opened.
    static std::unique_ptr<X11Connection> open();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    _XDisplay* display() const { return dpy; }
    // The connection failed: no request reaches the server any more, and
    // waiting for an event would never end. Nothing more is asked of the
    // display.
    bool lost() const { return broken.load(std::memory_order_acquire); }

    // Puts the display's own error hooks back where an extension or a
    // library may have displaced them since. Done by open(); its owner does
    // it again at the start of each later host call that uses the display,
    // the close included. Nothing on a lost connection.
    void reclaimErrorHooks();

    // Runs requests that may fail (a window id the host gave, the input
    // focus on a window that may be unmapped) and waits for the server's
    // answer: true when `requests` returned true and the server reported
    // no error for any of them. False at once on a lost connection.
    bool checked(const std::function<bool()>& requests);

    // The server's word that `window` is gone (BadWindow or BadDrawable on
    // it) is noted from now on.
    void watchWindow(unsigned long window);
    bool watchedWindowGone() const { return watchedGone.load(std::memory_order_relaxed); }

private:
    friend struct X11ConnectionErrorHook;
    struct ErrorHooks;

    explicit X11Connection(_XDisplay* display);
    static void onLost(_XDisplay* display, void* connection);
    void noteError(unsigned char errorCode, unsigned long resource);

    _XDisplay* dpy;
    std::unique_ptr<ErrorHooks> hooks;
    // Set inside an Xlib call, on the thread that made it: that one.
    std::atomic<bool> broken{false};
    std::atomic<std::thread::id> brokenOn{};
    std::atomic<unsigned long> errors{0};
    std::atomic<unsigned long> watched{0};
    std::atomic<bool> watchedGone{false};
};
