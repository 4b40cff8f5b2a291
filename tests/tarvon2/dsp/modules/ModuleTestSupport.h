#pragma once
// Helpers for driving one module block by block in tests.

#include <gtest/gtest.h>

#include <vector>

#include "tarvon2/dsp/base/IOModule.h"

namespace moduletest {

inline constexpr double kRates[] = {44100.0, 48000.0, 96000.0};

// Sets the process-wide rate for one test and puts 44100 back afterwards.
class RateScope {
public:
    explicit RateScope(double rate) { IOModule::setSampleRate(static_cast<float>(rate)); }
    ~RateScope() { IOModule::setSampleRate(44100.0f); }
    RateScope(const RateScope&) = delete;
    RateScope& operator=(const RateScope&) = delete;
};

// A buffer with guard samples on both sides, to catch writes past its ends.
class GuardedBuffer {
public:
    static constexpr float kGuard = -12345.0f;
    explicit GuardedBuffer(long n, float fill = 0.0f) : data(static_cast<size_t>(n) + 2, fill), n(n) {
        data.front() = kGuard;
        data.back() = kGuard;
    }
    float* get() { return data.data() + 1; }
    float& operator[](long i) { return data[static_cast<size_t>(i) + 1]; }
    long size() const { return n; }
    bool guardsIntact() const { return data.front() == kGuard && data.back() == kGuard; }
    void fill(float v) {
        for (long i = 0; i < n; ++i) (*this)[i] = v;
    }

private:
    std::vector<float> data;
    long n;
};

}  // namespace moduletest
