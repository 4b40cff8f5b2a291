/*
 * Implements the picture class: construction checked by image_size_ok, copying through the sized
 * constructor plus memcpy, per-pixel channel arithmetic, and file input and output handed to the
 * light-map and Targa routines. Rectangle and row work goes through PixelBlock views of the pixel
 * buffer. Load builds the new picture separately and swaps it in only on success, and assignment
 * swaps in a fresh copy.
 */
#include "mycommon/pixels/Image_t.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "mycommon/pixels/LightMapFile.h"
#include "mycommon/pixels/PixelBlock.h"
#include "mycommon/pixels/Targa.h"

namespace {

// Truncates toward zero: 100 * 1.5 gives 150, while 200 * 1.5 = 300 becomes 255 and any negative
// product becomes 0.
int clampChannel(float v) {
    if (!(v > 0.0f)) return 0;   // NaN too
    return v >= 255.0f ? 255 : static_cast<int>(v);
}

PixelBlock blockOf(const Image_t& image) { return PixelBlock{image.getData(), image.getWidth(), image.getHeight()}; }

long pixelCount(const Image_t& image) { return static_cast<long>(image.getWidth()) * image.getHeight(); }

}  // namespace

bool image_size_ok(long width, long height) {
    // Example: 4096 x 4096 passes, 4097 x 4096 fails on the pixel count, and 70000 x 1 fails on
    // the side.
    return width >= 0 && height >= 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

Image_t::Image_t(int width, int height) {
    // A zero width or height also leaves the picture empty, 0 x 0 with null data.
    if (!image_size_ok(width, height) || width == 0 || height == 0) return;
    // The trailing () zeroes the pixels; xres and yres are set only after the allocation succeeds,
    // so a failure also leaves an empty picture.
    data.reset(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(width) * height]());
    if (!data) return;
    xres = width;
    yres = height;
}

// Delegating to the sized constructor gives the same dimensions; if that allocation fails, data
// stays null, the copy is an empty picture and nothing is copied.
Image_t::Image_t(const Image_t& other) : Image_t(other.xres, other.yres) {
    if (data) std::memcpy(data.get(), other.data.get(), static_cast<std::size_t>(pixelCount(other)) * sizeof(std::uint32_t));
}

Image_t& Image_t::operator=(const Image_t& other) {
    if (this != &other) {
        // Copy and swap: the old pixels are released when copy leaves scope.
        Image_t copy(other);
        swap(copy);
    }
    return *this;
}

void Image_t::swap(Image_t& other) noexcept {
    std::swap(xres, other.xres);
    std::swap(yres, other.yres);
    std::swap(data, other.data);
}

void Image_t::scale(float r, float g, float b) {
    for (long i = 0, n = pixelCount(*this); i < n; ++i) {
        const std::uint32_t p = data[i];
        data[i] = make_pixel(clampChannel(pixel_red(p) * r), clampChannel(pixel_green(p) * g),
                             clampChannel(pixel_blue(p) * b));
    }
}

void Image_t::shift_rgb(int a, int b, int c) {
    const auto valid = [](int index) { return index >= 0 && index <= 2; };
    if (!valid(a) || !valid(b) || !valid(c)) return;
    for (long i = 0, n = pixelCount(*this); i < n; ++i) {
        const std::uint32_t p = data[i];
        const int channel[3] = {pixel_red(p), pixel_green(p), pixel_blue(p)};
        // Example: shift_rgb(2, 1, 0) swaps red and blue, since the new red is channel[2], the old
        // blue.
        data[i] = make_pixel(channel[a], channel[b], channel[c]);
    }
}

void Image_t::fill_rect(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    pixel_fill(blockOf(*this), x1, y1, x2, y2, colour);
}

void Image_t::copy(const Image_t* source, int x, int y) {
    if (source) blit(source, x, y, 0, 0, source->xres, source->yres);
}

void Image_t::blit(const Image_t* source, int dx, int dy, int sx1, int sy1, int sx2, int sy2) {
    if (source) pixel_blit(blockOf(*this), dx, dy, blockOf(*source), sx1, sy1, sx2, sy2);
}

void Image_t::soften() {
    // Each new pixel reads only pixels to its right and below, which are
    // not yet changed, so this works in place.
    for (int y = 0; y + 1 < yres; ++y) {
        // Both loops stop one short of the last row and column, so below and x + 1 stay inside the
        // picture.
        std::uint32_t* row = data.get() + static_cast<long>(y) * xres;
        const std::uint32_t* below = row + xres;
        for (int x = 0; x + 1 < xres; ++x) {
            const std::uint32_t q[4] = {row[x], row[x + 1], below[x], below[x + 1]};
            const auto sum = [&q](int (*channel)(std::uint32_t)) {
                // Shifting by 2 divides by four, rounding down: 10, 11, 11 and 11 sum to 43 and
                // average to 10.
                return (channel(q[0]) + channel(q[1]) + channel(q[2]) + channel(q[3])) >> 2;
            };
            row[x] = make_pixel(sum(pixel_red), sum(pixel_green), sum(pixel_blue));
        }
    }
}

bool Image_t::add(const Image_t* other) {
    if (!other || other->xres != xres || other->yres != yres) return false;
    for (long i = 0, n = pixelCount(*this); i < n; ++i) {
        const std::uint32_t a = data[i], b = other->data[i];
        // Channels are added as ints before the limit, so 200 + 100 gives 255 instead of wrapping
        // to 44.
        data[i] = make_pixel(std::min(pixel_red(a) + pixel_red(b), 255), std::min(pixel_green(a) + pixel_green(b), 255),
                             std::min(pixel_blue(a) + pixel_blue(b), 255));
    }
    return true;
}

bool Image_t::sub(const Image_t* other) {
    if (!other || other->xres != xres || other->yres != yres) return false;
    for (long i = 0, n = pixelCount(*this); i < n; ++i) {
        const std::uint32_t a = data[i], b = other->data[i];
        data[i] = make_pixel(std::max(pixel_red(a) - pixel_red(b), 0), std::max(pixel_green(a) - pixel_green(b), 0),
                             std::max(pixel_blue(a) - pixel_blue(b), 0));
    }
    return true;
}

void Image_t::flip_y() { pixel_flip_y(blockOf(*this)); }

bool Image_t::SaveLMAP(const char* path) const { return write_light_map(path, *this); }

bool Image_t::LoadLMAP(const char* path) { return read_light_map(path, *this); }

bool Image_t::Save(const char* path) const { return writeTarga(path, this); }

bool Image_t::Load(const char* path) {
    // loadTarga gives a new picture or null; swapping only after success keeps this picture as it
    // was on failure, and the old pixels go away with loaded.
    std::unique_ptr<Image_t> loaded = loadTarga(path);
    if (!loaded) return false;
    swap(*loaded);
    return true;
}
