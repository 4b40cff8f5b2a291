#pragma once
// Owner of the engine's render buffers. Each entry ties one buffer-pointer
// variable of the engine to an aligned block of blockSize x channels
// samples; the variables only point into the blocks kept here.
//
// Re-allocation replaces every block at once. It must never run while a
// block renders: the engine brackets it with its render gate (see
// RenderGate.h), and the render loop never asks for more samples than
// capacity() holds.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <cstdint>

struct mementry_t {
    void* raw = nullptr;       // as returned by the allocator
    void* aligned = nullptr;   // inside raw, a multiple of the alignment
};

// size + alignment + 16 bytes, so the aligned pointer always has size bytes
// behind it. A failed allocation gives a null pair.
mementry_t _aligned_malloc(unsigned long size, unsigned long alignment);
void _aligned_free(mementry_t block);

template <typename T>
class BufferManager {
public:
    static constexpr int kMaxEntries = 1024;

    BufferManager() : count(0), capacitySamples(0) {}
    ~BufferManager() {
        for (int i = 0; i < count; ++i) _aligned_free(entries[i].block);
    }
    BufferManager(const BufferManager&) = delete;
    BufferManager& operator=(const BufferManager&) = delete;

    // Appends a zeroed buffer of blockSize x channels samples and points
    // *target at it. False when the table is full or memory ran out (then
    // *target is left alone and no entry is added).
    bool allocbuf(T** target, long blockSize, long channels, long alignment) {
        if (count >= kMaxEntries || target == nullptr) return false;
        const long size = usableSize(blockSize);
        const long ch = channels < 1 ? 1 : channels;
        const long align = alignment < 1 ? 1 : alignment;
        mementry_t block = _aligned_malloc(bytesFor(size, ch), static_cast<unsigned long>(align));
        if (block.aligned == nullptr) return false;
        std::memset(block.aligned, 0, bytesFor(size, ch));
        Entry& e = entries[count];
        e.target = target;
        e.channels = ch;
        e.alignment = align;
        e.block = block;
        e.samples = size;
        *target = static_cast<T*>(block.aligned);
        if (count == 0 || size < capacitySamples) capacitySamples = size;
        ++count;
        return true;
    }

    // Replaces every block with a zeroed one for the new block size: the
    // allocator may hand back any old memory, and a socket that a cord
    // reads before its module runs in a block would play it. An entry whose
    // new block cannot be had keeps its old block, and capacity() then stays
    // at the smallest block really held, so the render loop never runs past
    // any buffer.
    bool reallocall(long blockSize) {
        const long size = usableSize(blockSize);
        long smallest = size;
        for (int i = 0; i < count; ++i) {
            Entry& e = entries[i];
            mementry_t block = _aligned_malloc(bytesFor(size, e.channels),
                                               static_cast<unsigned long>(e.alignment));
            if (block.aligned == nullptr) {
                if (e.samples < smallest) smallest = e.samples;
                continue;
            }
            std::memset(block.aligned, 0, bytesFor(size, e.channels));
            _aligned_free(e.block);
            e.block = block;
            e.samples = size;
            *e.target = static_cast<T*>(block.aligned);
        }
        capacitySamples = count > 0 ? smallest : 0;
        return true;
    }

    // Zeroes n x channels samples of every buffer, n limited to capacity().
    void clear(long n) {
        if (n > capacitySamples) n = capacitySamples;
        if (n <= 0) return;
        for (int i = 0; i < count; ++i)
            std::memset(*entries[i].target, 0, bytesFor(n, entries[i].channels));
    }

    int getCount() const { return count; }
    // Samples per channel that every buffer holds: the longest stretch a
    // block may render.
    long capacity() const { return capacitySamples; }
    long getChannels(int i) const { return entries[i].channels; }

private:
    struct Entry {
        T** target = nullptr;
        long channels = 1;
        long alignment = 1;
        mementry_t block;
        long samples = 0;
    };

    // A block size below one sample still gets a one-sample buffer, so the
    // variables always point at memory.
    static long usableSize(long blockSize) { return blockSize < 1 ? 1 : blockSize; }
    static std::size_t bytesFor(long samples, long channels) {
        return static_cast<std::size_t>(samples) * static_cast<std::size_t>(channels) * sizeof(T);
    }

    int count;
    long capacitySamples;
    Entry entries[kMaxEntries];
};
