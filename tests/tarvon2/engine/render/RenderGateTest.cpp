/*
 * Tests a gate that keeps an audio thread's render blocks apart from threads that need the engine
 * quiet. enter() returns true only while the gate is open, and each block is bracketed by enter()
 * and leave(). Closes nest, so the gate opens again only after as many open() calls as close()
 * calls. waitForBlockInFlight() returns once a block running on another thread has left, but
 * returns at once when called from inside the calling thread's own block. Closers on two threads
 * are run one after the other.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tarvon2/engine/render/RenderGate.h"

namespace {

TEST(RenderGate, AClosedGateSkipsBlocksAndReopens) {
    RenderGate gate;
    gate.close();
    EXPECT_FALSE(gate.enter());
    EXPECT_FALSE(gate.isRendering());
    // A second close before any open means the first open leaves the gate shut, so enter() still
    // fails until the second open.
    gate.close();   // nests
    gate.open();
    EXPECT_FALSE(gate.enter());
    gate.open();
    EXPECT_TRUE(gate.enter());
    gate.leave();
}

TEST(RenderGate, ClosingWaitsForTheBlockInFlight) {
    RenderGate gate;
    std::atomic<bool> inBlock{false};
    std::atomic<bool> blockDone{false};
    std::thread audio([&] {
        ASSERT_TRUE(gate.enter());
        inBlock = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        blockDone = true;
        gate.leave();
    });
    while (!inBlock) std::this_thread::yield();
    // The block sleeps 50 ms before setting blockDone, so a return that came before leave() would
    // find blockDone still false.
    gate.waitForBlockInFlight();
    EXPECT_TRUE(blockDone.load());
    audio.join();
}

TEST(RenderGate, ClosingFromInsideARenderCallDoesNotWait) {
    RenderGate gate;
    ASSERT_TRUE(gate.enter());
    EXPECT_TRUE(gate.isRenderingOnThisThread());
    // Called from inside this thread's own block, the wait returns at once instead of waiting for
    // a leave() that only this thread can make.
    gate.waitForBlockInFlight();   // would never return if it waited for itself
    gate.leave();
    EXPECT_FALSE(gate.isRenderingOnThisThread());
}

TEST(RenderGate, AnotherThreadsBlockIsNotThisThreads) {
    RenderGate gate;
    std::atomic<bool> inBlock{false};
    std::atomic<bool> release{false};
    std::thread audio([&] {
        gate.enter();
        inBlock = true;
        while (!release) std::this_thread::yield();
        gate.leave();
    });
    while (!inBlock) std::this_thread::yield();
    EXPECT_TRUE(gate.isRendering());
    EXPECT_FALSE(gate.isRenderingOnThisThread());
    release = true;
    audio.join();
}

// Two threads that close the gate (a panic and a block-size change) never
// work on what it guards at the same time.
TEST(RenderGate, ClosersOnTwoThreadsTakeTurns) {
    RenderGate gate;
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    auto closer = [&] {
        for (int i = 0; i < 200; ++i) {
            gate.close();
            // fetch_add returns the old count, so a non-zero result means the other closer is also
            // between its close() and open().
            if (inside.fetch_add(1) != 0) overlaps.fetch_add(1);
            std::this_thread::yield();
            inside.fetch_sub(1);
            gate.open();
        }
    };
    std::thread a(closer), b(closer);
    a.join();
    b.join();
    EXPECT_EQ(overlaps.load(), 0);
    // All 400 closes were matched by opens, so the gate must accept a block again.
    EXPECT_TRUE(gate.enter());
    gate.leave();
}

}  // namespace
