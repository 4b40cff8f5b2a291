#pragma once
// Complex radix-2 FFT with a strongest-bin search, for pitch and level
// analysis. Unscaled; the result stays in the work buffer as interleaved
// (re, im) pairs until the next transform.
#include <cstddef>
#include <vector>

class CFFT {
public:
    static constexpr unsigned int kMaxSize = 1u << 22;

    CFFT() = default;
    CFFT(const CFFT&) = delete;
    CFFT& operator=(const CFFT&) = delete;

    // Transforms the first `count` samples (zero-padded to n) in direction
    // `sign` (+1 or -1). n must be a power of two from 1 to kMaxSize; any
    // other size leaves the buffer empty and returns 0.
    unsigned long ComplexFFT(const float* samples, unsigned long count, unsigned int n, int sign);

    unsigned long strongestBin() const { return maxBin; }
    const float* data() const { return work.empty() ? nullptr : work.data(); }
    std::size_t size() const { return work.size() / 2; }

    const double pi = 3.141592653589793;

private:
    unsigned long maxBin = 0;
    std::vector<float> work;
};
