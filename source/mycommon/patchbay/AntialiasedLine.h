#pragma once
// A three-pixel-wide line set straight into a pixel buffer, stepping along
// its longer axis in 16.16 fixed point; the fraction of the position does
// not shade the pixels. Used by the cord's pixel-buffer drawing.
#include <cstdint>

// Pixels are straight 0xAARRGGBB words, `width` per row. Pixels that
// fall outside the buffer are left out. Equal ends draw nothing.
void antialiasedLine(std::uint32_t* pixels, int width, int height, int x1, int y1, int x2, int y2, int red, int green,
                     int blue);
