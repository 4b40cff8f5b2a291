#include "platform/x11/X11ImageCopy.h"

#include <algorithm>

#include "platform/x11/X11DrawingVisual.h"

#include <X11/Xutil.h>
#include <cairo.h>

void x11CopyImage(Display* dpy, unsigned long window, cairo_surface_t* image, int x, int y, int width, int height) {
    if (!image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) return;
    cairo_surface_flush(image);
    const int imageW = cairo_image_surface_get_width(image), imageH = cairo_image_surface_get_height(image);
    const int left = std::max(0, x), top = std::max(0, y);
    const int right = std::min(imageW, x + width), bottom = std::min(imageH, y + height);
    if (right <= left || bottom <= top) return;
    // The image is described by the format itself; the window's visual
    // (checked to be of it) has the same depth and masks.
    XImage* ximage = XCreateImage(dpy, nullptr, X11DrawingVisual::kDepth, ZPixmap, 0,
                                  reinterpret_cast<char*>(cairo_image_surface_get_data(image)),
                                  static_cast<unsigned>(imageW), static_cast<unsigned>(imageH), 32,
                                  cairo_image_surface_get_stride(image));
    if (!ximage) return;
    ximage->red_mask = X11DrawingVisual::kRedMask;
    ximage->green_mask = X11DrawingVisual::kGreenMask;
    ximage->blue_mask = X11DrawingVisual::kBlueMask;
    ximage->byte_order = LSBFirst;   // cairo's pixels are native 32-bit words
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    ximage->byte_order = MSBFirst;
#endif
    GC gc = XCreateGC(dpy, window, 0, nullptr);
    XPutImage(dpy, window, gc, ximage, left, top, left, top, static_cast<unsigned>(right - left),
              static_cast<unsigned>(bottom - top));
    XFreeGC(dpy, gc);
    ximage->data = nullptr;   // the surface keeps its pixels
    XDestroyImage(ximage);
}
