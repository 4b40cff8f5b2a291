/*
 * Wraps one xcb connection and keeps its own queue of received events. Each read splits errors
 * off, counts them and checks them against one watched window, and queues the events in arrival
 * order. nextEvent and waitForEvent hand events out from the front, takeEvent pulls out the first
 * one a predicate wants, and checked brackets requests with round trips to tell whether they
 * raised any error.
 */
#include "platform/x11/X11Connection.h"

#include <poll.h>

#include <cstdio>

namespace {

constexpr uint8_t kBadWindow = 3, kBadDrawable = 9;

}  // namespace

std::unique_ptr<X11Connection> X11Connection::open() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, and that object still has to be
    // freed.
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "tarvon: the editor cannot connect to the X server\n");
        xcb_disconnect(c);
        return nullptr;
    }
    // Asked now, answered by the time the first picture is copied.
    xcb_prefetch_maximum_request_length(c);
    return std::unique_ptr<X11Connection>(new X11Connection(c));
}

X11Connection::X11Connection(xcb_connection_t* connection) : c(connection) {}

// Frees the connection, broken or not, on whichever thread.
X11Connection::~X11Connection() {
    queue.clear();
    xcb_disconnect(c);
}

xcb_screen_t* X11Connection::screen(int number) const {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Screens are numbered in setup order; a number past the last gives null.
    for (int i = 0; it.rem > 0; xcb_screen_next(&it), ++i)
        if (i == number) return it.data;
    return nullptr;
}

xcb_screen_t* X11Connection::screenOfRoot(xcb_window_t root, int& number) const {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; it.rem > 0; xcb_screen_next(&it), ++i)
        if (it.data->root == root) {
            number = i;
            return it.data;
        }
    return nullptr;
}

size_t X11Connection::maximumRequestBytes() const {
    // The server counts in 4-byte units: 65535 units allow 262140 bytes per request.
    return static_cast<size_t>(xcb_get_maximum_request_length(c)) * 4;
}

void X11Connection::takeArrived(bool readTheSocket) {
    // libxcb reads the socket only when nothing it has read is left over.
    for (;;) {
        xcb_generic_event_t* e = readTheSocket ? xcb_poll_for_event(c) : xcb_poll_for_queued_event(c);
        if (!e) return;
        // A response type of 0 marks an error, which is counted rather than queued.
        if (e->response_type == 0) {
            noteError(*reinterpret_cast<xcb_generic_error_t*>(e));
            std::free(e);
        } else {
            queue.emplace_back(e);
        }
    }
}

X11Event X11Connection::nextEvent() {
    if (queue.empty()) {
        // Pending requests go out first, so that events they cause can come back.
        xcb_flush(c);
        takeArrived(true);
    }
    if (queue.empty()) return nullptr;
    X11Event e = std::move(queue.front());
    queue.pop_front();
    return e;
}

X11Event X11Connection::takeEvent(const std::function<bool(const xcb_generic_event_t&)>& wanted) {
    xcb_flush(c);
    takeArrived(true);
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        // Events ahead of the wanted one stay queued, in order.
        if (!wanted(**it)) continue;
        X11Event found = std::move(*it);
        queue.erase(it);
        return found;
    }
    return nullptr;
}

X11Event X11Connection::waitForEvent(int timeoutMs) {
    if (X11Event e = nextEvent()) return e;
    if (lost()) return nullptr;
    pollfd ready{xcb_get_file_descriptor(c), POLLIN, 0};
    // After a timeout or an interrupted wait, whatever nextEvent then finds is returned, possibly
    // null.
    poll(&ready, 1, timeoutMs);
    return nextEvent();
}

void X11Connection::sync() {
    // The answer comes after the answers to every earlier request: their
    // errors have arrived with it.
    reply(xcb_get_input_focus_reply, xcb_get_input_focus(c));
    // Reads only what libxcb already took in with the reply, not the socket again.
    takeArrived(false);
}

bool X11Connection::checked(const std::function<bool()>& requests) {
    if (lost()) return false;
    sync();   // errors of earlier requests are not counted as these
    const unsigned long before = errors;
    const bool ok = requests();
    sync();
    // False when requests reports failure, the connection broke, or any error arrived between the
    // two round trips.
    return ok && !lost() && errors == before;
}

void X11Connection::watchWindow(xcb_window_t window) {
    watchedGone = false;
    watched = window;
}

void X11Connection::noteError(const xcb_generic_error_t& error) {
    ++errors;
    // Every error counts; only a window or drawable error naming the watched window marks it gone,
    // and with no window watched (0) nothing does.
    if (watched != 0 && error.resource_id == watched &&
        (error.error_code == kBadWindow || error.error_code == kBadDrawable))
        watchedGone = true;
}
