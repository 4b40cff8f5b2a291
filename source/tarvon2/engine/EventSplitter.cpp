#include "tarvon2/engine/EventSplitter.h"

int EventSplitter::store(const void* const* events, int numEvents) {
    count = 0;
    if (events == nullptr) return 0;
    for (int i = 0; i < numEvents && count < kMaxEvents; ++i) {
        if (events[i] == nullptr) continue;
        std::memcpy(&queue[count], events[i], sizeof(QueuedEvent));
        ++count;
    }
    // Neighbour exchanges until a pass changes nothing: stable, and at most
    // 64 events, so the quadratic worst case stays small.
    bool exchanged = count > 1;
    while (exchanged) {
        exchanged = false;
        for (int i = 0; i + 1 < count; ++i) {
            if (queue[i + 1].deltaFrames < queue[i].deltaFrames) {
                const QueuedEvent t = queue[i];
                queue[i] = queue[i + 1];
                queue[i + 1] = t;
                exchanged = true;
            }
        }
    }
    return count;
}
