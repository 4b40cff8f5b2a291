#include "platform/vst/PublishedRect.h"

void PublishedRect::publish(const ERect& size) {
    for (const ERect& slot : slots)
        if (slot.top == size.top && slot.left == size.left && slot.bottom == size.bottom && slot.right == size.right) {
            shown.store(&slot, std::memory_order_release);
            return;
        }
    // Filled before the store below makes it visible; left alone from then on.
    slots.push_front(size);
    shown.store(&slots.front(), std::memory_order_release);
}
