#pragma once
// Rectangle work on a block of 32-bit pixels, row by row, shared by the
// picture class and the plain picture record. Every operation clips to the
// pixels that exist: a rectangle reaching outside an image touches only
// the part inside it.
#include <cstdint>

struct PixelBlock {
    std::uint32_t* data;
    int width;
    int height;
};

// Pixels with x1 <= x < x2 and y1 <= y < y2 become colour.
void pixel_fill(const PixelBlock& image, int x1, int y1, int x2, int y2, std::uint32_t colour);

// The source pixels with sx1 <= x < sx2 and sy1 <= y < sy2, placed with
// their top-left pixel at (dx, dy). Source and destination may be the
// same block only when the rectangles do not overlap.
void pixel_blit(const PixelBlock& dst, int dx, int dy, const PixelBlock& src, int sx1, int sy1, int sx2, int sy2);

// Reverses the order of the rows.
void pixel_flip_y(const PixelBlock& image);
