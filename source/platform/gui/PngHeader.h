#pragma once
// What a PNG image declares in its header, read before anything is decoded,
// so that a picture no panel needs is refused before memory is taken for
// it: a small file may declare an image of gigabytes.
#include <cstddef>
#include <cstdint>

namespace VSTGUI {

constexpr std::uint32_t kMaxPictureSide = 16384;                 // pixels on either side
constexpr std::uint64_t kMaxPicturePixels = 32ull * 1024 * 1024;  // pixels in all
// The signature, then the first chunk (IHDR): its length, type, width and height.
constexpr std::size_t kPngHeaderSize = 24;

// The declared size; false when the bytes do not begin a PNG image.
bool readPngSize(const unsigned char* head, std::size_t size, std::uint32_t& width, std::uint32_t& height);
// A PNG image whose declared size lies within the bounds above.
bool isAcceptablePngHeader(const unsigned char* head, std::size_t size);

}  // namespace VSTGUI
