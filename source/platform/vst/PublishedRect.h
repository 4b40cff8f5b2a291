#pragma once
// The editor's size as the host reads it (effEditGetRect). The host is
// handed a pointer to a rectangle, may keep it, and reads it on whatever
// thread it likes, at any time; the editor's own rectangle, which an open
// rewrites field by field, is never handed out.
//
// Every size published here lies in a slot of its own that is written once,
// before it is published, and never again while the owner lives: a pointer
// the host holds always reads one whole size, the one that was current when
// it asked. A size published again reuses its slot, so the slots number
// the distinct sizes the editor has had (a skin of its own size adds one),
// not the opens.
//
// publish() runs on one thread at a time (the running call's thread; the
// owner orders the calls on different threads); current() on any thread.
#include <atomic>
#include <forward_list>

#include "platform/vst/VstAbi.h"

class PublishedRect {
public:
    PublishedRect() = default;
    PublishedRect(const PublishedRect&) = delete;
    PublishedRect& operator=(const PublishedRect&) = delete;

    // The size published last; null before the first.
    const ERect* current() const { return shown.load(std::memory_order_acquire); }
    // Makes `size` the one handed out from now on.
    void publish(const ERect& size);

private:
    // Written by publish() alone; a reader only follows `shown` into a slot.
    std::forward_list<ERect> slots;
    std::atomic<const ERect*> shown{nullptr};
};
