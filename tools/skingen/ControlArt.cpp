/*
 * Paints the panel's controls, each as one frame on a cairo context whose origin is the top-left
 * of a w by h or s by s cell. Most painters take a state (value, pressed, lit, position, digit,
 * animation frame), so the caller renders one image per state. Shared private helpers give them a
 * common look: knobAngle maps every rotary value to the same sweep, buttonCap draws the cap that
 * every button variant is built on, softShadow drops radial shadows, and metalNut draws the hex
 * nut behind levers and sockets. Keyboard rows are drawn from one fixed octave geometry, with
 * white and black keys painted as separate rows.
 */
#include "ControlArt.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"

namespace skingen {

namespace {

double deg(double d) { return d * M_PI / 180.0; }

const Colour kAccent = rgb(0xff8a1e);
const Colour kCream = rgb(0xf3eee4);

// Knob angles: the range runs clockwise from lower left to lower right.
double knobAngle(double v) { return deg(-225.0 + 270.0 * v); }

void hexagon(cairo_t* cr, double cx, double cy, double r, double rotation) {
    for (int k = 0; k < 6; ++k) {
        // With the rotation of 30° used by metalNut, corners fall at 30°, 90°, 150° and so on, so
        // the nut has points at top and bottom and flat sides left and right.
        const double a = rotation + k * M_PI / 3;
        if (k == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void radialFill(cairo_t* cr, double fx, double fy, double cx, double cy, double r, const Colour& inner,
                const Colour& middle, const Colour& outer) {
    // The focal circle at (fx, fy) sits off centre, moving the inner colour toward a highlight
    // while the outer stop stays on the circle of radius r.
    cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, 0, cx, cy, r);
    addStop(p, 0, inner);
    addStop(p, 0.55, middle);
    addStop(p, 1, outer);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void softShadow(cairo_t* cr, double cx, double cy, double r, double strength) {
    // Full strength inside 0.6 r, because gradients pad by default, fading to nothing at r, so the
    // shadow has a soft rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.6, cx, cy, r);
    addStop(p, 0, rgb(0x000000, strength));
    addStop(p, 1, rgb(0x000000, 0));
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void metalNut(cairo_t* cr, double cx, double cy, double r) {
    hexagon(cr, cx, cy, r, deg(30));
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    addStop(p, 0, rgb(0xe4e5e8));
    addStop(p, 0.45, rgb(0xa9abb0));
    addStop(p, 1, rgb(0x55575c));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 0.8);
    setColour(cr, rgb(0x000000, 0.55));
    cairo_stroke(cr);
}

// The cap of a button, `pressed` moving it down a pixel and darkening it.
void buttonCap(cairo_t* cr, double w, double h, bool pressed, const Colour& top, const Colour& bottom) {
    const double y = pressed ? 1.0 : 0.0;
    if (!pressed) {
        // Only the raised cap casts a shadow, 1.1 below the cap. Pressed, the cap moves down onto
        // it and both darken, so it reads as sunk.
        roundedRect(cr, 1, 1.6, w - 2, h - 2, 3);
        setColour(cr, rgb(0x000000, 0.5));
        cairo_fill(cr);
    }
    roundedRect(cr, 1, 0.5 + y, w - 2, h - 2.5, 3);
    const Colour t = pressed ? mix(top, rgb(0x000000), 0.22) : top;
    const Colour b = pressed ? mix(bottom, rgb(0x000000), 0.18) : bottom;
    verticalGradient(cr, y, h - 2 + y, t, b);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, rgb(0x000000, 0.7));
    cairo_stroke(cr);
    // A light edge along the top.
    cairo_move_to(cr, 4, 1.8 + y);
    cairo_line_to(cr, w - 4, 1.8 + y);
    setColour(cr, rgb(0xffffff, pressed ? 0.07 : 0.2));
    cairo_stroke(cr);
}

}  // namespace

void paintKnob(cairo_t* cr, double s, double v, bool bipolar) {
    // For s 48: c 24, value arc radius 21.5, skirt 16.5, cap about 10.9. The arc sits in the outer
    // 2.5 to 7.5 px band around the skirt.
    const double c = s / 2;
    const double arcR = s / 2 - 2.5;
    const double bodyR = s / 2 - 7.5;
    const double capR = bodyR * 0.66;
    const double av = knobAngle(v);

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, 3.0);
    setColour(cr, rgb(0x0a0b0c, 0.9));
    cairo_arc(cr, c, c, arcR, knobAngle(0), knobAngle(1));
    cairo_stroke(cr);
    // Bipolar values fill from the top (v 0.5) toward the pointer. Otherwise the fill starts at v
    // 0. Ordering lo and hi is needed because cairo_arc always runs toward increasing angle, and a
    // bipolar value below 0.5 lies before the start.
    const double from = bipolar ? deg(-90) : knobAngle(0);
    const double lo = std::min(from, av), hi = std::max(from, av);
    // A zero-length fill, such as v 0, or v 0.5 when bipolar, is skipped instead of stroking an
    // empty arc.
    if (hi - lo > 1e-4) {
        // The same arc is stroked twice: wide and faint as a glow, then narrow and solid over it.
        cairo_set_line_width(cr, 6.0);
        setColour(cr, Colour{kAccent.r, kAccent.g, kAccent.b, 0.22});
        cairo_arc(cr, c, c, arcR, lo, hi);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 3.0);
        setColour(cr, kAccent);
        cairo_arc(cr, c, c, arcR, lo, hi);
        cairo_stroke(cr);
    }

