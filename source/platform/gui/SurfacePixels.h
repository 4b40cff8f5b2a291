#pragma once
// Straight (not premultiplied) 0xAARRGGBB exchange with the pixels of a
// cairo image surface; bitmaps and draw contexts both hand their pixels to
// software pixel work through it.
#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

// A whole-pixel rectangle of a surface: (x, y) top-left, w x h pixels.
struct PixelArea {
    int x = 0, y = 0, w = 0, h = 0;
};

// Copies the pixels of `area` that lie inside the surface into `out`, a
// block of rows `outStride` words apart whose first word stands for the
// area's top-left pixel; words for pixels outside the surface are left
// alone. Returns the number of pixels copied (0 when the surface is not an
// image).
int readSurfacePixels(cairo_surface_t* surface, const PixelArea& area, std::uint32_t* out, int outStride);

// The reverse: writes the pixels of `area` that lie inside both the
// surface and `limit` (in surface pixels) from `in`.
int writeSurfacePixels(cairo_surface_t* surface, const PixelArea& area, const std::uint32_t* in, int inStride,
                       const PixelArea& limit);

}  // namespace VSTGUI
