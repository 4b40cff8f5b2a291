/*
 * Loads PNG images into cairo surfaces, then draws them and exchanges their pixels. Built-in
 * images are registered under one mutex into two tables, one keyed by number and one by name. The
 * resource constructor looks an image up and decodes it from memory. Files are decoded from an
 * open stream once their header passes isAcceptablePngHeader. Every surface goes through
 * acceptIfGood, so a bitmap holds either a working surface or null, and each pixel or drawing
 * method checks for null first.
 */
#include "platform/gui/CBitmap.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/gui/CDrawContext.h"
#include "platform/gui/PngHeader.h"
#include "platform/gui/SurfacePixels.h"

namespace VSTGUI {

namespace {

// A registered image's bytes, kept as a pointer and a length.
struct Resource {
    const unsigned char* data;
    std::size_t size;
};

// Built-in images of the bundle: registered once at start-up, read by the
// editor on the user-interface thread.
std::unordered_map<int, Resource>& resources() {
    static std::unordered_map<int, Resource> table;
    return table;
}
std::unordered_map<std::string, Resource>& namedResources() {
    static std::unordered_map<std::string, Resource> table;
    return table;
}
std::mutex& resourceMutex() {
    static std::mutex m;
    return m;
}

struct MemoryReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos;
};

cairo_status_t readFromMemory(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<MemoryReader*>(closure);
    // A read past the end fails the decode instead of leaving the buffer. Since pos never exceeds
    // size, the subtraction cannot wrap.
    if (length > r->size - r->pos) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t readFromFile(void* closure, unsigned char* out, unsigned int length) {
    // A short read, such as at the end of a truncated file, counts as an error.
    return std::fread(out, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                    : CAIRO_STATUS_READ_ERROR;
}

// On failure cairo returns an error surface rather than null. This function frees that surface and
// returns null.
cairo_surface_t* acceptIfGood(cairo_surface_t* s) {
    if (!s) return nullptr;
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

}  // namespace

// The header is read from the same open file that is then decoded, so the
// size checked is the size decoded.
cairo_surface_t* IPlatformBitmap::createFromPath(const char* path) {
    if (!path || !*path) return nullptr;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return nullptr;
    unsigned char head[kPngHeaderSize];
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    cairo_surface_t* s = nullptr;
    // A file shorter than the header gives a smaller count to the header test. The seek rewinds so
    // that cairo decodes from the first byte.
    if (isAcceptablePngHeader(head, got) && std::fseek(file, 0, SEEK_SET) == 0)
        s = acceptIfGood(cairo_image_surface_create_from_png_stream(readFromFile, file));
    std::fclose(file);
    return s;
}

cairo_surface_t* IPlatformBitmap::createFromMemory(const unsigned char* png, std::size_t size) {
    if (!png || size == 0 || !isAcceptablePngHeader(png, size)) return nullptr;
    MemoryReader reader{png, size, 0};
    return acceptIfGood(cairo_image_surface_create_from_png_stream(readFromMemory, &reader));
}

void CBitmap::registerResource(int id, const unsigned char* png, std::size_t size) {
    std::lock_guard<std::mutex> lock(resourceMutex());
    // Registering the same number again replaces the earlier bytes.
    resources()[id] = Resource{png, size};
}

void CBitmap::registerResource(const char* name, const unsigned char* png, std::size_t size) {
    // An empty name is refused, because an empty name marks a lookup by number.
    if (!name || !*name) return;
    std::lock_guard<std::mutex> lock(resourceMutex());
    namedResources()[name] = Resource{png, size};
}

CBitmap::CBitmap(const CResourceDescription& desc) {
    Resource r{nullptr, 0};
    {
        std::lock_guard<std::mutex> lock(resourceMutex());
        if (*desc.name()) {
            auto it = namedResources().find(desc.name());
            if (it != namedResources().end()) r = it->second;
        } else {
            auto it = resources().find(desc.id());
            if (it != resources().end()) r = it->second;
        }
    }
    // An unknown resource leaves data null and size 0, which createFromMemory refuses, so the
    // bitmap is empty.
    surface = IPlatformBitmap::createFromMemory(r.data, r.size);
}

CBitmap::CBitmap(CCoord width, CCoord height) {
    // Negative sizes are raised to 0 before cairo sees them.
    const int w = std::max(0, static_cast<int>(width)), h = std::max(0, static_cast<int>(height));
    surface = acceptIfGood(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
}

CBitmap::CBitmap(cairo_surface_t* s) : surface(acceptIfGood(s)) {}

CBitmap::~CBitmap() {
    if (surface) cairo_surface_destroy(surface);
}

CBitmap* CBitmap::createFromPath(const char* path) {
    cairo_surface_t* s = IPlatformBitmap::createFromPath(path);
    return s ? new CBitmap(s) : nullptr;
}

CCoord CBitmap::getWidth() const { return surface ? cairo_image_surface_get_width(surface) : 0; }
CCoord CBitmap::getHeight() const { return surface ? cairo_image_surface_get_height(surface) : 0; }

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset, float alpha) {
    if (!surface || !context || !context->getCairo()) return;
    // Clip the source region to the bitmap so a frame offset past the strip draws nothing.
    CRect src(offset.x, offset.y, offset.x + dest.width(), offset.y + dest.height());
    src.bound(CRect(0, 0, getWidth(), getHeight()));
    if (src.isEmpty()) return;
    cairo_t* cr = context->getCairo();
    cairo_save(cr);
    // Where clipping cut the source's left or top, the destination moves by the same amount. An
    // offset of (-5, 0) bounds src.left to 0, so drawing starts 5 pixels right of dest.left.
    const double dx = dest.left + (src.left - offset.x), dy = dest.top + (src.top - offset.y);
    cairo_rectangle(cr, dx, dy, src.width(), src.height());
    cairo_clip(cr);
    // The surface is placed so that the offset point lands on dest's corner, and the clip keeps
    // only the chosen part.
    cairo_set_source_surface(cr, surface, dest.left - offset.x, dest.top - offset.y);
    // Nearest-pixel sampling stops neighbouring frames from bleeding in at fractional positions.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    // A NaN or infinite alpha draws fully opaque. Any other alpha is clamped to 0..1 and scaled by
    // the context's global alpha.
    const float a = std::isfinite(alpha) ? std::min(1.0f, std::max(0.0f, alpha)) : 1.0f;
    cairo_paint_with_alpha(cr, a * context->getGlobalAlpha());
    cairo_restore(cr);
}

namespace {

// The whole pixels of r that lie inside a w x h bitmap.
PixelArea clippedArea(const CRect& r, CCoord w, CCoord h) {
    CRect c = r;
    c.bound(CRect(0, 0, w, h));
    if (c.isEmpty()) return PixelArea{};
    // Bound edges are cut down to whole pixels, so a rectangle from 1.5 to 4.5 covers pixels 1, 2
    // and 3.
    const int x = static_cast<int>(c.left), y = static_cast<int>(c.top);
    return PixelArea{x, y, static_cast<int>(c.right) - x, static_cast<int>(c.bottom) - y};
}

}  // namespace

int CBitmap::readPixels(const CRect& r, std::uint32_t* out) const {
    if (!surface) return 0;
    const PixelArea a = clippedArea(r, getWidth(), getHeight());
    return readSurfacePixels(surface, a, out, a.w);
}

int CBitmap::writePixels(const CRect& r, const std::uint32_t* in) {
    if (!surface) return 0;
    const PixelArea a = clippedArea(r, getWidth(), getHeight());
    return writeSurfacePixels(surface, a, in, a.w, a);
}

std::uint32_t CBitmap::getPixel(int x, int y) const {
    std::uint32_t p = 0;
    // A point outside the bitmap reads nothing, and the function returns 0.
    readPixels(CRect(x, y, x + 1, y + 1), &p);
    return p;
}

void CBitmap::setPixel(int x, int y, std::uint32_t argb) { writePixels(CRect(x, y, x + 1, y + 1), &argb); }

}  // namespace VSTGUI