    softShadow(cr, c + 1.2, c + 2.4, bodyR + 3.5, 0.65);
    // Skirt with knurls that turn with the knob.
    cairo_arc(cr, c, c, bodyR, 0, 2 * M_PI);
    verticalGradient(cr, c - bodyR, c + bodyR, rgb(0x5a5d62), rgb(0x141517));
    cairo_fill(cr);
    // More knurls on bigger knobs: above 48 gives 44, above 40 gives 36, otherwise 28, so s 48
    // gets 36.
    const int knurls = s > 48 ? 44 : (s > 40 ? 36 : 28);
    cairo_set_line_width(cr, 1.0);
    for (int k = 0; k < knurls; ++k) {
        // Offsetting every knurl by the pointer angle makes the skirt pattern turn with the value,
        // as on a real knob.
        const double a = av + k * 2 * M_PI / knurls;
        const double ca = std::cos(a), sa = std::sin(a);
        cairo_move_to(cr, c + ca * (bodyR - 3.4), c + sa * (bodyR - 3.4));
        cairo_line_to(cr, c + ca * (bodyR - 0.4), c + sa * (bodyR - 0.4));
        setColour(cr, rgb(0x000000, 0.5));
        cairo_stroke(cr);
        // A light tick sits half a step between the dark ones. -sin(b) is positive on the upper
        // half, so ticks there are brighter, as if lit from above.
        const double b = a + M_PI / knurls;
        cairo_move_to(cr, c + std::cos(b) * (bodyR - 3.0), c + std::sin(b) * (bodyR - 3.0));
        cairo_line_to(cr, c + std::cos(b) * (bodyR - 0.6), c + std::sin(b) * (bodyR - 0.6));
        setColour(cr, rgb(0xffffff, 0.07 + 0.06 * std::max(0.0, -std::sin(b))));
        cairo_stroke(cr);
    }
    cairo_arc(cr, c, c, bodyR - 0.5, 0, 2 * M_PI);
    setColour(cr, rgb(0x000000, 0.7));
    cairo_stroke(cr);
    // Cap, lit from the upper left.
    softShadow(cr, c, c + 1.0, capR + 1.6, 0.45);
    cairo_arc(cr, c, c, capR, 0, 2 * M_PI);
    radialFill(cr, c - capR * 0.35, c - capR * 0.45, c, c, capR * 1.15, rgb(0x6b6e74), rgb(0x3a3c40), rgb(0x232427));
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.8);
    cairo_arc(cr, c, c, capR - 0.4, deg(-160), deg(-20));
    setColour(cr, rgb(0xffffff, 0.16));
    cairo_stroke(cr);
    // Pointer across cap and skirt.
    const double r0 = bodyR * 0.22, r1 = bodyR - 1.0;
    const double ca = std::cos(av), sa = std::sin(av);
    const double pw = s >= 50 ? 2.6 : (s >= 40 ? 2.2 : 1.9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A wider, darker stroke under the cream line gives the pointer an outline on any background.
    cairo_set_line_width(cr, pw + 1.6);
    setColour(cr, rgb(0x000000, 0.55));
    cairo_move_to(cr, c + ca * r0, c + sa * r0);
    cairo_line_to(cr, c + ca * r1, c + sa * r1);
    cairo_stroke(cr);
    cairo_set_line_width(cr, pw);
    setColour(cr, kCream);
    cairo_move_to(cr, c + ca * r0, c + sa * r0);
    cairo_line_to(cr, c + ca * r1, c + sa * r1);
    cairo_stroke(cr);
}

void paintTrimKnob(cairo_t* cr, double s, double v) {
    // The trim knob has no value arc or knurls: only a body with its rim and a pointer, both
    // turned by the same knobAngle sweep.
    const double c = s / 2, r = s / 2 - 2;
    softShadow(cr, c + 0.8, c + 1.4, r + 1.6, 0.6);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    radialFill(cr, c - r * 0.4, c - r * 0.5, c, c, r * 1.2, rgb(0x8c8f95), rgb(0x4d5055), rgb(0x2a2b2e));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, rgb(0x000000, 0.7));
    cairo_stroke(cr);
    const double a = knobAngle(v);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2);
    setColour(cr, kCream);
    cairo_move_to(cr, c + std::cos(a) * r * 0.2, c + std::sin(a) * r * 0.2);
    cairo_line_to(cr, c + std::cos(a) * (r - 1.5), c + std::sin(a) * (r - 1.5));
    cairo_stroke(cr);
}

