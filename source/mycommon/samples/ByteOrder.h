#pragma once
// Byte-order helpers for sample files: swaps, big-endian 32-bit fetch and
// store, and the 80-bit extended float that AIFF uses for its sample rate.
#include <cstdint>

std::uint32_t flipEndian32(std::uint32_t v);
std::uint16_t flipEndian16(std::uint16_t v);
void FlipLong(unsigned char* bytes);                       // reverses 4 bytes in place
std::uint32_t FetchLong(const unsigned char* bytes);       // big-endian read
void StoreLong(std::uint32_t v, unsigned char* bytes);     // big-endian write

// 80-bit extended (big-endian, as stored) to an unsigned integer, rounding
// half up. Valid for 1 .. 2^32-1; anything else (zero, negative, fractions
// below 1, exponents past 31 bits) gives 0.
std::uint32_t ConvertFloat(const unsigned char* extended10);
// Unsigned integer to an 80-bit extended (10 bytes, big-endian).
void StoreFloat(std::uint32_t v, unsigned char* extended10);
