#pragma once
// A block whose control signal only repeats one pair of values: settled
// smoothers ripple between two numbers, and sums and products of such
// ripples ripple too. Whatever a stage computes sample by sample from such
// inputs alone repeats the same pair; it is computed for the first two
// samples and the rest of the block is filled from them.

#include <cstdint>
#include <cstring>

namespace dsp {

// Every sample from the third on equals, bit for bit, the one two before
// (so 0 and -0 differ, and a NaN repeats only as the same NaN).
inline bool repeatsInPairs(const float* x, long n) {
    std::uint32_t differ = 0;   // a flag the loop can take several samples at a time for
    for (long i = 2; i < n; ++i) {
        std::uint32_t a, b;
        std::memcpy(&a, &x[i], sizeof a);
        std::memcpy(&b, &x[i - 2], sizeof b);
        differ |= a ^ b;
    }
    return differ == 0;
}

// The first two samples repeated over the rest of the block.
inline void fillPairs(float* x, long n) {
    if (n < 3) return;
    const float a = x[0], b = x[1];
    long i = 2;
    for (; i + 1 < n; i += 2) {
        x[i] = a;
        x[i + 1] = b;
    }
    if (i < n) x[i] = a;
}

// The same for a stage that writes each input sample twice (at twice the
// rate): the first four samples repeated over the rest.
inline void fillQuads(float* x, long n) {
    for (long i = 4; i < n; ++i) x[i] = x[i - 4];
}

}  // namespace dsp
