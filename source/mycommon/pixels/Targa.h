#pragma once
// Truevision Targa (TGA) files: read uncompressed or run-length packed at
// 16 or 24 bits per pixel, written uncompressed at 24 bits. The 18-byte
// header gives the image type (bit 3: run-length packed) at byte 2, width
// and height at bytes 12 and 14 (little-endian 16-bit) and the depth at
// byte 16; the rows follow bottom row first.
#include <cstddef>
#include <memory>

class Image_t;

constexpr int kTargaHeaderSize = 18;

// A new picture from the file, or null when the file cannot be opened, its
// depth is not 16 or 24, its size is one image_size_ok refuses, or its
// pixel data ends before the picture is full. Prints what it reads to the
// standard output.
std::unique_ptr<Image_t> loadTarga(const char* path);
// The same from the bytes of a file, without printing.
std::unique_ptr<Image_t> readTargaBytes(const unsigned char* bytes, std::size_t size);

// Writes the picture; false when it cannot be written (too large for the
// format, or the file cannot be made), and the file that was there stays.
bool writeTarga(const char* path, const Image_t* image);
