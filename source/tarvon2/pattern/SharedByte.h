#pragma once
// One byte of pattern data. The editor changes steps on the user-interface
// thread while the sequencer reads them on the audio thread, so every byte
// is a relaxed atomic: no locks, no torn or undefined reads, and still
// exactly one byte of storage so a pattern keeps its stored layout.

#include <atomic>

class SharedByte {
public:
    constexpr SharedByte(unsigned char v = 0) noexcept : value_(v) {}
    SharedByte(const SharedByte& other) noexcept : value_(other.get()) {}
    SharedByte& operator=(const SharedByte& other) noexcept {
        set(other.get());
        return *this;
    }

    unsigned char get() const noexcept { return value_.load(std::memory_order_relaxed); }
    void set(unsigned char v) noexcept { value_.store(v, std::memory_order_relaxed); }

private:
    std::atomic<unsigned char> value_;
};

static_assert(sizeof(SharedByte) == 1, "a shared byte must occupy one byte");
static_assert(std::atomic<unsigned char>::is_always_lock_free, "byte atomics must be lock-free");
