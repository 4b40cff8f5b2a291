#pragma once
// What other threads do to the voices (the editor's notes, the run/stop key,
// a patch load) reaches them on the audio thread: those threads only queue
// a request, and the next render call applies it before its first sample.
// The voices and their modules are thus only ever touched by one thread
// while a block may be running.
//
// Producers (any thread but the audio thread) take turns through a small
// spin flag among themselves; the audio thread only reads the indexes and
// never waits.

#include <atomic>
#include <cstdint>

class NoteRequestQueue {
public:
    enum Kind : int16_t {
        kReleaseNote = 0,     // key; outside 0..127 every voice below the polyphony limit
        kPlayNote = 1,        // key, velocity: a note of the editor's keyboard
        kSequencerVoiceOn,    // voice 0 holds the sequencer's note, every other voice is released
        kSequencerVoiceOff,   // voice 0 is released
        kReleaseAllVoices,    // every voice is released
        kCloseAllVoices,      // a new patch: every voice released and its envelopes brought down
    };
    struct Request {
        int16_t kind;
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
