#pragma once
// Holds open the moment after every change of Xlib's process-wide error
// handlers. The test program defines XSetErrorHandler and XSetIOErrorHandler
// itself (and exports them, so that a plug-in file it loads would call them
// too); each passes the call on to Xlib's and, while a hold is on, returns
// only once a partner thread has made progress. Whatever handler is
// installed between two such calls then meets the partner's next failure
// every time, not once in many runs.
#include <atomic>
#include <thread>

namespace x11test {

// From now on every change made on a thread other than `partner` waits,
// after it is made, until `progress` has moved on from its value then (or a
// second has passed).
void holdHandlerChanges(const std::atomic<int>& progress, std::thread::id partner);
void releaseHandlerChanges();

}  // namespace x11test
