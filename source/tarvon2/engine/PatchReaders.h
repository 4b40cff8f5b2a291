#pragma once
// Keeps the current patch alive for callers outside the render loop: host
// automation on the host's threads, getChunk, the editor's keys. Each such
// call holds the patch for its own length; a load frees the patch it
// replaced only once no hold that may have read the old pointer is left.
// Taking a hold never waits, so any thread may take one, the audio thread
// too; only the loader waits, and only for calls already under way.
//
// The count and the patch pointer are sequentially consistent: a reader
// counts itself before it reads the pointer, the loader swaps the pointer
// before it reads the count, so a reader that got the old pointer is seen.

#include <atomic>
#include <thread>

class PatchReaders {
public:
    PatchReaders() : count(0) {}
    PatchReaders(const PatchReaders&) = delete;
    PatchReaders& operator=(const PatchReaders&) = delete;

    class Hold {
    public:
        explicit Hold(PatchReaders& readers) : readers(readers) { readers.count.fetch_add(1); }
        ~Hold() { readers.count.fetch_sub(1); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        PatchReaders& readers;
    };

    // For the loader, after the swap: returns once every hold taken before
    // it is let go. Never call it while this thread holds the patch.
    void waitForReaders() const {
        while (count.load() != 0) std::this_thread::yield();
    }

private:
    std::atomic<int> count;
};
