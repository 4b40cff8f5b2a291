/*
 * Gets every slot buffer from the buffer manager, 32-byte aligned, and records in ready_ whether
 * every allocation succeeded.
 */
#include "tarvon2/engine/render/EnvelopeLanes.h"

bool EnvelopeLanes::allocate(BufferManager<float>& m, long n) {
    constexpr long kAlignment = 32;
    bool ok = true;
    for (float*& b : buffers) ok = m.allocbuf(&b, n, 1, kAlignment) && ok;
    ready_ = ok;
    return ok;
}
