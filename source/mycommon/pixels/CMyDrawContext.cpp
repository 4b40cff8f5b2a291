#include "mycommon/pixels/CMyDrawContext.h"

#include <cairo.h>

#include <algorithm>

namespace {

cairo_surface_t* imageFor(const VSTGUI::CRect& rect) {
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, static_cast<int>(rect.width())),
                                      std::max(1, static_cast<int>(rect.height())));
}

}  // namespace

CMyDrawContext::CMyDrawContext(const VSTGUI::CRect& rect) : CDrawContext(imageFor(rect)) {
    // The context took its own reference to the image; drop the one made above.
    cairo_surface_destroy(getSurface());
    offsetOrigin(-rect.left, -rect.top);
}

void CMyDrawContext::drawLines(const VSTGUI::CPoint*, int) {}

void CMyDrawContext::drawCappedLines(const VSTGUI::CPoint*, int) {}
