/*
 * Tests that PatchReaders::waitForReaders blocks while another thread holds a Hold, and returns at
 * once when no hold is alive, including after nested holds end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tarvon2/engine/PatchReaders.h"

namespace {

TEST(PatchReaders, TheLoaderWaitsForAHoldTakenBeforeIt) {
    PatchReaders readers;
    std::atomic<bool> holding{false};
    std::atomic<bool> released{false};
    std::thread reader([&] {
        PatchReaders::Hold hold(readers);
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        released = true;
    });
    while (!holding) std::this_thread::yield();
    // The reader sets released before its Hold ends, so true here shows the wait lasted until the
    // hold was gone.
    readers.waitForReaders();
    EXPECT_TRUE(released.load());
    reader.join();
}

TEST(PatchReaders, WithoutHoldsTheLoaderDoesNotWaitAndHoldsNest) {
    PatchReaders readers;
    readers.waitForReaders();   // would never return if it waited
    {
        PatchReaders::Hold outer(readers);
        PatchReaders::Hold inner(readers);
    }
    // Both nested holds have ended, so this wait must return as well.
    readers.waitForReaders();
    SUCCEED();
}

}  // namespace
