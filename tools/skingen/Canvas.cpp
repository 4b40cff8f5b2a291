/*
 * Helpers that every skin picture draws through. Colours are plain doubles built from hex, mixed
 * and set as the cairo source. Lettering goes through one private path: selectFont turns off
 * hinting, layout shapes each UTF-8 character at a fractional pen position, textWidth measures
 * that layout, and text fills the same glyph outlines. Because text, fitted and brandMark all
 * measure with textWidth before drawing, their alignment and fitting agree with what ends up on
 * the surface. grain works directly on the pixels of a finished image surface.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace skingen {

Colour rgb(std::uint32_t hex, double alpha) {
    // Each channel is one byte of the hex scaled to 0..1, e.g. 0x00ff80 gives r 0, g 1, b 128/255
    // ≈ 0.502.
    return Colour{((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, alpha};
}

void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

Colour mix(const Colour& a, const Colour& b, double t) {
    // Straight linear interpolation of all four channels with no clamping, so t outside 0..1
    // extrapolates.
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Clamping to half the shorter side turns a too-large radius into full round ends, e.g. w 10,
    // h 6, r 4 becomes r 3.
    r = std::min(r, std::min(w, h) / 2);
    // A new sub-path keeps the first arc from being joined by a line to whatever point the path
    // already ended on.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void addStop(cairo_pattern_t* p, double offset, const Colour& c) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

void verticalGradient(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    cairo_set_source(cr, p);
    // The cairo context keeps its own reference to the source, so the pattern can be released
    // here.
    cairo_pattern_destroy(p);
}

namespace {

// The text split into UTF-8 characters.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The byte count comes from the lead byte alone: below 0x80 one, below 0xE0 two, below
        // 0xF0 three, otherwise four.
        const size_t n = c < 0x80 ? 1 : (c < 0xE0 ? 2 : (c < 0xF0 ? 3 : 4));
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Outlines and advances as the font designs them: hinted metrics are whole
// pixels, which spaces tracked capitals unevenly.
void selectFont(cairo_t* cr, const TextStyle& style) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// The glyphs of the text from a pen at 0, each letter `tracking` after the
// advance of the one before, at fractional positions; width is the pen's
// travel (before any narrowing). The font must be selected.
std::vector<cairo_glyph_t> layout(cairo_t* cr, const std::string& s, double tracking, double& width) {
    std::vector<cairo_glyph_t> glyphs;
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    const std::vector<std::string> chars = characters(s);
    double pen = 0;
    // Shaping one character at a time lets the pen, not the font's own run layout, decide every
    // letter's position.
    for (size_t i = 0; i < chars.size(); ++i) {
        cairo_glyph_t* run = nullptr;
        int count = 0;
        if (cairo_scaled_font_text_to_glyphs(font, pen, 0, chars[i].c_str(), static_cast<int>(chars[i].size()), &run,
                                             &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
            glyphs.insert(glyphs.end(), run, run + count);
            cairo_glyph_free(run);
        }
        cairo_text_extents_t e;
        cairo_scaled_font_text_extents(font, chars[i].c_str(), &e);
        // Tracking goes only between letters, so "AB" with advances 6 and 7 and tracking 1
        // measures 14, with nothing trailing. If shaping a character fails, its glyphs are left
        // out but the pen still moves on.
        pen += e.x_advance + (i + 1 < chars.size() ? tracking : 0);
    }
    width = pen;
    return glyphs;
}

}  // namespace

double textWidth(cairo_t* cr, const std::string& s, const TextStyle& style) {
    // Save and restore keep the font chosen for measuring from leaking into the caller's context.
    cairo_save(cr);
    selectFont(cr, style);
    double w = 0;
    layout(cr, s, style.tracking, w);
    cairo_restore(cr);
    // text() scales x by narrow, so the measured width is scaled the same way.
    return w * style.narrow;
}

// Each glyph is filled as its outline: a shown glyph would be moved to a
// whole pixel, undoing the fractional layout.
void text(cairo_t* cr, const std::string& s, double x, double y, const TextStyle& style, Align align) {
    // Alignment uses the narrowed width in unscaled units, before the scale below is applied.
    const double w = textWidth(cr, s, style);
    double left = x;
    if (align == Align::Centre) left = x - w / 2;
    if (align == Align::Right) left = x - w;
    cairo_save(cr);
    cairo_translate(cr, left, y);
    cairo_scale(cr, style.narrow, 1.0);
    selectFont(cr, style);
    setColour(cr, style.colour);
    double travel = 0;
    const std::vector<cairo_glyph_t> glyphs = layout(cr, s, style.tracking, travel);
    cairo_new_path(cr);
    cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_fill(cr);
    cairo_restore(cr);
}

TextStyle fitted(cairo_t* cr, const std::string& s, double width, TextStyle style, double minSize) {
    // Tighter, then narrower letters first, then smaller ones.
    while (style.tracking > 0 && textWidth(cr, s, style) > width) style.tracking = std::max(0.0, style.tracking - 0.1);
    while (style.narrow > 0.78 && textWidth(cr, s, style) > width) style.narrow -= 0.02;
    while (style.size > minSize && textWidth(cr, s, style) > width) style.size -= 0.25;
    return style;
}

void brandMark(cairo_t* cr, double x, double y, double size, Align align) {
    TextStyle name;
    name.size = size;
    name.tracking = size * 0.18;
    name.colour = rgb(0xf4efe7);
    TextStyle two = name;
    two.colour = rgb(0xff8a1e);
    // The "2" stands size * 0.42 past the word. The tracking of 0.18 * size grows with the mark,
    // so the spacing keeps its proportion.
    const double word = textWidth(cr, "TARVON", name), gap = size * 0.42;
    const double total = word + gap + textWidth(cr, "2", two);
    const double left = align == Align::Centre ? x - total / 2 : x;
    text(cr, "TARVON", left, y, name, Align::Left);
    text(cr, "2", left + word + gap, y, two, Align::Left);
    TextStyle sub;
    sub.size = 7.5;
    sub.tracking = 2.6;
    sub.colour = rgb(0xff8a1e);
    // Centred, the subtitle is centred on x 14 below the baseline. Otherwise it starts 2 right of
    // the mark, 12 below.
    if (align == Align::Centre)
        text(cr, "BASS SYNTHESIZER", x, y + 14, sub, Align::Centre);
    else
        text(cr, "BASS SYNTHESIZER", left + 2, y + 12, sub, Align::Left);
}

void grain(cairo_surface_t* surface, double amount, std::uint32_t seed) {
    // Flushing before the raw read and marking dirty afterwards keep cairo's view of the pixels in
    // step with the direct writes.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    Noise noise(seed);
    for (int y = 0; y < h; ++y) {
        // Each row is read as 32-bit pixels, alpha in the top byte, so the surface must hold
        // 32-bit pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const int a = static_cast<int>(p >> 24);
            // One offset per pixel, shared by all three channels, so the grain changes brightness,
            // not hue. With amount 3, d falls in -3..3.
            const int d = static_cast<int>(std::lround((noise.next() * 2 - 1) * amount));
            const auto channel = [&](int shift) {
                const int c = static_cast<int>((p >> shift) & 255) + d;
                // Channels are clamped to alpha, not 255, because cairo stores colour
                // premultiplied and a channel above alpha would be invalid.
                return static_cast<std::uint32_t>(c < 0 ? 0 : (c > a ? a : c)) << shift;
            };
            row[x] = (static_cast<std::uint32_t>(a) << 24) | channel(16) | channel(8) | channel(0);
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace skingen
