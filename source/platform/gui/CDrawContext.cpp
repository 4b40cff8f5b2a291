/*
 * Implements the drawing context on cairo. Each shape call loads the stroke settings from the
 * context's fields through applyStroke and builds a cairo path, and finishShape then fills and/or
 * strokes it with the stored colours scaled by global alpha. Text first passes through
 * drawableText, so no refused UTF-8 reaches cairo. Clip, origin and global alpha are kept on the
 * C++ side and on the cairo context alike, and saveGlobalState/restoreGlobalState push and pop
 * both together. Every drawing call returns early when the cairo context could not be created.
 */
#include "platform/gui/CDrawContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/gui/SurfacePixels.h"

namespace VSTGUI {

namespace {

// Length of the UTF-8 character at s that cairo accepts, 0 when it refuses
// it: malformed or over-long sequences, surrogates, code points beyond
// U+10FFFF and the non-characters.
int acceptedCharLength(const unsigned char* s) {
    // ASCII bytes are one byte long with no further checks.
    if (s[0] < 0x80) return 1;
    int len;
    std::uint32_t c, least;
    // The lead byte fixes the length, the payload bits it carries and the smallest code point that
    // length may encode; a stray continuation byte or a longer lead returns 0.
    if ((s[0] & 0xE0) == 0xC0) { len = 2; c = s[0] & 0x1F; least = 0x80; }
    else if ((s[0] & 0xF0) == 0xE0) { len = 3; c = s[0] & 0x0F; least = 0x800; }
    else if ((s[0] & 0xF8) == 0xF0) { len = 4; c = s[0] & 0x07; least = 0x10000; }
    else return 0;
    for (int i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;   // also stops at the terminator
        // Six bits per continuation byte: E2 82 AC builds c = 0x20AC with len 3.
        c = (c << 6) | (s[i] & 0x3F);
    }
    // Over-long forms fail the least test (C0 80 decodes to 0, below 0x80), as do values past the
    // Unicode range; the mask catches D800..DFFF in one test because those values share their top
    // bits.
    if (c < least || c >= 0x110000 || (c & 0xFFFFF800) == 0xD800) return 0;
    // Non-characters: U+FDD0..U+FDEF and the last two code points of every plane, such as U+FFFE,
    // U+1FFFF and U+10FFFF.
    if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return 0;
    return len;
}

// Text cairo can show: a byte it would refuse becomes '?'. cairo puts a
// context that is handed an invalid string out of use for good, so one bad
// name (a patch file's, a cut-off multi-byte character) must not reach it.
const char* drawableText(const char* text, std::string& scratch) {
    // An unsigned view makes byte comparisons above 0x7F work.
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    // Scans for the first refused byte; fully acceptable text is returned as it is, with no copy.
    while (s[i]) {
        const int n = acceptedCharLength(s + i);
        if (n == 0) break;
        i += static_cast<size_t>(n);
    }
    if (!s[i]) return text;
    // The accepted prefix is copied once and the rest rebuilt: "ab\xFFc" stops at i = 2, keeps
    // "ab" and ends as "ab?c".
    scratch.assign(text, i);
    while (s[i]) {
        const int n = acceptedCharLength(s + i);
        if (n == 0) {
            scratch += '?';
            ++i;
        } else {
            scratch.append(text + i, static_cast<size_t>(n));
            i += static_cast<size_t>(n);
        }
    }
    // The result may point into scratch, so the caller keeps scratch alive across the cairo call.
    return scratch.c_str();
}

}  // namespace

const CLineStyle kLineSolid;
// Dash lengths are in line widths, because applyStroke multiplies them: at width 2 this gives 2
// on, 2 off.
const CLineStyle kLineOnOffDash(CLineStyle::kLineCapButt, CLineStyle::kLineJoinMiter, {1.0, 1.0});

// Takes its own surface reference, so the caller may release its one. A failed cairo_create leaves
// cr null, which the drawing methods check. Only an image surface reports a size, so other
// surfaces start with a very large clip.
CDrawContext::CDrawContext(cairo_surface_t* s) : surface(s), cr(nullptr) {
    if (surface) {
        cairo_surface_reference(surface);
        cr = cairo_create(surface);
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
            cairo_destroy(cr);
            cr = nullptr;
        }
        const bool image = cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE;
        clip = CRect(0, 0, image ? cairo_image_surface_get_width(surface) : 1e6,
                     image ? cairo_image_surface_get_height(surface) : 1e6);
    }
}

// The cairo context is released before the surface reference it draws into.
CDrawContext::~CDrawContext() {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
}

CDrawContext* CDrawContext::createOffscreen(int width, int height) {
    // A size of 0 or less becomes 1.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height));
    auto* ctx = new CDrawContext(s);
    cairo_surface_destroy(s);   // the context keeps its own reference
    return ctx;
}