void paintLed(cairo_t* cr, double s, bool lit) {
    const double c = s / 2;
    const double domeR = s * 0.27;
    if (lit) {
        // The glow runs from half the dome radius out to the cell's edge, so a lit LED fills the
        // whole cell.
        cairo_pattern_t* p = cairo_pattern_create_radial(c, c, domeR * 0.5, c, c, c);
        addStop(p, 0, rgb(0xff5a28, 0.75));
        addStop(p, 0.5, rgb(0xff4a20, 0.28));
        addStop(p, 1, rgb(0xff4020, 0));
        cairo_set_source(cr, p);
        cairo_arc(cr, c, c, c, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_arc(cr, c, c, domeR + 1.8, 0, 2 * M_PI);
    verticalGradient(cr, c - domeR - 2, c + domeR + 2, rgb(0x050505), rgb(0x4a4b4e));
    cairo_fill(cr);
    cairo_arc(cr, c, c, domeR, 0, 2 * M_PI);
    if (lit)
        radialFill(cr, c - domeR * 0.25, c - domeR * 0.3, c, c, domeR * 1.1, rgb(0xfff4e4), rgb(0xff6a36),
                   rgb(0xd0220c));
    else
        radialFill(cr, c - domeR * 0.25, c - domeR * 0.3, c, c, domeR * 1.1, rgb(0x6e2619), rgb(0x3c0d07),
                   rgb(0x220503));
    cairo_fill(cr);
    // The highlight ellipse is built under a squashed y scale. The path keeps that shape after
    // restore, so the fill itself uses the normal matrix.
    cairo_save(cr);
    cairo_translate(cr, c - domeR * 0.35, c - domeR * 0.42);
    cairo_scale(cr, 1.0, 0.7);
    cairo_arc(cr, 0, 0, domeR * 0.38, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, rgb(0xffffff, lit ? 0.75 : 0.22));
    cairo_fill(cr);
}

void paintButton(cairo_t* cr, double w, double h, bool pressed, ButtonLook look) {
    switch (look) {
        case ButtonLook::Dark:
            buttonCap(cr, w, h, pressed, rgb(0x60636a), rgb(0x323438));
            break;
        case ButtonLook::Key:
            buttonCap(cr, w, h, pressed, rgb(0xdcd8d0), rgb(0xa39e95));
            break;
        case ButtonLook::RunKey:
            buttonCap(cr, w, h, pressed, rgb(0xf49a4c), rgb(0xc2561c));
            break;
    }
}

void paintLampButton(cairo_t* cr, double w, double h, bool on, bool pressed) {
    // The lamp stripe is 55 % of the width, centred, 4 px from the top, and moves down with the
    // pressed cap.
    buttonCap(cr, w, h, pressed, rgb(0x60636a), rgb(0x323438));
    const double y = pressed ? 1 : 0;
    const double lw = w * 0.55, lx = (w - lw) / 2, ly = 4 + y;
    if (on) {
        roundedRect(cr, lx - 3, ly - 2.5, lw + 6, 8, 4);
        setColour(cr, rgb(0xffa030, 0.25));
        cairo_fill(cr);
    }
    roundedRect(cr, lx, ly, lw, 3, 1.5);
    setColour(cr, on ? rgb(0xffc060) : rgb(0x2a1d12));
    cairo_fill(cr);
}

void paintGlyphButton(cairo_t* cr, double w, double h, bool pressed, int glyph) {
    buttonCap(cr, w, h, pressed, rgb(0x60636a), rgb(0x323438));
    const double cx = w / 2, cy = (h - 2) / 2 + (pressed ? 1 : 0);
    setColour(cr, rgb(0xe2ddd4));
    // Glyph 0 draws three horizontal bars. A negative glyph draws a triangle pointing left, a
    // positive one a triangle pointing right, through d.
    if (glyph == 0) {
        cairo_set_line_width(cr, 1.4);
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, cx - 5, cy + k * 3.2);
            cairo_line_to(cr, cx + 5, cy + k * 3.2);
        }
        cairo_stroke(cr);
    } else {
        const double d = glyph < 0 ? -1 : 1;
        cairo_move_to(cr, cx + 3.5 * d, cy);
        cairo_line_to(cr, cx - 2.5 * d, cy - 4);
        cairo_line_to(cr, cx - 2.5 * d, cy + 4);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void paintLever(cairo_t* cr, double w, double h, bool up) {
    const double cx = w / 2, cy = h / 2;
    metalNut(cr, cx, cy, 8.5);
    cairo_arc(cr, cx, cy, 4.6, 0, 2 * M_PI);
    setColour(cr, rgb(0x1a1b1d));
    cairo_fill(cr);
    // Up points the bat toward negative y. Its length is 36 % of the height, e.g. h 40 puts the
    // tip 14.4 px from the centre.
    const double dir = up ? -1 : 1;
    const double len = h * 0.36;
    const double tipY = cy + dir * len;
    // Shadow of the lever on the panel.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 4.5);
    setColour(cr, rgb(0x000000, 0.35));
    cairo_move_to(cr, cx + 2, cy + 1.5);
    // A down lever's shadow reaches one extra pixel below its tip.
    cairo_line_to(cr, cx + 2.5, tipY + 1.5 + (up ? 0 : 1));
    cairo_stroke(cr);
    // The bat: tapering from the nut to the tip.
    cairo_move_to(cr, cx - 2.9, cy);
    cairo_line_to(cr, cx - 2.0, tipY);
    cairo_line_to(cr, cx + 2.0, tipY);
    cairo_line_to(cr, cx + 2.9, cy);
    cairo_close_path(cr);
    // The gradient runs across the bat, not along it, so the bright stop at 0.4 reads as a round,
    // lit shaft.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - 2.9, 0, cx + 2.9, 0);
    addStop(p, 0, rgb(0x6c6f74));
    addStop(p, 0.4, rgb(0xf2f3f5));
    addStop(p, 1, rgb(0x5a5d62));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, cx, tipY, 4.0, 0, 2 * M_PI);
    radialFill(cr, cx - 1.3, tipY - 1.3, cx, tipY, 4.4, rgb(0xffffff), rgb(0xb9bcc1), rgb(0x5c5f64));
    cairo_fill(cr);
}

void paintRocker(cairo_t* cr, double w, double h, int pressed) {
    roundedRect(cr, 1, 1.5, w - 2, h - 2, 4);
    setColour(cr, rgb(0x000000, 0.55));
    cairo_fill(cr);
    roundedRect(cr, 1, 0.5, w - 2, h - 2, 4);
    verticalGradient(cr, 0, h, rgb(0x55585e), rgb(0x2c2e31));
    cairo_fill(cr);
    const double mid = (h - 1) / 2;
    // Half -1 is the upper half and 1 the lower. A pressed value equal to a half darkens it,
    // shifts its arrow 0.8 down and colours it. Any other value draws both halves raised.
    for (int half = -1; half <= 1; half += 2) {
        const double y0 = half < 0 ? 0.5 : mid, y1 = half < 0 ? mid : h - 1.5;
        if (pressed == half) {
            cairo_rectangle(cr, 1.5, y0 + (half < 0 ? 1 : 0), w - 3, y1 - y0 - 0.5);
            setColour(cr, rgb(0x000000, 0.35));
            cairo_fill(cr);
        }
        const double cx = w / 2, cy = (y0 + y1) / 2 + (pressed == half ? 0.8 : 0);
        // Each arrow's tip points away from the centre line: up in the upper half, down in the
        // lower.
        cairo_move_to(cr, cx, cy + half * 3.6);
        cairo_line_to(cr, cx - 4.2, cy - half * 2.4);
        cairo_line_to(cr, cx + 4.2, cy - half * 2.4);
        cairo_close_path(cr);
        setColour(cr, pressed == half ? rgb(0xffa040) : rgb(0xd6d1c8));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 3, mid);
    cairo_line_to(cr, w - 3, mid);
    cairo_set_line_width(cr, 1);
    setColour(cr, rgb(0x000000, 0.6));
    cairo_stroke(cr);
    roundedRect(cr, 1, 0.5, w - 2, h - 2, 4);
    setColour(cr, rgb(0x000000, 0.75));
    cairo_stroke(cr);
}

void paintSlideSwitch(cairo_t* cr, double w, double h, int position, int positions) {
    roundedRect(cr, 3, h / 2 - 3.5, w - 6, 7, 3.5);
    verticalGradient(cr, h / 2 - 3.5, h / 2 + 3.5, rgb(0x050506), rgb(0x2a2b2e));
    cairo_fill(cr);
    // The track is split into equal cells and the thumb centred in one, e.g. w 60, 3 positions,
    // position 2 gives cx 50.
    const double cell = w / positions;
    const double cx = cell * (position + 0.5);
    const double cw = 16, ch = h - 3;
    roundedRect(cr, cx - cw / 2 + 1, 2.2, cw, ch, 2.5);
    setColour(cr, rgb(0x000000, 0.5));
    cairo_fill(cr);
    roundedRect(cr, cx - cw / 2, 1, cw, ch, 2.5);
    verticalGradient(cr, 1, ch + 1, rgb(0xe0dcd4), rgb(0x8f8a82));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, rgb(0x000000, 0.6));
    cairo_stroke(cr);
    for (int k = -1; k <= 1; ++k) {
        cairo_move_to(cr, cx + k * 3.5, 5);
        cairo_line_to(cr, cx + k * 3.5, ch - 2);
        setColour(cr, rgb(0x000000, 0.35));
        cairo_stroke(cr);
    }
}

