#pragma once
// Reading of picture files that come from anywhere: a binary input, from a
// file or from bytes in memory, that knows how many bytes are left, so a
// size in a header can be checked against the bytes really there before
// anything is allocated.
#include <cstddef>
#include <cstdint>
#include <cstdio>

class ImageFileReader {
public:
    explicit ImageFileReader(const char* path);
    ImageFileReader(const unsigned char* bytes, std::size_t size);
    ~ImageFileReader();
    ImageFileReader(const ImageFileReader&) = delete;
    ImageFileReader& operator=(const ImageFileReader&) = delete;

    bool isOpen() const { return file != nullptr || bytes != nullptr; }
    // Bytes not yet read.
    std::uint64_t remaining() const { return size - position; }
    // Reads exactly n bytes; false (and nothing further to trust) otherwise.
    bool read(void* out, std::size_t n);

private:
    std::FILE* file = nullptr;
    const unsigned char* bytes = nullptr;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
};

// Little-endian integers from a byte block.
inline std::uint32_t read_le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
inline std::int64_t read_le64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return static_cast<std::int64_t>(v);
}
inline void write_le16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v & 255);
    p[1] = static_cast<unsigned char>((v >> 8) & 255);
}
inline void write_le64(unsigned char* p, std::int64_t value) {
    auto v = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i, v >>= 8) p[i] = static_cast<unsigned char>(v & 255);
}
