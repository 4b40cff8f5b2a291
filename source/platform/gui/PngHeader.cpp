/*
 * Checks the first 24 bytes of a PNG stream: the eight-byte signature, then a first chunk that
 * must have length 13 and type IHDR, whose width and height are read as big-endian 32-bit numbers.
 * isAcceptablePngHeader then applies the size limits, and output values are set only on success.
 */
#include "platform/gui/PngHeader.h"

#include <cstring>

namespace VSTGUI {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kHeaderChunkLength = 13;

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

bool readPngSize(const unsigned char* head, std::size_t size, std::uint32_t& width, std::uint32_t& height) {
    if (!head || size < kPngHeaderSize) return false;
    if (std::memcmp(head, kSignature, sizeof kSignature) != 0) return false;
    if (bigEndian32(head + 8) != kHeaderChunkLength || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    width = bigEndian32(head + 16);
    height = bigEndian32(head + 20);
    return true;
}

bool isAcceptablePngHeader(const unsigned char* head, std::size_t size) {
    std::uint32_t width = 0, height = 0;
    if (!readPngSize(head, size, width, height)) return false;
    // The sides are checked first, then the pixel count in 64 bits. For example, 8192×4096 =
    // 33,554,432 passes exactly, while 8192×4097 is refused although both sides are within 16384.
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           std::uint64_t(width) * height <= kMaxPicturePixels;
}

}  // namespace VSTGUI
