#pragma once
// The light-map file (LMAP): a 40-byte little-endian header (the magic
// "LMAP" and four zero bytes, width, height, a reserved 0 and the packed
// size, each 64-bit) followed by width x height light bytes, row by row
// from the top, packed by RLECompress. The light byte of a pixel is its
// red channel.
#include <cstddef>

class Image_t;
class ImageFileReader;

constexpr int kLightMapHeaderSize = 40;

// Writes the picture's red channel; false when the file cannot be written
// (what was there before then stays).
bool write_light_map(const char* path, const Image_t& image);

// Reads a light map into a new picture of the file's size (red = light,
// green = blue = 0). False, with `into` unchanged, when the file cannot be
// opened, has the wrong magic, claims a size outside image_size_ok or more
// packed bytes than it holds, or its packed data does not fill the picture.
bool read_light_map(const char* path, Image_t& into);
// The same from the bytes of a file.
bool read_light_map_bytes(const unsigned char* bytes, std::size_t size, Image_t& into);
