#pragma once
// The plain picture record and its free functions: the same pixels as
// Image_t (0x00RRGGBB, row by row) in a record made with the C allocator.
#include <cstdint>

struct image_t {
    int xres;
    int yres;
    std::uint32_t* data;
};

// A record with zeroed pixels; null for a size image_size_ok refuses or
// when memory is short.
image_t* new_image(int width, int height);
// Releases the pixels and the record; null is allowed.
void delete_image(image_t* image);
void flip_image_y(image_t* image);
// As Image_t::fill_rect and Image_t::blit, clipped to both records.
void blit_fill(image_t* image, int x1, int y1, int x2, int y2, std::uint32_t colour);
void blit_image(image_t* dst, int dx, int dy, const image_t* src, int sx1, int sy1, int sx2, int sy2);
