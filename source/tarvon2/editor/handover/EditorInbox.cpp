#include "tarvon2/editor/handover/EditorInbox.h"

static_assert((EditorInbox::kRequestCapacity & (EditorInbox::kRequestCapacity - 1)) == 0,
              "the request queue's capacity is a power of two");
static_assert(std::atomic<float>::is_always_lock_free && std::atomic<std::uint64_t>::is_always_lock_free &&
                  std::atomic<std::size_t>::is_always_lock_free,
              "the senders never take a lock");

EditorInbox::EditorInbox() {
    for (auto& v : values) v.store(0.0f, std::memory_order_relaxed);
    for (auto& p : pending) p.store(0, std::memory_order_relaxed);
    for (int i = 0; i < kRequestCapacity; ++i) slots[i].sequence.store(static_cast<std::size_t>(i), std::memory_order_relaxed);
}

void EditorInbox::postParameter(int index, float value) {
    if (index < 0 || index >= kMaxParameters) return;
    values[index].store(value, std::memory_order_relaxed);
    pending[index / 64].fetch_or(std::uint64_t{1} << (index % 64), std::memory_order_release);
}

void EditorInbox::postCables(bool jitter) {
    if (jitter)
        cables.store(2, std::memory_order_release);
    else {
        int expected = 0;
        cables.compare_exchange_strong(expected, 1, std::memory_order_release, std::memory_order_relaxed);
    }
}

bool EditorInbox::takeCables(bool* jitter) {
    const int c = cables.exchange(0, std::memory_order_acquire);
    if (jitter) *jitter = c == 2;
    return c != 0;
}

// A bounded queue for many senders and one taker: each slot's sequence
// number says whether it is free for the sender at a position or filled
// for the taker, so senders claim positions with one compare-and-swap and
// never wait for the taker.
bool EditorInbox::postRequest(const Request& request) {
    std::size_t position = enqueuePosition.load(std::memory_order_relaxed);
    for (;;) {
        Slot& slot = slots[position & (kRequestCapacity - 1)];
        const std::size_t sequence = slot.sequence.load(std::memory_order_acquire);
        const auto difference = static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(position);
        if (difference == 0) {
            if (enqueuePosition.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                slot.request = request;
                slot.sequence.store(position + 1, std::memory_order_release);
                return true;
            }
        } else if (difference < 0) {
            return false;   // full
        } else {
            position = enqueuePosition.load(std::memory_order_relaxed);
        }
    }
}

bool EditorInbox::takeRequest(Request* request) {
    const std::size_t position = dequeuePosition.load(std::memory_order_relaxed);
    Slot& slot = slots[position & (kRequestCapacity - 1)];
    const std::size_t sequence = slot.sequence.load(std::memory_order_acquire);
    if (sequence != position + 1) return false;   // empty, or a sender is still writing it
    if (request) *request = slot.request;
    dequeuePosition.store(position + 1, std::memory_order_relaxed);
    slot.sequence.store(position + kRequestCapacity, std::memory_order_release);
    return true;
}

void EditorInbox::clear() {
    takeParameters([](int, float) {});
    takeMidiLed();
    takeRefresh();
    takeCables(nullptr);
    takeKnobAnimation();
    while (takeRequest(nullptr)) {
    }
}
