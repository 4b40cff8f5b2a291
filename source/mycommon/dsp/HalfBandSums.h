#pragma once
// The sums of the half-band decimator, for one stretch of kept results:
// acc[k] = centre x even[k] + the odd taps upwards x the odd row, in
// Process33's order. Written once and compiled twice, for any x86-64 and
// for AVX2 (a source named ...Avx2.cpp; see tarvon2/dsp/base/CpuDispatch.h):
// the order of every sum is the same, so both copies give the same bits.
//
// In an unnamed namespace: each copy keeps its own. The rows and the sums
// never overlap (restrict), so the compiler runs several results at once.

extern const double fir1_33[33];

namespace halfband {
namespace {

constexpr int kChunk = 64;      // kept results per stretch
constexpr int kOddPast = 16;    // odd-row history a result reaches back
constexpr int kEvenPast = 8;    // even-row history

[[gnu::always_inline]] inline void sums(const double* __restrict odd, const double* __restrict even,
                                        double* __restrict acc) {
    const double* t = fir1_33;
    for (int k = 0; k < kChunk; ++k) acc[k] = t[16] * even[k];
    for (int i = 0; i < 16; ++i) {
        const double c = t[2 * i + 1];
        const double* row = odd + (kOddPast - 1 - i);
        for (int k = 0; k < kChunk; ++k) acc[k] += c * row[k];
    }
}

}  // namespace
}  // namespace halfband