bool CDrawContext::writePNG(const char* path) const {
    if (!surface || !path) return false;
    // Flushing makes pending drawing reach the surface data before it is encoded.
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
}

void CDrawContext::setGlobalAlpha(float a) {
    // NaN or infinity gives 1; other values are clamped to 0..1, so 1.5 gives 1 and -0.2 gives 0.
    globalAlpha = std::isfinite(a) ? std::min(1.0f, std::max(0.0f, a)) : 1.0f;
}

void CDrawContext::setFont(const CFontDesc* f, CCoord size, int style) {
    // Copies name, size and style, so the context never holds the caller's font; a null font keeps
    // the current one, and size 0 or style -1 keep those fields.
    if (f) font = CFontDesc(f->getName().c_str(), f->getSize(), f->getStyle());
    if (size > 0) font.setSize(size);
    if (style >= 0) font.setStyle(style);
}

void CDrawContext::applyColor(const CColor& c) {
    // Global alpha scales only the alpha channel: alpha 128 at global alpha 0.5 gives about 0.25.
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, (c.alpha / 255.0) * globalAlpha);
}

void CDrawContext::applyStroke() {
    // Reapplied before every shape, because the fields can change between calls and cairo keeps
    // its last settings.
    cairo_set_antialias(cr, drawMode == kAntiAliasing ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, lineWidth);
    static const cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    static const cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL};
    // The cap and join enums index these tables, so the table order must match the CLineStyle
    // enums.
    cairo_set_line_cap(cr, caps[lineStyle.getLineCap()]);
    cairo_set_line_join(cr, joins[lineStyle.getLineJoin()]);
    std::vector<double> dashes = lineStyle.getDashLengths();
    // {1, 1} at width 3 becomes 3 on, 3 off; an empty list turns dashing off.
    for (double& d : dashes) d *= lineWidth;
    cairo_set_dash(cr, dashes.empty() ? nullptr : dashes.data(), static_cast<int>(dashes.size()), 0);
}

void CDrawContext::finishShape(CDrawStyle style) {
    if (style == kDrawFilled || style == kDrawFilledAndStroked) {
        applyColor(fillColor);
        // fill_preserve keeps the path for the stroke that follows; plain fill consumes it.
        if (style == kDrawFilledAndStroked) cairo_fill_preserve(cr);
        else cairo_fill(cr);
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked) {
        applyColor(frameColor);
        cairo_stroke(cr);
    }
    // Makes sure the next shape starts from an empty path.
    cairo_new_path(cr);
}

void CDrawContext::lineTo(const CPoint& p) {
    // Strokes from the pen and then moves the pen, so repeated calls make a connected polyline,
    // each segment stroked on its own.
    drawLine(penPos, p);
    penPos = p;
}

void CDrawContext::drawLine(const CPoint& a, const CPoint& b) {
    if (!cr) return;
    applyStroke();
    // Half-pixel centring keeps odd-width aliased lines on whole pixels.
    const double h = (static_cast<int>(lineWidth) % 2) ? 0.5 : 0.0;
    // At width 1, (10, 10)-(20, 10) is drawn along y = 10.5 and covers pixel row 10 exactly; at
    // width 2 no shift is needed.
    cairo_move_to(cr, a.x + h, a.y + h);
    cairo_line_to(cr, b.x + h, b.y + h);
    finishShape(kDrawStroked);
}

void CDrawContext::drawLines(const CPoint* points, int count) {
    if (!cr || !points || count < 2) return;
    // One stroke for all pairs: where segments meet or overlap, a
    // translucent colour is laid once, not once per segment.
    applyStroke();
    const double h = (static_cast<int>(lineWidth) % 2) ? 0.5 : 0.0;
    // With an odd count the last point is unused: count 5 strokes (0,1) and (2,3).
    for (int i = 0; i + 1 < count; i += 2) {
        cairo_move_to(cr, points[i].x + h, points[i].y + h);
        cairo_line_to(cr, points[i + 1].x + h, points[i + 1].y + h);
    }
    finishShape(kDrawStroked);
}

void CDrawContext::drawPolygon(const CPoint* points, int count, CDrawStyle style) {
    if (!cr || !points || count < 2) return;
    applyStroke();
    cairo_move_to(cr, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x, points[i].y);
    // A stroked polygon stays open between the last and first points; the filled styles close it.
    if (style != kDrawStroked) cairo_close_path(cr);
    finishShape(style);
}

