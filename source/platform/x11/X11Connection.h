#pragma once
// The editor's own connection to the X server, made with libxcb. Unlike an
// Xlib display it involves no process-wide handler: a broken connection (the
// server gone, the client killed) only makes every later call on it do
// nothing, and a protocol error (a request on a window the host has just
// destroyed) comes back on this connection alone, as an event of type 0 or
// as the error of a reply. So nothing that happens to the editor's
// connection reaches the handlers the host has set, whatever they are and
// whichever thread set them, and the connection may be closed from any
// thread, broken or not.
//
// Every event is read through the connection, which takes the errors out of
// the stream and notes them: checked() tells a caller whether its requests
// failed, and a watched window the server calls gone is reported by
// watchedWindowGone().
#include <xcb/xcb.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>

struct FreeWithFree {
    void operator()(void* p) const { std::free(p); }
};
// What libxcb hands out (events, replies) and leaves to the caller to free.
using X11Event = std::unique_ptr<xcb_generic_event_t, FreeWithFree>;
template <typename Reply>
using X11Reply = std::unique_ptr<Reply, FreeWithFree>;

class X11Connection {
public:
    // The display $DISPLAY names; null (with a message on stderr) when it
    // cannot be reached.
    static std::unique_ptr<X11Connection> open();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* get() const { return c; }
    // The connection failed: nothing reaches the server any more and no
    // answer comes.
    bool lost() const { return xcb_connection_has_error(c) != 0; }

    // Screen `number` of the display, and the screen whose root window is
    // `root` (its number in `number`); null when there is none.
    xcb_screen_t* screen(int number) const;
    xcb_screen_t* screenOfRoot(xcb_window_t root, int& number) const;
    // The most bytes one request may carry.
    size_t maximumRequestBytes() const;

    void flush() { xcb_flush(c); }

    // The next event that has arrived, without waiting; null when there is none.
    X11Event nextEvent();
    // The first event that has arrived that is `wanted`; the events before
    // it stay where they are. Null when none.
    X11Event takeEvent(const std::function<bool(const xcb_generic_event_t&)>& wanted);
    // The next event, once it has arrived or `timeoutMs` have passed.
    X11Event waitForEvent(int timeoutMs);

    // The answer to a request with a reply; null when the request failed
    // (its error noted) or the connection broke.
    template <typename Reply, typename Cookie>
    X11Reply<Reply> reply(Reply* (*answer)(xcb_connection_t*, Cookie, xcb_generic_error_t**), Cookie cookie) {
        xcb_generic_error_t* error = nullptr;
        Reply* r = answer(c, cookie, &error);
        if (error) noteError(*error);
        std::free(error);
        return X11Reply<Reply>(r);
    }

    // Runs requests that may fail (a window id the host gave, the input
    // focus on a window that may be unmapped) and waits for the server's
    // answer: true when `requests` returned true and the server reported
    // no error for any of them. False at once on a lost connection.
    bool checked(const std::function<bool()>& requests);

    // The server's word that `window` is gone (BadWindow or BadDrawable on
    // it) is noted from now on.
    void watchWindow(xcb_window_t window);
    bool watchedWindowGone() const { return watchedGone; }

    // Waits until the server has answered every request made so far, and
    // takes what arrived meanwhile into the queue.
    void sync();

private:
    explicit X11Connection(xcb_connection_t* connection);
    // Moves what libxcb has read into the queue, noting the errors.
    void takeArrived(bool readTheSocket);
    void noteError(const xcb_generic_error_t& error);

    xcb_connection_t* c;
    std::deque<X11Event> queue;   // arrived, not yet handled
    unsigned long errors = 0;
    xcb_window_t watched = 0;
    bool watchedGone = false;
};
