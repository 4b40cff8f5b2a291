/*
 * Implements the clipped fill, copy and row flip on raw pixel blocks; each routine returns at once
 * on null pixel data and trims its rectangle to the pixels that exist before touching memory.
 */
#include "mycommon/pixels/PixelBlock.h"

#include <algorithm>
#include <cstring>

void pixel_fill(const PixelBlock& image, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    if (!image.data) return;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, image.width);
    y2 = std::min(y2, image.height);
    // max(x1, x2) keeps the span from running backwards when x1 lies past x2, so such a row fills
    // nothing.
    for (int y = y1; y < y2; ++y) std::fill(image.data + static_cast<long>(y) * image.width + x1,
                                            image.data + static_cast<long>(y) * image.width + std::max(x1, x2), colour);
}

void pixel_blit(const PixelBlock& dst, int dx, int dy, const PixelBlock& src, int sx1, int sy1, int sx2, int sy2) {
    if (!dst.data || !src.data) return;
    // Cut the source rectangle to the source, moving the destination along.
    if (sx1 < 0) { dx -= sx1; sx1 = 0; }
    if (sy1 < 0) { dy -= sy1; sy1 = 0; }
    sx2 = std::min(sx2, src.width);
    sy2 = std::min(sy2, src.height);
    // Then cut it to where it lands in the destination.
    if (dx < 0) { sx1 -= dx; dx = 0; }
    if (dy < 0) { sy1 -= dy; dy = 0; }
    // Example: a destination 10 wide with dx = 7 takes at most 3 columns, sx1 to sx1 + 3.
    sx2 = std::min(sx2, sx1 + (dst.width - dx));
    sy2 = std::min(sy2, sy1 + (dst.height - dy));
    if (sx2 <= sx1 || sy2 <= sy1) return;
    const std::size_t rowBytes = static_cast<std::size_t>(sx2 - sx1) * sizeof(std::uint32_t);
    for (int y = sy1; y < sy2; ++y)
        std::memmove(dst.data + static_cast<long>(dy + y - sy1) * dst.width + dx,
                     src.data + static_cast<long>(y) * src.width + sx1, rowBytes);
}

void pixel_flip_y(const PixelBlock& image) {
    if (!image.data) return;
    // The loop stops when top meets bottom, so the middle row of an odd height stays put and a
    // height of 0 or 1 swaps nothing.
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.data + static_cast<long>(top) * image.width,
                         image.data + static_cast<long>(top + 1) * image.width,
                         image.data + static_cast<long>(bottom) * image.width);
}