void CDrawContext::drawRect(const CRect& r, CDrawStyle style) {
    if (!cr) return;
    applyStroke();
    if (style == kDrawFilled) {
        // A fill covers the whole rectangle, with no inset.
        cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    } else {
        // A stroked outline lies inside the rectangle, on whole pixels.
        const double h = lineWidth / 2.0;
        // Width 2 on (0, 0, 10, 10) traces (1, 1) with size 8 x 8, so the stroke covers 0..2 and
        // 8..10 on each axis.
        cairo_rectangle(cr, r.left + h, r.top + h, r.width() - lineWidth, r.height() - lineWidth);
    }
    finishShape(style);
}

void CDrawContext::roundRectPath(const CRect& r, CCoord radius) {
    // The radius is clamped to 0..half the shorter side: a 40 x 10 rectangle with radius 8 uses 5,
    // so the short ends become semicircles.
    const double rad = std::max(0.0, std::min(radius, std::min(r.width(), r.height()) / 2));
    cairo_new_path(cr);
    if (rad <= 0) {
        cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
        return;
    }
    // Four quarter arcs run clockwise on screen from the top-right corner; cairo joins each to the
    // previous one with a straight edge.
    cairo_arc(cr, r.right - rad, r.top + rad, rad, -M_PI / 2, 0);
    cairo_arc(cr, r.right - rad, r.bottom - rad, rad, 0, M_PI / 2);
    cairo_arc(cr, r.left + rad, r.bottom - rad, rad, M_PI / 2, M_PI);
    cairo_arc(cr, r.left + rad, r.top + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void CDrawContext::drawRoundRect(const CRect& r, CCoord radius, CDrawStyle style) {
    if (!cr || r.isEmpty()) return;
    applyStroke();
    CRect path = r;
    // As with drawRect, a stroked outline lies inside the rectangle.
    if (style != kDrawFilled) path.inset(lineWidth / 2.0, lineWidth / 2.0);
    roundRectPath(path, radius);
    finishShape(style);
}

void CDrawContext::fillRoundRectGradient(const CRect& r, CCoord radius, const CColor& top, const CColor& bottom) {
    if (!cr || r.isEmpty()) return;
    // Nothing is stroked here, so only anti-aliasing is set and applyStroke is skipped.
    cairo_set_antialias(cr, drawMode == kAntiAliasing ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    roundRectPath(r, radius);
    // The gradient runs along y only, from r.top to r.bottom in current coordinates, so the
    // colours follow the rectangle wherever it sits.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, r.top, 0, r.bottom);
    for (const auto& stop : {std::make_pair(0.0, top), std::make_pair(1.0, bottom)})
        cairo_pattern_add_color_stop_rgba(gradient, stop.first, stop.second.red / 255.0, stop.second.green / 255.0,
                                          stop.second.blue / 255.0, (stop.second.alpha / 255.0) * globalAlpha);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    // cairo holds its own reference to the source once it is set, so the pattern can be released
    // here.
    cairo_pattern_destroy(gradient);
}

// An ellipse is a full 0 to 360 degree arc.
void CDrawContext::drawEllipse(const CRect& r, CDrawStyle style) { drawArc(r, 0, 360, style); }

void CDrawContext::drawArc(const CRect& r, double startDeg, double endDeg, CDrawStyle style) {
    if (!cr || r.width() <= 0 || r.height() <= 0) return;
    applyStroke();
    cairo_save(cr);
    // A unit circle scaled to the rectangle gives any ellipse from cairo_arc; angles are in
    // degrees, running clockwise on screen from the positive x axis.
    cairo_translate(cr, r.left + r.width() / 2, r.top + r.height() / 2);
    cairo_scale(cr, r.width() / 2, r.height() / 2);
    cairo_new_path(cr);
    // A filled partial arc starts at the centre and so becomes a pie slice; a full turn skips the
    // centre, which would add a line to it.
    if (style != kDrawStroked && std::fabs(endDeg - startDeg) < 360) cairo_move_to(cr, 0, 0);
    cairo_arc(cr, 0, 0, 1, startDeg * M_PI / 180.0, endDeg * M_PI / 180.0);
    if (style != kDrawStroked) cairo_close_path(cr);
    cairo_restore(cr);   // stroke width in device units, not the scaled ones
    finishShape(style);
}

void CDrawContext::drawPoint(const CPoint& p, const CColor& c) {
    if (!cr) return;
    applyColor(c);
    // Fills the whole pixel that contains p: (3.7, 2.2) fills the pixel at (3, 2).
    cairo_rectangle(cr, std::floor(p.x), std::floor(p.y), 1, 1);
    cairo_fill(cr);
}

void CDrawContext::selectFont() {
    // The family is resolved on every call, so a family this machine lacks switches to the
    // fallback.
    const std::string family = font.resolvedFamily();
    cairo_select_font_face(cr, family.c_str(),
                           (font.getStyle() & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           (font.getStyle() & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.getSize());
}

CCoord CDrawContext::getStringWidth(const char* text) {
    if (!cr || !text) return 0;
    selectFont();
    std::string scratch;
    cairo_text_extents_t ext;
    cairo_text_extents(cr, drawableText(text, scratch), &ext);
    // The cursor advance is measured with the same font and the same substituted text that
    // drawString shows.
    return ext.x_advance;
}

void CDrawContext::drawString(const char* text, const CRect& r, CHoriTxtAlign align, bool antialias) {
    if (!cr || !text) return;
    selectFont();
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const CCoord w = getStringWidth(text);
    CCoord x = r.left;
    // With r from 0 to 100 and w = 40, centred text gives x = 30 and right-aligned text gives x =
    // 60; any other alignment starts at r.left.
    if (align == kCenterText) x = r.left + (r.width() - w) / 2;
    else if (align == kRightText) x = r.right - w;
    // Centres the band from ascent to descent: top 0, height 20, ascent 12 and descent 3 give y =
    // 14.5, with the band at 2.5..17.5.
    const CCoord y = r.top + (r.height() + fe.ascent - fe.descent) / 2;
    // Text is clipped to r inside a save/restore pair, so the narrower clip ends with the call.
    cairo_save(cr);
    cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_clip(cr);
    drawString(text, CPoint(x, y), antialias);
    cairo_restore(cr);
}

void CDrawContext::drawString(const char* text, const CPoint& baseline, bool antialias) {
    if (!cr || !text) return;
    selectFont();
    cairo_font_options_t* opts = cairo_font_options_create();
    // The option stays set on the cairo context for later text until the next call changes it.
    cairo_font_options_set_antialias(opts, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, opts);
    cairo_font_options_destroy(opts);
    applyColor(fontColor);
    cairo_move_to(cr, baseline.x, baseline.y);
    std::string scratch;
    cairo_show_text(cr, drawableText(text, scratch));
    // show_text leaves a current point; clearing the path stops it from joining the next shape.
    cairo_new_path(cr);
}

namespace {

// r (current coordinates) as whole surface pixels.
PixelArea deviceArea(const CRect& r, const CPoint& origin) {
    // Edges floor to whole pixels and sizes truncate: left 3.7 with origin x 10 gives x = 13, and
    // negative sizes become 0.
    const int x = static_cast<int>(std::floor(r.left + origin.x)), y = static_cast<int>(std::floor(r.top + origin.y));
    return PixelArea{x, y, std::max(0, static_cast<int>(r.width())), std::max(0, static_cast<int>(r.height()))};
}

}  // namespace

int CDrawContext::readPixels(const CRect& r, std::uint32_t* pixels) const {
    const PixelArea a = deviceArea(r, origin);
    // Rows are packed, so the stride is the area's width in words.
    return readSurfacePixels(surface, a, pixels, a.w);
}

int CDrawContext::writePixels(const CRect& r, const std::uint32_t* pixels) {
    const PixelArea a = deviceArea(r, origin);
    // The clip is kept in current coordinates; pixels partly inside count.
    const CRect c = clip;
    // Clip near edges floor and far edges ceil, so partly covered pixels count: clip left 0.5,
    // right 10.5 at origin 0 gives x 0, width 11.
    const int cx = static_cast<int>(std::floor(c.left + origin.x)), cy = static_cast<int>(std::floor(c.top + origin.y));
    const PixelArea limit{cx, cy, static_cast<int>(std::ceil(c.right + origin.x)) - cx,
                          static_cast<int>(std::ceil(c.bottom + origin.y)) - cy};
    return writeSurfacePixels(surface, a, pixels, a.w, limit);
}

void CDrawContext::setClipRect(const CRect& r) {
    if (!cr) return;
    // Clips only ever narrow: a wider one needs restoreGlobalState. cairo's
    // clip is in user space, so the origin offset is already applied.
    clip.bound(r);
    cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_clip(cr);
}

void CDrawContext::saveGlobalState() {
    // Each push is paired with cairo_save, so the two stacks stay the same depth.
    saved.push_back(SavedState{clip, origin, globalAlpha});
    if (cr) cairo_save(cr);
}

void CDrawContext::restoreGlobalState() {
    // An unmatched restore does nothing and skips cairo_restore too, which keeps both stacks in
    // step.
    if (saved.empty()) return;
    clip = saved.back().clip;
    origin = saved.back().origin;
    globalAlpha = saved.back().globalAlpha;
    saved.pop_back();
    if (cr) cairo_restore(cr);
}

void CDrawContext::offsetOrigin(CCoord dx, CCoord dy) {
    origin.offset(dx, dy);
    // The clip moves the other way to stay in the new coordinates: after an offset of (10, 10),
    // clip (10, 10, 50, 50) reads (0, 0, 40, 40).
    clip.offset(-dx, -dy);
    if (cr) cairo_translate(cr, dx, dy);
}

}  // namespace VSTGUI
