#include "mycommon/dsp/FastMath.h"

#include <cstdint>
#include <cstring>

namespace {

// Returned widened and unsigned, so subtracting the bits of 1.0 can go negative without overflow.
std::int64_t bitsOf(float x) {
    std::uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return static_cast<std::int64_t>(u);
}

float fromBits(std::int64_t v) {
    const std::uint32_t u = static_cast<std::uint32_t>(static_cast<std::uint64_t>(v));   // modulo 2^32
    float x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

// Clamps n - 1 to 0 .. 31.
int shiftFor(int n) {
    const int s = n - 1;
    return s < 0 ? 0 : (s > 31 ? 31 : s);
}

constexpr std::int64_t kOneBits = 0x3F800000;

}  // namespace

float fastpower(float x, int n) {
    const std::int64_t d = bitsOf(x) - kOneBits;
    // Example: 4.0f has bits 0x40800000, so d is 0x01000000; with n 2 it doubles to 0x02000000,
    // giving bits 0x41800000, which is 16.0f.
    return fromBits(d * (std::int64_t{1} << shiftFor(n)) + kOneBits);
}

float fastroot(float x, int n) {
    const std::int64_t d = bitsOf(x) - kOneBits;
    const int s = shiftFor(n);
    // Arithmetic shift: floor division by 2^s, also for negative d.
    const std::int64_t q = d >= 0 ? (d >> s) : -((-d - 1) >> s) - 1;
    return fromBits(q + kOneBits);
}

float shapeChebyshev(float x, const float* c, int count) {
    if (!c || count <= 0) return 0.0f;
    float tPrev = 1.0f;   // T0
    float t = x;          // T1
    float sum = c[0] * t;
    for (int i = 1; i < count; ++i) {
        // Recurrence T(k+1) = 2x T(k) - T(k-1); c[0] weights T1, so no constant term.
        const float tNext = 2.0f * x * t - tPrev;
        tPrev = t;
        t = tNext;
        sum += c[i] * t;
    }
    return sum;
}
