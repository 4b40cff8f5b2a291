#pragma once
// The queue of host events for the next render call and the splitter that
// cuts the call's samples at the events' offsets.
//
// Hosts misbehave, so the splitter is defensive: at most 64 events are
// kept; offsets are limited to the block (an early or late event is applied
// at the first or last sample); and a stretch is never longer than the
// render buffers hold, so a block longer than the block size that was set
// is rendered in several passes.

#include <atomic>
#include <cstdint>
#include <cstring>

// One host event as the host delivers it: 32 bytes, the layout of a MIDI
// event (type 1); other types only use the first three fields.
struct QueuedEvent {
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames;     // sample offset in the block
    int32_t flags;
    int32_t noteLength;
    int32_t noteOffset;
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};
static_assert(sizeof(QueuedEvent) == 32, "host events are 32 bytes");

class EventSplitter {
public:
    static constexpr int kMaxEvents = 64;
    static constexpr int32_t kMidiType = 1;

    EventSplitter() : count(0) {}

    // Copies the first (up to 64) events, 32 bytes each, then sorts them by
    // offset, keeping the host's order among equal offsets. Null entries
    // are skipped. Returns the number stored.
    int store(const void* const* events, int numEvents);
    // Also from a host thread (suspend) while the audio thread renders.
    void clear() { count.store(0, std::memory_order_relaxed); }
    int getCount() const { return count.load(std::memory_order_relaxed); }
    const QueuedEvent& getEvent(int i) const { return queue[i]; }

    // Renders n samples: render(position, length) for every stretch between
    // events, at most maxStretch long, and apply(event) at each event's
    // offset. Empties the queue. With maxStretch below 1 nothing is
    // rendered (the events are still applied, in order).
    template <class Render, class Apply>
    void split(int n, long maxStretch, Render&& render, Apply&& apply) {
        if (n < 0) n = 0;
        int position = 0;
        for (int e = 0; e < getCount(); ++e) {
            const int offset = clampOffset(queue[e].deltaFrames, n);
            renderStretches(position, offset, maxStretch, render);
            position = offset;
            apply(queue[e]);
        }
        renderStretches(position, n, maxStretch, render);
        clear();
    }

private:
    // Offsets are limited to 0..n-1 (with an empty block, 0).
    static int clampOffset(int32_t offset, int n) {
        if (offset < 0 || n <= 0) return 0;
        return offset >= n ? n - 1 : offset;
    }

    template <class Render>
    static void renderStretches(int from, int to, long maxStretch, Render& render) {
        if (maxStretch < 1) return;
        while (from < to) {
            const long left = static_cast<long>(to - from);
            const int len = static_cast<int>(left < maxStretch ? left : maxStretch);
            render(from, len);
            from += len;
        }
    }

    std::atomic<int> count;
    QueuedEvent queue[kMaxEvents];
};
