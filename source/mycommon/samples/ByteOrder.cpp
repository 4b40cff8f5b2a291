/*
 * Byte-order helpers for sample files: swaps, big-endian 32-bit reads and writes, and conversion
 * between unsigned integers and the 80-bit extended format, whose 16-bit sign and exponent come
 * before a 64-bit mantissa.
 */
#include "mycommon/samples/ByteOrder.h"

#include <cstring>

#include "mycommon/files/ByteOrder.h"

// The sample-file names for the swaps the host chunk reader also uses.
std::uint32_t flipEndian32(std::uint32_t v) { return flip_words(v); }

std::uint16_t flipEndian16(std::uint16_t v) { return flip_short(v); }

void FlipLong(unsigned char* b) {
    // Copying through a local word means b need not be aligned for uint32_t.
    std::uint32_t v;
    std::memcpy(&v, b, 4);
    v = flip_words(v);
    std::memcpy(b, &v, 4);
}

std::uint32_t FetchLong(const unsigned char* b) {
    return (static_cast<std::uint32_t>(b[0]) << 24) | (static_cast<std::uint32_t>(b[1]) << 16) |
           (static_cast<std::uint32_t>(b[2]) << 8) | static_cast<std::uint32_t>(b[3]);
}

void StoreLong(std::uint32_t v, unsigned char* b) {
    b[0] = static_cast<unsigned char>(v >> 24);
    b[1] = static_cast<unsigned char>(v >> 16);
    b[2] = static_cast<unsigned char>(v >> 8);
    b[3] = static_cast<unsigned char>(v);
}

std::uint32_t ConvertFloat(const unsigned char* e) {
    const unsigned exponent = (static_cast<unsigned>(e[0]) << 8) | e[1];
    if (exponent & 0x8000u) return 0;                     // negative
    if (exponent < 16383u || exponent > 16383u + 31u) return 0;
    const std::uint32_t mantissa = FetchLong(e + 2);
    // Only the top 32 mantissa bits are read. 44100 is stored with exponent 16398 (0x400E) and
    // mantissa 0xAC440000, so shift is 16 and the result is 0xAC44, which is 44100.
    const int shift = 31 - static_cast<int>(exponent - 16383u);   // 0..31
    if (shift == 0) return mantissa;
    const std::uint32_t whole = mantissa >> shift;
    const std::uint32_t roundBit = (mantissa >> (shift - 1)) & 1u;
    return whole + roundBit;   // cannot wrap: shift >= 1 leaves headroom
}

void StoreFloat(std::uint32_t v, unsigned char* e) {
    std::memset(e, 0, 10);
    if (v == 0) return;
    unsigned exponent = 16383u + 31u;
    // Each shift that moves v up towards a set top bit lowers the exponent by one, so 44100 takes
    // 16 shifts to reach 16398.
    while (!(v & 0x80000000u)) {
        v <<= 1;
        --exponent;
    }
    e[0] = static_cast<unsigned char>(exponent >> 8);
    e[1] = static_cast<unsigned char>(exponent);
    StoreLong(v, e + 2);
}
