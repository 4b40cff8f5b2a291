#pragma once
// Hand-over between the audio thread and the threads that replace what a
// block reads (render buffers on a block-size change, the current patch on
// a load). The audio thread never waits: when a replacement is under way it
// skips the block. The other side may wait, and does so only until the
// block in flight has finished.
//
// Both flags are sequentially consistent: the audio thread raises
// `rendering` before it looks at `closed`, the other side raises `closed`
// before it looks at `rendering`, so at least one of them sees the other.
//
// Two threads that close the gate at once (a panic on the editor's thread
// while the host changes the block size) would both touch what the closed
// gate guards: closers outside a render call take turns through a mutex the
// audio thread never takes inside one.

#include <atomic>
#include <mutex>
#include <thread>

class RenderGate {
public:
    RenderGate() : rendering(0), closed(0), renderer(std::thread::id()) {}
    RenderGate(const RenderGate&) = delete;
    RenderGate& operator=(const RenderGate&) = delete;

    // Audio thread, at the start of a render call. False: skip this block
    // (and do not call leave()).
    bool enter() {
        renderer.store(std::this_thread::get_id());
        rendering.store(1);
        if (closed.load() != 0) {
            leave();
            return false;
        }
        return true;
    }
    void leave() {
        rendering.store(0);
        renderer.store(std::thread::id());
    }
    bool isRendering() const { return rendering.load() != 0; }
    // True inside a render call on the calling thread (MIDI handled between
    // the stretches of a block runs there).
    bool isRenderingOnThisThread() const {
        return rendering.load() != 0 && renderer.load() == std::this_thread::get_id();
    }

    // After close() returns no block is running and none starts until
    // open(). Nests. Called from inside a render call it does not wait: the
    // block is then between two stretches on this very thread and reads
    // nothing the caller is about to replace.
    void close() {
        if (isRenderingOnThisThread()) {
            closed.fetch_add(1);
            return;
        }
        closers.lock();
        closed.fetch_add(1);
        while (rendering.load() != 0) std::this_thread::yield();
    }
    void open() {
        const bool insideRenderCall = isRenderingOnThisThread();
        closed.fetch_sub(1);
        if (!insideRenderCall) closers.unlock();
    }

    // Waits until a block that may have read a pointer before it was
    // replaced has finished. After it returns, the old object is free to go.
    void waitForBlockInFlight() {
        close();
        open();
    }

private:
    std::atomic<int> rendering;
    std::atomic<int> closed;
    std::atomic<std::thread::id> renderer;
    std::recursive_mutex closers;   // nests like the gate itself
};