void paintDigit(cairo_t* cr, double w, double h, int digit) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColour(cr, rgb(0x140707));
    cairo_fill(cr);
    // Segments a..g as bits 0..6.
    static const int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const double left = w * 0.22, right = w * 0.80, top = h * 0.12, bottom = h * 0.88, mid = (top + bottom) / 2;
    const double t = std::max(2.2, w * 0.15);
    const double slant = 0.11;
    // Shears x by how far y lies above the middle, so the top of the digit leans right by (mid -
    // top) * 0.11 and the bottom left by the same.
    const auto sx = [&](double x, double y) { return x + (mid - y) * slant; };
    struct Seg {
        double x0, y0, x1, y1;
    };
    const Seg segs[7] = {
        {left, top, right, top},       {right, top, right, mid},     {right, mid, right, bottom},
        {left, bottom, right, bottom}, {left, mid, left, bottom},   {left, top, left, mid},
        {left, mid, right, mid},
    };
    // A digit outside 0..9 lights nothing, leaving all seven segments dim.
    const int on = digit >= 0 && digit <= 9 ? kSegments[digit] : 0;
    // Glow strokes for the lit segments all come in the first pass, so the second pass's fills sit
    // on top and no glow crosses a neighbouring segment.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 7; ++i) {
            const bool lit = (on >> i) & 1;
            if (pass == 0 && !lit) continue;   // glow only behind lit segments
            const Seg& g = segs[i];
            const bool horizontal = g.y0 == g.y1;
            const double gap = 0.9, half = t / 2;
            cairo_new_path(cr);
            if (horizontal) {
                // Each segment is a six-sided bar with pointed ends, pulled in by the gap so
                // neighbouring segments do not touch.
                const double x0 = g.x0 + gap + half * 0.4, x1 = g.x1 - gap - half * 0.4, y = g.y0;
                cairo_move_to(cr, sx(x0 - half * 0.6, y), y);
                cairo_line_to(cr, sx(x0, y - half), y - half);
                cairo_line_to(cr, sx(x1, y - half), y - half);
                cairo_line_to(cr, sx(x1 + half * 0.6, y), y);
                cairo_line_to(cr, sx(x1, y + half), y + half);
                cairo_line_to(cr, sx(x0, y + half), y + half);
            } else {
                const double y0 = g.y0 + gap + half * 0.4, y1 = g.y1 - gap - half * 0.4, x = g.x0;
                cairo_move_to(cr, sx(x, y0 - half * 0.6), y0 - half * 0.6);
                cairo_line_to(cr, sx(x + half, y0), y0);
                cairo_line_to(cr, sx(x + half, y1), y1);
                cairo_line_to(cr, sx(x, y1 + half * 0.6), y1 + half * 0.6);
                cairo_line_to(cr, sx(x - half, y1), y1);
                cairo_line_to(cr, sx(x - half, y0), y0);
            }
            cairo_close_path(cr);
            if (pass == 0) {
                cairo_set_line_width(cr, 3.0);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                setColour(cr, rgb(0xff3a18, 0.22));
                cairo_stroke(cr);
            } else {
                setColour(cr, lit ? rgb(0xff4422) : rgb(0x2e0d08));
                cairo_fill(cr);
            }
        }
    }
}

