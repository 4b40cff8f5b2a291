#pragma once
// The byte run-length packing of light-map files. A packet is a signed
// count byte c: 1..127 means the next byte stands for c equal bytes,
// -1..-127 means the next -c bytes follow as they are.
#include <cstddef>

// Upper bound of what RLECompress writes for n bytes: n + ceil(n / 127).
constexpr std::size_t rle_packed_bound(std::size_t n) { return n + (n + 126) / 127; }

// Packs n bytes of src into dst (room for rle_packed_bound(n) bytes) and
// returns the number of packed bytes.
std::size_t RLECompress(unsigned char* dst, const unsigned char* src, std::size_t n);

// Unpacks at most `packedSize` bytes of `packed` into dst until n bytes are
// written. Packed data comes from files: a count of 0 or -128 or a packet
// cut short by the end of the data ends the unpacking, and a run past n
// bytes is cut at n. Returns the number of bytes written; less than n
// means the data did not hold the whole picture.
std::size_t RLEUncompress(unsigned char* dst, const unsigned char* packed, std::size_t n, std::size_t packedSize);
