/*
 * Copies pixels between cairo image surfaces and caller buffers of 32-bit ARGB words whose colour
 * is not premultiplied. Cairo's ARGB32 format stores colour premultiplied by alpha, so reads
 * divide it out and writes multiply it in. For RGB24 surfaces the top byte is forced to opaque
 * both ways. Both directions clip the requested area to the surface, flush pending drawing before
 * touching the raw data, and return the number of pixels copied (0 for a null buffer, a surface
 * that is not ARGB32 or RGB24, or no overlap).
 */
#include "platform/gui/SurfacePixels.h"

#include <cairo.h>

#include <algorithm>

namespace VSTGUI {

namespace {

std::uint32_t unpremultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 0) return 0;
    if (a == 255) return p;
    // Rounded division, clamped in case a stored channel exceeds alpha. Example: a=128, c=64 gives
    // (16320+64)/128 = 128.
    const auto ch = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (ch((p >> 16) & 255) << 16) | (ch((p >> 8) & 255) << 8) | ch(p & 255);
}

std::uint32_t premultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    // Rounded: a=128, c=128 gives (16384+127)/255 = 64, which unpremultiply turns back into 128.
    const auto ch = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (ch((p >> 16) & 255) << 16) | (ch((p >> 8) & 255) << 8) | ch(p & 255);
}

bool isImage(cairo_surface_t* s) {
    return s && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE &&
           (cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32 ||
            cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24);
}

// The part of `a` inside `b`; empty (w or h 0) when they do not meet.
PixelArea intersect(const PixelArea& a, const PixelArea& b) {
    PixelArea r;
    // Example: a spanning x 5..15 and b spanning 0..8 give x=5, w=3; if they do not meet, the
    // width is held at 0.
    r.x = std::max(a.x, b.x);
    r.y = std::max(a.y, b.y);
    r.w = std::max(0, std::min(a.x + a.w, b.x + b.w) - r.x);
    r.h = std::max(0, std::min(a.y + a.h, b.y + b.h) - r.y);
    return r;
}

PixelArea wholeSurface(cairo_surface_t* s) {
    return PixelArea{0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
}

}  // namespace

int readSurfacePixels(cairo_surface_t* surface, const PixelArea& area, std::uint32_t* out, int outStride) {
    if (!out || !isImage(surface)) return 0;
    const PixelArea c = intersect(area, wholeSurface(surface));
    if (c.w == 0 || c.h == 0) return 0;
    cairo_surface_flush(surface);
    const unsigned char* base = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    for (int y = c.y; y < c.y + c.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(base + static_cast<long>(y) * stride);
        // The buffer is indexed from the requested area's origin, not the clipped one. An area
        // starting at x=-2 fills from buffer column 2, and buffer cells outside the surface are
        // left untouched.
        std::uint32_t* dst = out + static_cast<long>(y - area.y) * outStride + (c.x - area.x);
        for (int x = c.x; x < c.x + c.w; ++x)
            *dst++ = opaque ? (row[x] | 0xFF000000u) : unpremultiply(row[x]);
    }
    return c.w * c.h;
}

int writeSurfacePixels(cairo_surface_t* surface, const PixelArea& area, const std::uint32_t* in, int inStride,
                       const PixelArea& limit) {
    if (!in || !isImage(surface)) return 0;
    // The extra limit narrows where writes may land; outside it the surface keeps its pixels.
    const PixelArea c = intersect(intersect(area, wholeSurface(surface)), limit);
    if (c.w == 0 || c.h == 0) return 0;
    cairo_surface_flush(surface);
    unsigned char* base = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    for (int y = c.y; y < c.y + c.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<long>(y) * stride);
        const std::uint32_t* src = in + static_cast<long>(y - area.y) * inStride + (c.x - area.x);
        for (int x = c.x; x < c.x + c.w; ++x, ++src) row[x] = opaque ? (*src | 0xFF000000u) : premultiply(*src);
    }
    // Tells cairo which pixels changed through the raw data, so it does not keep stale copies.
    cairo_surface_mark_dirty_rectangle(surface, c.x, c.y, c.w, c.h);
    return c.w * c.h;
}

}  // namespace VSTGUI
