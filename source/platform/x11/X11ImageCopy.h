#pragma once
// Copies regions of a cairo image surface (ARGB32 or RGB24) to windows of
// the editor's drawing format (X11DrawingVisual.h) with PutImage requests.
// The editor and its menus draw off-screen into image surfaces and only
// copy pixels to the server, so nothing of the drawing library is tied to
// the display connection.
//
// A region is sent in bands of rows, each in one request of at most 256 KiB,
// which servers read fastest; on a server whose requests are smaller than
// one row, each row goes in pieces. When the
// server takes the pixels as cairo lays them out (32 bits each, in this
// machine's byte order) and the region spans whole rows of the surface,
// they go from the surface as they are; otherwise each band is first put
// in the server's layout.
#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

class X11Connection;
struct _cairo_surface;

// How the server wants the pixels of the drawing's depth.
struct X11PixelLayout {
    int bitsPerPixel = 32;   // 32 or 24
    int scanlinePad = 32;    // each row padded to a multiple of these bits
    bool mostSignificantFirst = false;
    int rowBytes(int width) const;
    // Puts `width` cairo pixels in this layout.
    void convertRow(const uint32_t* pixels, int width, uint8_t* out) const;
};

// How a region goes to a server whose requests carry at most
// `maximumRequestBytes`: `rows` whole rows a request (at least one), each
// of `rowBytes` bytes; or, where not even one row fits, one row a request
// in pieces of `columns` pixels (of `width`), each piece in `layout`.
struct X11Bands {
    int rows;
    int columns;
};
X11Bands x11PlanBands(size_t maximumRequestBytes, size_t rowBytes, int width, const X11PixelLayout& layout);

class X11ImageCopier {
public:
    // For windows of `screen` of `connection`, which outlives the copier.
    X11ImageCopier(X11Connection& connection, int screen);
    ~X11ImageCopier();
    X11ImageCopier(const X11ImageCopier&) = delete;
    X11ImageCopier& operator=(const X11ImageCopier&) = delete;

    // Copies the region (x, y, width, height) of `image`, clipped to it,
    // to the same place of `window`.
    void copy(xcb_window_t window, _cairo_surface* image, int x, int y, int width, int height);
    // The rows of a region spanning the whole width of a surface `width`
    // pixels wide that one request carries.
    int rowsPerBand(int width) const;

private:
    X11Connection& connection;
    xcb_gcontext_t gc = 0;   // for every window of the screen in the format
    X11PixelLayout layout;
    bool cairosLayout = true;   // the server's layout is cairo's
    std::vector<uint8_t> band;  // rows put in the server's layout
};
