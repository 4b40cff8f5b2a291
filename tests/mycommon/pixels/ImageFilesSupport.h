#pragma once
// Byte-level fixtures for the picture file tests.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace pixeltest {

using Bytes = std::vector<unsigned char>;

inline void putLe(Bytes& b, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i, v >>= 8) b.push_back(static_cast<unsigned char>(v & 255));
}

inline Bytes lightMapBytes(std::int64_t w, std::int64_t h, const Bytes& packed, std::int64_t packedSize) {
    Bytes b = {'L', 'M', 'A', 'P', 0, 0, 0, 0};
    putLe(b, static_cast<std::uint64_t>(w), 8);
    putLe(b, static_cast<std::uint64_t>(h), 8);
    putLe(b, 0, 8);
    putLe(b, static_cast<std::uint64_t>(packedSize), 8);
    b.insert(b.end(), packed.begin(), packed.end());
    return b;
}

// An 18-byte Targa header followed by the pixel bytes.
inline Bytes targaBytes(int type, int w, int h, int depth, const Bytes& pixels) {
    // Made whole and filled in place: GCC 12 at -O3 warns (wrongly) about
    // the copy when pixels are inserted behind a short vector.
    Bytes b(18 + pixels.size(), 0);
    b[2] = static_cast<unsigned char>(type);
    b[12] = static_cast<unsigned char>(w & 255);
    b[13] = static_cast<unsigned char>(w >> 8);
    b[14] = static_cast<unsigned char>(h & 255);
    b[15] = static_cast<unsigned char>(h >> 8);
    b[16] = static_cast<unsigned char>(depth);
    std::copy(pixels.begin(), pixels.end(), b.begin() + 18);
    return b;
}

inline void writeBytes(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}

inline Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace pixeltest
