#include "platform/x11/X11ImageCopy.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11DrawingVisual.h"

#include <cairo.h>

namespace {

// A PutImage request's own bytes before the pixels, with the length field
// of a big request.
constexpr size_t kPutImageHeader = 28;
// The most bytes a band's request carries, even where the server takes
// bigger ones: X servers read a request of many megabytes much more slowly
// than the same pixels in requests of this size (Xlib's own limit).
constexpr size_t kBandBytes = 65536 * 4;

bool thisMachineIsMostSignificantFirst() {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return true;
#else
    return false;
#endif
}

X11PixelLayout layoutOf(const xcb_setup_t* setup) {
    X11PixelLayout layout;
    layout.mostSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f))
        if (f.data->depth == X11DrawingVisual::kDepth) {
            layout.bitsPerPixel = f.data->bits_per_pixel;
            layout.scanlinePad = f.data->scanline_pad;
        }
    return layout;
}

}  // namespace

int X11PixelLayout::rowBytes(int width) const {
    const int bits = width * bitsPerPixel;
    return (bits + scanlinePad - 1) / scanlinePad * scanlinePad / 8;
}

void X11PixelLayout::convertRow(const uint32_t* pixels, int width, uint8_t* out) const {
    const int bytes = bitsPerPixel / 8;
    for (int i = 0; i < width; ++i) {
        const uint32_t p = pixels[i];
        for (int b = 0; b < bytes; ++b) {
            const int shift = 8 * (mostSignificantFirst ? bytes - 1 - b : b);
            *out++ = static_cast<uint8_t>(p >> shift);
        }
    }
    std::memset(out, 0, static_cast<size_t>(rowBytes(width) - width * bytes));
}

X11Bands x11PlanBands(size_t maximumRequestBytes, size_t rowBytes, int width, const X11PixelLayout& layout) {
    const size_t limit = std::min(maximumRequestBytes, kBandBytes);
    // A lost connection's maximum is 0: no room, never a wrapped-around size.
    const size_t room = limit > kPutImageHeader ? limit - kPutImageHeader : 0;
    if (rowBytes > 0 && rowBytes <= room)
        return {static_cast<int>(std::min<size_t>(room / rowBytes, static_cast<size_t>(INT_MAX))), width};
    // A request's whole room for one piece of a row, as wide as fits.
    int columns = static_cast<int>(std::min<size_t>(room * 8 / static_cast<size_t>(layout.bitsPerPixel),
                                                    static_cast<size_t>(width)));
    while (columns > 1 && static_cast<size_t>(layout.rowBytes(columns)) > room) --columns;
    return {1, std::max(1, columns)};
}

X11ImageCopier::X11ImageCopier(X11Connection& link, int screen)
    : connection(link), layout(layoutOf(xcb_get_setup(link.get()))) {
    cairosLayout = layout.bitsPerPixel == 32 && layout.scanlinePad <= 32 &&
                   layout.mostSignificantFirst == thisMachineIsMostSignificantFirst();
    const xcb_screen_t* s = connection.screen(screen);
    if (!s) return;
    // A GC serves every drawable of its screen and depth: it is made on a
    // pixmap of the drawing's depth, not on a window that may go before it.
    xcb_connection_t* c = connection.get();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, X11DrawingVisual::kDepth, pixmap, s->root, 1, 1);
    gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    xcb_free_pixmap(c, pixmap);
}

X11ImageCopier::~X11ImageCopier() {
    if (gc && !connection.lost()) xcb_free_gc(connection.get(), gc);
}

int X11ImageCopier::rowsPerBand(int width) const {
    return x11PlanBands(connection.maximumRequestBytes(), static_cast<size_t>(width) * 4, width, layout).rows;
}

void X11ImageCopier::copy(xcb_window_t window, cairo_surface_t* image, int x, int y, int width, int height) {
    if (!gc || !image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE || connection.lost()) return;
    cairo_surface_flush(image);
    const int imageW = cairo_image_surface_get_width(image), imageH = cairo_image_surface_get_height(image);
    const int left = std::max(0, x), top = std::max(0, y);
    const int right = std::min(imageW, x + width), bottom = std::min(imageH, y + height);
    if (right <= left || bottom <= top) return;
    xcb_connection_t* c = connection.get();
    const int w = right - left;
    const int stride = cairo_image_surface_get_stride(image);
    const uint8_t* data = cairo_image_surface_get_data(image);
    const bool asTheyAre = cairosLayout && left == 0 && w == imageW && stride == w * 4;
    const size_t wholeRowBytes = asTheyAre ? static_cast<size_t>(stride) : static_cast<size_t>(layout.rowBytes(w));
    const X11Bands plan = x11PlanBands(connection.maximumRequestBytes(), wholeRowBytes, w, layout);
    // Pieces of rows are never whole rows of the surface.
    const bool direct = asTheyAre && plan.columns == w;
    for (int row = top; row < bottom; row += plan.rows) {
        const int rows = std::min(plan.rows, bottom - row);
        for (int column = left; column < right; column += plan.columns) {
            const int columns = std::min(plan.columns, right - column);
            const size_t rowBytes = direct ? wholeRowBytes : static_cast<size_t>(layout.rowBytes(columns));
            const uint8_t* pixels = data + static_cast<size_t>(row) * stride;
            if (!direct) {
                band.resize(rowBytes * static_cast<size_t>(rows));
                for (int r = 0; r < rows; ++r) {
                    const auto* from =
                        reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(r) * stride) + column;
                    uint8_t* to = band.data() + rowBytes * static_cast<size_t>(r);
                    if (cairosLayout)
                        std::memcpy(to, from, static_cast<size_t>(columns) * 4);
                    else
                        layout.convertRow(from, columns, to);
                }
                pixels = band.data();
            }
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, static_cast<uint16_t>(columns),
                          static_cast<uint16_t>(rows), static_cast<int16_t>(column), static_cast<int16_t>(row), 0,
                          X11DrawingVisual::kDepth, static_cast<uint32_t>(rowBytes * static_cast<size_t>(rows)),
                          pixels);
        }
    }
}
