#pragma once
// Small drawing helpers over cairo shared by every picture the skin
// generator paints: colours, rounded shapes, gradients and the panel's
// lettering (DejaVu Sans, spaced capitals, optionally narrowed).
#include <cairo.h>

#include <cstdint>
#include <string>

namespace skingen {

struct Colour {
    double r, g, b, a;
};

// 0xRRGGBB with an alpha of 0..1.
Colour rgb(std::uint32_t hex, double alpha = 1.0);
void setColour(cairo_t* cr, const Colour& c);
// Mixes two colours: t = 0 gives a, 1 gives b.
Colour mix(const Colour& a, const Colour& b, double t);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void addStop(cairo_pattern_t* p, double offset, const Colour& c);
// A vertical gradient from top to bottom colour over [y0, y1], made the source.
void verticalGradient(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& bottom);

enum class Align { Left, Centre, Right };

struct TextStyle {
    double size = 9.5;
    bool bold = true;
    double tracking = 0.6;   // extra pixels between letters
    double narrow = 1.0;     // horizontal scale, below 1 for a condensed look
    Colour colour{0.85, 0.82, 0.78, 1.0};
};

// Width of the text as text() would draw it.
double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);
// Draws UTF-8 text with its baseline at y, aligned on x, each letter at its
// fractional advance plus the tracking, so the gaps stay even at any size.
void text(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style, Align align);
// The text set tighter, narrowed (down to 0.78) and then made smaller (down to
// minSize) until it fits the width.
TextStyle fitted(cairo_t* cr, const std::string& text, double width, TextStyle style, double minSize);

// The product's mark, "TARVON 2" with the subtitle under it, its name's
// baseline at y and its left edge (or centre) at x.
void brandMark(cairo_t* cr, double x, double y, double size, Align align);

// A small deterministic random source, so every build paints the same skin.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed) {}
    // Uniform in [0, 1).
    double next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) * (1.0 / 16777216.0);
    }

private:
    std::uint32_t state;
};

// Adds a fine grain of +-amount to the colour channels of an image surface.
void grain(cairo_surface_t* surface, double amount, std::uint32_t seed);

}  // namespace skingen