void paintSocket(cairo_t* cr, double s, bool lit) {
    const double c = s / 2;
    if (lit) {
        cairo_pattern_t* p = cairo_pattern_create_radial(c, c, c * 0.55, c, c, c);
        addStop(p, 0, rgb(0xffa030, 0.85));
        addStop(p, 1, rgb(0xff8a10, 0));
        cairo_set_source(cr, p);
        cairo_arc(cr, c, c, c, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    softShadow(cr, c + 1, c + 1.8, c * 0.86, 0.6);
    // The socket is drawn from the outside in: shadow, nut, collar, barrel and hole, each a
    // smaller disc over the last. The lit ring goes last, over the collar.
    metalNut(cr, c, c, c * 0.8);
    cairo_arc(cr, c, c, c * 0.58, 0, 2 * M_PI);
    verticalGradient(cr, c - c * 0.58, c + c * 0.58, rgb(0x3c3d41), rgb(0x121214));
    cairo_fill(cr);
    cairo_arc(cr, c, c, c * 0.44, 0, 2 * M_PI);
    verticalGradient(cr, c - c * 0.44, c + c * 0.44, rgb(0x000000), rgb(0x2b2c2f));
    cairo_fill(cr);
    cairo_arc(cr, c, c, c * 0.3, 0, 2 * M_PI);
    radialFill(cr, c, c + 1, c, c, c * 0.3, rgb(0x000000), rgb(0x020202), rgb(0x1a1a1c));
    cairo_fill(cr);
    if (lit) {
        cairo_arc(cr, c, c, c * 0.6, 0, 2 * M_PI);
        cairo_set_line_width(cr, 1.6);
        setColour(cr, rgb(0xffb040));
        cairo_stroke(cr);
    }
}

namespace {

// Left edges of the five black keys of an octave and the key width.
const double kBlackKeys[5] = {12, 31, 69, 88, 107};
constexpr double kOctave = 133, kWhite = 19, kBlackWidth = 12, kBlackLength = 68;

void whiteKey(cairo_t* cr, double x, double h, bool down) {
    const double lip = down ? 4 : 7;
    // The key starts 3 px above the cell, so the clip in paintKeyboardRow cuts off its upper
    // rounded corners and the top edge stays square.
    roundedRect(cr, x + 0.5, -3, kWhite - 1, h + 2.5, 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(p, 0, down ? rgb(0xd3c6ae) : rgb(0xfbf8f1));
    // The stops put the front lip in the last few pixels: h 100, up, gives stops at 0, 0.91, 0.93
    // and 1. A pressed key's shorter lip of 4 makes it look lower.
    addStop(p, (h - lip - 2) / h, down ? rgb(0xcbbba0) : rgb(0xebe6da));
    addStop(p, (h - lip) / h, down ? rgb(0xb3a58c) : rgb(0xd9d2c4));
    addStop(p, 1, down ? rgb(0x9a8d76) : rgb(0xb9b1a2));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The felt's shadow at the top, longer while the key is down.
    cairo_pattern_t* s = cairo_pattern_create_linear(0, 0, 0, down ? 16 : 9);
    addStop(s, 0, rgb(0x000000, down ? 0.45 : 0.35));
    addStop(s, 1, rgb(0x000000, 0));
    cairo_set_source(cr, s);
    cairo_rectangle(cr, x, 0, kWhite, down ? 16 : 9);
    cairo_fill(cr);
    cairo_pattern_destroy(s);
    cairo_move_to(cr, x + 0.5, 0);
    cairo_line_to(cr, x + 0.5, h);
    cairo_set_line_width(cr, 1);
    setColour(cr, rgb(0x4e4a43));
    cairo_stroke(cr);
}

void blackKey(cairo_t* cr, double x, bool down) {
    const double lip = down ? 3 : 7;
    roundedRect(cr, x, -3, kBlackWidth, kBlackLength + 3, 1.5);
    setColour(cr, rgb(0x0b0b0c));
    cairo_fill(cr);
    cairo_rectangle(cr, x + 1.3, 0, kBlackWidth - 2.6, kBlackLength - lip - 1);
    verticalGradient(cr, 0, kBlackLength - lip, down ? rgb(0x3c3a38) : rgb(0x2f2f34), down ? rgb(0x4a4640) : rgb(0x18181b));
    cairo_fill(cr);
    cairo_rectangle(cr, x + 1.3, kBlackLength - lip - 1, kBlackWidth - 2.6, lip);
    verticalGradient(cr, kBlackLength - lip - 1, kBlackLength - 1, rgb(0x45454b), rgb(0x0e0e10));
    cairo_fill(cr);
    cairo_move_to(cr, x + 1.8, 1);
    cairo_line_to(cr, x + 1.8, kBlackLength - lip - 2);
    cairo_set_line_width(cr, 1);
    setColour(cr, rgb(0xffffff, down ? 0.06 : 0.13));
    cairo_stroke(cr);
}

}  // namespace

void paintKeyboardRow(cairo_t* cr, int row, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    // Enough whole octaves to cover the width, e.g. w 300 gives 3 (399 px), the excess cut off by
    // the clip.
    const int octaves = static_cast<int>(std::ceil(w / kOctave));
    // Row 0 is white keys up, 1 white keys down, 2 black keys up, 3 black keys down.
    if (row < 2) {
        // Keys are laid while their left edge is inside the width, e.g. w 300 gives 16 keys, the
        // last clipped at the edge.
        for (int i = 0; i * kWhite < w; ++i) whiteKey(cr, i * kWhite, h, row == 1);
        // Shadows the black keys cast on the white ones (drawn under them).
        for (int o = 0; o < octaves; ++o)
            for (double bx : kBlackKeys) {
                const double x = o * kOctave + bx;
                // Every black-key position gets a 3 px strip to its right and a 3 px strip below
                // its tip, painted on the white row.
                cairo_rectangle(cr, x + kBlackWidth, 0, 3, kBlackLength + 2);
                setColour(cr, rgb(0x000000, 0.16));
                cairo_fill(cr);
                cairo_rectangle(cr, x, kBlackLength, kBlackWidth + 3, 3);
                setColour(cr, rgb(0x000000, 0.12));
                cairo_fill(cr);
            }
    } else {
        for (int o = 0; o < octaves; ++o)
            for (double bx : kBlackKeys) blackKey(cr, o * kOctave + bx, row == 3);
    }
    cairo_restore(cr);
}

void paintValueBox(cairo_t* cr, double w, double h) {
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    verticalGradient(cr, 0, h, rgb(0x2a2c30), rgb(0x101113));
    cairo_fill(cr);
    cairo_move_to(cr, 3, 1.5);
    cairo_line_to(cr, w - 3, 1.5);
    cairo_set_line_width(cr, 1);
    setColour(cr, rgb(0xff8a1e, 0.8));
    cairo_stroke(cr);
}

void paintLearnArrow(cairo_t* cr, double s, int frame, int frames) {
    // Over one cycle, alpha runs from 1 at frame 0 down to 0.35 at the half and back. frames must
    // be nonzero.
    const double a = 0.35 + 0.65 * (0.5 + 0.5 * std::cos(2 * M_PI * frame / frames));
    const double c = s / 2;
    // The shaft and barbs bob by up to 3 px while the tip moves only 0.3 of that, so the arrow
    // stretches and shrinks as it moves.
    const double dy = 3 * std::sin(2 * M_PI * frame / frames);
    cairo_move_to(cr, c, s - 3 + dy * 0.3);
    cairo_line_to(cr, c - s * 0.38, s * 0.45 + dy);
    cairo_line_to(cr, c - s * 0.14, s * 0.45 + dy);
    cairo_line_to(cr, c - s * 0.14, 3 + dy);
    cairo_line_to(cr, c + s * 0.14, 3 + dy);
    cairo_line_to(cr, c + s * 0.14, s * 0.45 + dy);
    cairo_line_to(cr, c + s * 0.38, s * 0.45 + dy);
    cairo_close_path(cr);
    setColour(cr, rgb(0xff8a1e, a));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    setColour(cr, rgb(0x000000, a * 0.6));
    cairo_stroke(cr);
}

void paintPlug(cairo_t* cr, double s) {
    const double c = s / 2;
    softShadow(cr, c + 1, c + 1.5, c, 0.55);
    cairo_arc(cr, c, c, c - 1.5, 0, 2 * M_PI);
    radialFill(cr, c - c * 0.35, c - c * 0.4, c, c, c * 1.1, rgb(0x4a4b50), rgb(0x1d1e20), rgb(0x0a0a0b));
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    // Twenty radial ridges, one every 18°, are gathered into one path and stroked in a single
    // faint pass.
    for (int k = 0; k < 20; ++k) {
        const double a = k * M_PI / 10;
        cairo_move_to(cr, c + std::cos(a) * (c - 4.5), c + std::sin(a) * (c - 4.5));
        cairo_line_to(cr, c + std::cos(a) * (c - 2), c + std::sin(a) * (c - 2));
    }
    setColour(cr, rgb(0xffffff, 0.09));
    cairo_stroke(cr);
    cairo_arc(cr, c, c, c * 0.42, 0, 2 * M_PI);
    radialFill(cr, c - 1.5, c - 1.5, c, c, c * 0.45, rgb(0xf2f3f5), rgb(0xa4a7ac), rgb(0x5d6065));
    cairo_fill(cr);
    cairo_arc(cr, c, c, c * 0.16, 0, 2 * M_PI);
    setColour(cr, rgb(0x26272a));
    cairo_fill(cr);
}

}  // namespace skingen
