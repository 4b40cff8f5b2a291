#pragma once
// Notes the editor plays (and releases) reach the voices on the audio
// thread: the editor's thread only queues them, and the next render call
// applies them before its first sample. The voices and their modules are
// thus only ever touched by one thread while a block may be running.
//
// Producers (any thread but the audio thread) take turns through a small
// spin flag among themselves; the audio thread only reads the indexes and
// never waits.

#include <atomic>
#include <cstdint>

class NoteRequestQueue {
public:
    struct Request {
        int16_t on;        // 1 note on, 0 note off
        int16_t key;
        int16_t velocity;
    };
    static constexpr uint32_t kCapacity = 256;

    NoteRequestQueue() : head(0), tail(0) {}
    NoteRequestQueue(const NoteRequestQueue&) = delete;
    NoteRequestQueue& operator=(const NoteRequestQueue&) = delete;

    // False (and nothing queued) when the queue is full.
    bool push(const Request& r) {
        while (producing.test_and_set(std::memory_order_acquire)) {
        }
        const uint32_t t = tail.load(std::memory_order_relaxed);
        const bool room = t - head.load(std::memory_order_acquire) < kCapacity;
        if (room) {
            ring[t % kCapacity] = r;
            tail.store(t + 1, std::memory_order_release);
        }
        producing.clear(std::memory_order_release);
        return room;
    }

    // The consumer: the audio thread, or a thread that holds the render
    // gate closed. Applies every queued request in order.
    template <class Apply>
    void drain(Apply&& apply) {
        const uint32_t t = tail.load(std::memory_order_acquire);
        uint32_t h = head.load(std::memory_order_relaxed);
        for (; h != t; ++h) apply(ring[h % kCapacity]);
        head.store(h, std::memory_order_release);
    }

    bool empty() const { return head.load(std::memory_order_acquire) == tail.load(std::memory_order_acquire); }

private:
    std::atomic_flag producing = ATOMIC_FLAG_INIT;
    std::atomic<uint32_t> head;
    std::atomic<uint32_t> tail;
    Request ring[kCapacity];
};
