#include "tarvon2/engine/render/EventSplitter.h"

int EventSplitter::store(const void* const* events, int numEvents) {
    clear();
    if (events == nullptr) return 0;
    int n = 0;
    for (int i = 0; i < numEvents && n < kMaxEvents; ++i) {
        if (events[i] == nullptr) continue;
        std::memcpy(&queue[n], events[i], sizeof(QueuedEvent));
        ++n;
    }
    // Neighbour exchanges until a pass changes nothing: stable, and at most
    // 64 events, so the quadratic worst case stays small.
    bool exchanged = n > 1;
    while (exchanged) {
        exchanged = false;
        for (int i = 0; i + 1 < n; ++i) {
            if (queue[i + 1].deltaFrames < queue[i].deltaFrames) {
                const QueuedEvent t = queue[i];
                queue[i] = queue[i + 1];
                queue[i + 1] = t;
                exchanged = true;
            }
        }
    }
    count.store(n, std::memory_order_relaxed);
    return n;
}
