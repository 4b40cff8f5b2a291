/*
 * Tests the byte run-length coder: RLECompress packs into a buffer sized by rle_packed_bound and
 * returns the packed length, and RLEUncompress unpacks into a buffer of known size and returns how
 * many bytes it wrote. Known vectors fix the packed format, random inputs check round trips
 * against the bound, and malformed packed data is checked with guard bytes to stop at n.
 */
#include "mycommon/pixels/RLE.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Sizes the output for the worst case first, then trims it to the length RLECompress reports.
Bytes pack(const Bytes& in) {
    Bytes out(rle_packed_bound(in.size()));
    out.resize(RLECompress(out.data(), in.data(), in.size()));
    return out;
}

}  // namespace

TEST(RLE, PacksTheKnownVectors) {
    struct Case {
        Bytes in, packed;
    };
    // 200 nines split into runs of 127 and 73, so one packet holds at most 127 bytes; an empty
    // input packs to nothing.
    const Case cases[] = {
        {{5, 5, 5}, {3, 5}},
        {{1, 2, 3}, {0xFD, 1, 2, 3}},
        {{1, 2, 2, 2}, {0xFF, 1, 3, 2}},
        {Bytes(200, 9), {127, 9, 73, 9}},
        {{7}, {0xFF, 7}},
        {{}, {}},
        // A literal gives back the equal bytes a run continues with.
        {{1, 2, 3, 3, 3, 3}, {0xFE, 1, 2, 4, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pack(c.in), c.packed) << "input of " << c.in.size() << " bytes";
        Bytes back(c.in.size());
        // Decoding the expected packed bytes must report the input length and give back the same
        // bytes.
        EXPECT_EQ(RLEUncompress(back.data(), c.packed.data(), back.size(), c.packed.size()), c.in.size());
        EXPECT_EQ(back, c.in);
    }
}

TEST(RLE, RoundTripsAndStaysWithinItsBound) {
    std::mt19937 rng(1234);
    for (int trial = 0; trial < 200; ++trial) {
        // Lengths from 0 to 1999, from a fixed seed so a failure repeats on the next run.
        const std::size_t n = rng() % 2000;
        Bytes in(n);
        // Runs and noise mixed, from byte values few enough to repeat.
        for (std::size_t i = 0; i < n; ++i) in[i] = (rng() % 4 == 0) ? static_cast<unsigned char>(rng()) : in[i ? i - 1 : 0];
        const Bytes packed = pack(in);
        // The packed size must stay within rle_packed_bound for that length.
        EXPECT_LE(packed.size(), rle_packed_bound(n));
        Bytes back(n);
        ASSERT_EQ(RLEUncompress(back.data(), packed.data(), n, packed.size()), n);
        EXPECT_EQ(back, in);
    }
    // Noise with no repeats at all is the worst case: literal packets of 127.
    Bytes noise(1000);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>(i % 251);
    // i % 251 never equals its neighbour across 1000 bytes, so no run forms and the output reaches
    // the bound exactly.
    EXPECT_EQ(pack(noise).size(), rle_packed_bound(noise.size()));
}

TEST(RLE, HostilePackedDataStopsInsideItsBuffers) {
    struct Case {
        const char* what;
        Bytes packed;
        std::size_t n, written;
    };
    // Each case gives the packed bytes, the output size n and the count RLEUncompress must report:
    // a count of 0 or -128 ends decoding with what came before, a packet whose bytes are missing
    // writes nothing more, and runs or literals longer than the room left are cut at n.
    const Case cases[] = {
        {"count 0", {0, 1, 2}, 4, 0},
        {"count -128", {2, 9, 0x80, 1}, 4, 2},
        {"run without its byte", {3}, 4, 0},
        {"literal cut short", {0xFC, 1, 2}, 4, 0},
        {"run past the end is cut", {100, 9}, 4, 4},
        {"literal past the end is cut", {0xFB, 1, 2, 3, 4, 5}, 3, 3},
        {"data ends early", {2, 9}, 4, 2},
        {"nothing at all", {}, 4, 0},
    };
    for (const Case& c : cases) {
        // Guard bytes after the output catch any write past n.
        Bytes out(c.n + 8, 0xEE);
        EXPECT_EQ(RLEUncompress(out.data(), c.packed.data(), c.n, c.packed.size()), c.written) << c.what;
        // Every byte past n must still hold 0xEE.
        for (std::size_t i = c.n; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << c.what;
    }
}
