/*
 * Allocates a block with spare room, rounds its address up to the alignment, and keeps the raw
 * address so that free() gets what malloc() returned.
 */
#include "tarvon2/engine/render/BufferManager.h"

mementry_t _aligned_malloc(unsigned long size, unsigned long alignment) {
    mementry_t m;
    if (alignment == 0) alignment = 1;
    m.raw = std::malloc(size + alignment + 16);
    if (m.raw == nullptr) return m;
    // The address is rounded up by adding alignment - 1 and dropping the remainder; for example,
    // raw 100 with alignment 32 gives p = 131 and aligned = 128.
    const std::uintptr_t p = reinterpret_cast<std::uintptr_t>(m.raw) + alignment - 1;
    m.aligned = reinterpret_cast<void*>(p - p % alignment);
    return m;
}

void _aligned_free(mementry_t block) { std::free(block.raw); }
