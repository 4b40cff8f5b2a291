/*
 * Allocates, frees and edits image_t records with the C allocator, wrapping each record's pixels
 * in a PixelBlock so the shared clipping routines do the rectangle work.
 */
#include "mycommon/pixels/ImageRecord.h"

#include <cstdlib>

#include "mycommon/pixels/Image_t.h"
#include "mycommon/pixels/PixelBlock.h"

namespace {

PixelBlock blockOf(const image_t* image) { return PixelBlock{image->data, image->xres, image->yres}; }

}  // namespace

image_t* new_image(int width, int height) {
    if (!image_size_ok(width, height)) return nullptr;
    auto* image = static_cast<image_t*>(std::malloc(sizeof(image_t)));
    if (!image) return nullptr;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // A picture with zero pixels keeps a null pixel pointer instead of a zero-length allocation;
    // calloc zeroes the pixels.
    image->data = n ? static_cast<std::uint32_t*>(std::calloc(n, sizeof(std::uint32_t))) : nullptr;
    // Only a failed nonzero allocation counts as a failure, and the record is freed then so
    // nothing leaks.
    if (n && !image->data) {
        std::free(image);
        return nullptr;
    }
    image->xres = width;
    image->yres = height;
    return image;
}

void delete_image(image_t* image) {
    if (!image) return;
    std::free(image->data);
    std::free(image);
}

void flip_image_y(image_t* image) {
    if (image) pixel_flip_y(blockOf(image));
}

void blit_fill(image_t* image, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    if (image) pixel_fill(blockOf(image), x1, y1, x2, y2, colour);
}

void blit_image(image_t* dst, int dx, int dy, const image_t* src, int sx1, int sy1, int sx2, int sy2) {
    if (dst && src) pixel_blit(blockOf(dst), dx, dy, blockOf(src), sx1, sy1, sx2, sy2);
}
