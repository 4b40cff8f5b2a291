/*
 * Paints the panel background picture from a PanelLayout. paintPanel makes an ARGB surface of the
 * layout's width and height. It paints in a fixed order, so each layer covers the ones before it
 * and labels end up on top: the grained face and corner screws, the header band and brand mark,
 * then sections, bay groups, windows, socket plates, knob scales and labels. If the layout has a
 * BACKGROUND placement, the finished surface goes through extended, which can replace it with a
 * larger one. The caller owns the returned surface.
 */
#include "PanelArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Canvas.h"

namespace skingen {

namespace {

// Maps each label kind to a size, letter tracking and colour, and for some kinds a narrowing
// factor. Fields a case leaves unset keep the TextStyle defaults. For example, Caption, Maker,
// Scale and Tag never set narrow.
TextStyle styleOf(LabelKind kind) {
    TextStyle s;
    switch (kind) {
        case LabelKind::Knob: s.size = 9.5; s.tracking = 0.7; s.narrow = 0.92; s.colour = rgb(0xe4ded4); break;
        case LabelKind::Small: s.size = 8; s.tracking = 0.5; s.narrow = 0.92; s.colour = rgb(0xd2cbc0); break;
        case LabelKind::Caption: s.size = 8; s.tracking = 1.2; s.colour = rgb(0xf29a4a); break;
        case LabelKind::Led: s.size = 8; s.tracking = 0.5; s.narrow = 0.95; s.colour = rgb(0xd2cbc0); break;
        case LabelKind::Socket: s.size = 7.5; s.tracking = 0.3; s.narrow = 0.9; s.colour = rgb(0xfbeee0); break;
        case LabelKind::SocketDim: s.size = 7.5; s.tracking = 0.3; s.narrow = 0.9; s.colour = rgb(0xc9c2b7); break;
        case LabelKind::Maker: s.size = 9; s.tracking = 3.5; s.colour = rgb(0x8e877c); break;
        case LabelKind::Scale: s.size = 8.5; s.tracking = 0.2; s.colour = rgb(0xbdb6ab); break;
        case LabelKind::Tag: s.size = 9; s.tracking = 2; s.colour = rgb(0xf29a4a); break;
    }
    return s;
}

// Fills the whole face with a vertical gradient and grains the surface. It then strokes a 1-wide
// hairline at a 0.5 inset, so the line covers exactly the outermost pixel ring instead of blurring
// across two. Last it draws four screw heads.
void base(cairo_t* cr, cairo_surface_t* surface, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    verticalGradient(cr, 0, h, rgb(0x2d2f33), rgb(0x1e2023));
    cairo_fill(cr);
    grain(surface, 3.0, 0x7a17u);
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    cairo_set_line_width(cr, 1);
    setColour(cr, rgb(0xffffff, 0.06));
    cairo_stroke(cr);
    // The nested loops visit the four points 6 px in from each corner: (6,6), (w-6,6), (6,h-6) and
    // (w-6,h-6).
    for (double sx : {6.0, w - 6}) {
        for (double sy : {6.0, h - 6}) {
            cairo_arc(cr, sx, sy, 3.6, 0, 2 * M_PI);
            verticalGradient(cr, sy - 4, sy + 4, rgb(0x9a9ca1), rgb(0x45474b));
            cairo_fill(cr);
            cairo_move_to(cr, sx - 2.4, sy + 1.2);
            cairo_line_to(cr, sx + 2.4, sy - 1.2);
            setColour(cr, rgb(0x1b1c1e));
            cairo_stroke(cr);
        }
    }
}

// Draws a drop shadow in three translucent passes, then the body, a dark outline and a 1 px inset
// highlight. Each pass is shifted down by k and widened, so the layers add up darkest nearest the
// box. For k=3 the pass rect is (x-1.5, y+3, w+3, h+1.5) with radius+3.
void raisedBox(cairo_t* cr, const Box& b, double radius) {
    for (int k = 3; k >= 1; --k) {
        roundedRect(cr, b.x - k * 0.5, b.y + k, b.w + k, b.h + k * 0.5, radius + k);
        setColour(cr, rgb(0x000000, 0.12));
        cairo_fill(cr);
    }
    roundedRect(cr, b.x, b.y, b.w, b.h, radius);
    verticalGradient(cr, b.y, b.y + b.h, rgb(0x363a3f), rgb(0x2a2c30));
    // fill_preserve keeps the path, so the outline is stroked on exactly the filled shape.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, rgb(0x000000, 0.55));
    cairo_stroke(cr);
    roundedRect(cr, b.x + 1, b.y + 1, b.w - 2, b.h - 2, radius - 1);
    verticalGradient(cr, b.y, b.y + b.h, rgb(0xffffff, 0.09), rgb(0xffffff, 0.01));
    cairo_stroke(cr);
}

void section(cairo_t* cr, const Box& b) {
    raisedBox(cr, b, 6);
    cairo_save(cr);
    roundedRect(cr, b.x + 1, b.y + 1, b.w - 2, b.h - 2, 5);
    // The clip to the inner rounded rect makes the 22 px title strip follow the box's rounded
    // corners. cairo_restore lifts the clip again before the accent bar and title are drawn.
    cairo_clip(cr);
    cairo_rectangle(cr, b.x, b.y, b.w, 22);
    verticalGradient(cr, b.y, b.y + 22, rgb(0x000000, 0.3), rgb(0x000000, 0.18));
    cairo_fill(cr);
    cairo_move_to(cr, b.x, b.y + 22.5);
    cairo_line_to(cr, b.x + b.w, b.y + 22.5);
    cairo_set_line_width(cr, 1);
    setColour(cr, rgb(0xffffff, 0.06));
    cairo_stroke(cr);
    cairo_restore(cr);
    roundedRect(cr, b.x + 9, b.y + 6, 3, 11, 1.5);
    setColour(cr, rgb(0xff8a1e));
    cairo_fill(cr);
    TextStyle title;
    title.size = 10.5;
    title.tracking = 1.8;
    title.colour = rgb(0xf3ebdf);
    // The title baseline at y+15.5 sits inside the 22 px strip. x+18 starts it just right of the
    // 3-wide accent bar at x+9.
    text(cr, b.title, b.x + 18, b.y + 15.5, title, Align::Left);
}

void bayGroup(cairo_t* cr, const Box& b) {
    roundedRect(cr, b.x, b.y, b.w, b.h, 4);
    setColour(cr, rgb(0x000000, 0.16));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, rgb(0xffffff, 0.05));
    cairo_stroke(cr);
    TextStyle t;
    t.size = 7.5;
    t.tracking = 1.1;
    t.colour = rgb(0xf29a4a);
    // The title is shrunk to fit the group's width less 6, but never below size 6.
    t = fitted(cr, b.title, b.w - 6, t, 6.0);
    text(cr, b.title, b.x + b.w / 2, b.y + 10, t, Align::Centre);
}

void recess(cairo_t* cr, const Window& w, const Colour& fill, double radius) {
    // The ring is one pixel larger than the window, dark at the top and light at the bottom. What
    // shows of it around the fill reads as a sunken edge.
    roundedRect(cr, w.x - 1, w.y - 1, w.w + 2, w.h + 2, radius + 1);
    verticalGradient(cr, w.y, w.y + w.h, rgb(0x000000, 0.6), rgb(0xffffff, 0.12));
    cairo_fill(cr);
    roundedRect(cr, w.x, w.y, w.w, w.h, radius);
    setColour(cr, fill);
    cairo_fill(cr);
    // Inner shadow along the top edge.
    cairo_save(cr);
    roundedRect(cr, w.x, w.y, w.w, w.h, radius);
    cairo_clip(cr);
    cairo_rectangle(cr, w.x, w.y, w.w, 5);
    verticalGradient(cr, w.y, w.y + 5, rgb(0x000000, 0.55), rgb(0x000000, 0));
    cairo_fill(cr);
    cairo_restore(cr);
}

void window(cairo_t* cr, const Window& w) {
    switch (w.kind) {
        case WindowKind::Digits: recess(cr, w, rgb(0x140707), 3); break;
        case WindowKind::Lcd: recess(cr, w, rgb(0x0e0f11), 3); break;
        case WindowKind::Keyboard:
            recess(cr, w, rgb(0x0b0b0c), 3);
            // Only the keyboard window gets an extra 4 px strip along the inside of its top edge.
            cairo_rectangle(cr, w.x + 1, w.y + 1, w.w - 2, 4);
            verticalGradient(cr, w.y + 1, w.y + 5, rgb(0x8a2218), rgb(0x4a0f0a));
            cairo_fill(cr);
            break;
    }
}

void plate(cairo_t* cr, const SocketPlate& p) {
    // A jack's plate runs down behind its name.
    const bool legend = p.size < 20;
    const double half = p.size / 2;
    const double top = legend ? p.cy - half : p.cy - 16, height = legend ? p.size : 54;
    roundedRect(cr, p.cx - p.faceWidth() / 2, top, p.faceWidth(), height, legend ? 3 : 4);
    if (p.output)
        verticalGradient(cr, top, top + height, rgb(0x7a4018), rgb(0x5a2c0e));
    else
        verticalGradient(cr, top, top + height, rgb(0x000000, 0.16), rgb(0x000000, 0.28));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, p.output ? rgb(0xffb060, 0.25) : rgb(0xffffff, 0.06));
    cairo_stroke(cr);
}

void scale(cairo_t* cr, const KnobScale& k) {
    // Tick radius starts 2.5 outside the knob. For size 44: r0 = 24.5, minor ticks end at 27.5 and
    // major ticks at 29.
    const double r0 = k.size / 2 + 2.5;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i <= 10; ++i) {
        // Eleven ticks 27° apart run from -225° to +45°, 270° in all. With cairo's y axis pointing
        // down, tick 5 at -90° sits straight above the centre.
        const double a = (-225.0 + 27.0 * i) * M_PI / 180.0;
        const bool major = i == 0 || i == 10 || i == 5;
        const double r1 = r0 + (major ? 4.5 : 3.0);
        cairo_move_to(cr, k.cx + std::cos(a) * r0, k.cy + std::sin(a) * r0);
        cairo_line_to(cr, k.cx + std::cos(a) * r1, k.cy + std::sin(a) * r1);
        cairo_set_line_width(cr, major ? 1.4 : 1.0);
        // On bipolar knobs the centre tick takes the accent colour instead of the scale grey.
        setColour(cr, k.bipolar && i == 5 ? rgb(0xff8a1e) : rgb(0xa8a296, major ? 0.95 : 0.7));
        cairo_stroke(cr);
    }
}

void label(cairo_t* cr, const Label& l) {
    TextStyle s = styleOf(l.kind);
    // A label shrinks only when maxWidth is positive, and never below three quarters of its kind's
    // size.
    if (l.maxWidth > 0) s = fitted(cr, l.text, l.maxWidth, s, s.size * 0.75);
    const Align a = l.align < 0 ? Align::Left : (l.align > 0 ? Align::Right : Align::Centre);
    // Tag labels are rotated a quarter turn to read upwards. They are centred on (x+3, y) and
    // ignore align.
    if (l.kind == LabelKind::Tag) {
        cairo_save(cr);
        cairo_translate(cr, l.x + 3, l.y);
        cairo_rotate(cr, -M_PI / 2);
        text(cr, l.text, 0, 0, s, Align::Centre);
        cairo_restore(cr);
        return;
    }
    text(cr, l.text, l.x, l.y, s, a);
}

void header(cairo_t* cr, const PanelLayout& l) {
    for (const Box& b : l.headerBand) {
        roundedRect(cr, b.x, b.y, b.w, b.h, 6);
        verticalGradient(cr, b.y, b.y + b.h, rgb(0x18191c), rgb(0x111214));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        setColour(cr, rgb(0x000000, 0.6));
        cairo_stroke(cr);
        // A faint highlight line runs just below each band's bottom edge, inset 6 px from each
        // side.
        cairo_move_to(cr, b.x + 6, b.y + b.h + 0.5);
        cairo_line_to(cr, b.x + b.w - 6, b.y + b.h + 0.5);
        setColour(cr, rgb(0xffffff, 0.07));
        cairo_stroke(cr);
    }
    brandMark(cr, l.brand.x + 6, l.brand.y + 29, 25, Align::Left);
}

// The design on a picture of width x height, what lies right of and below
// it in the colour of its last column and last row.
cairo_surface_t* extended(cairo_surface_t* design, int width, int height) {
    const int dw = cairo_image_surface_get_width(design), dh = cairo_image_surface_get_height(design);
    // Only grows: if the requested size fits inside the design, the design is returned as it is.
    if (width <= dw && height <= dh) return design;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, dw), std::max(height, dh));
    cairo_t* cr = cairo_create(surface);
    // The SOURCE operator copies pixels, alpha included, instead of blending them over the empty
    // surface.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, design, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The input surface is destroyed here, so callers must use only the returned pointer
    // afterwards.
    cairo_surface_destroy(design);
    // The flush before touching raw pixels and the mark_dirty after them keep cairo's view of the
    // data in step with the direct writes.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Rows are addressed through the stride, because an image row can be longer than width times 4
    // bytes.
    const auto row = [&](int y) { return reinterpret_cast<std::uint32_t*>(data + y * stride); };
    // Rows are filled first, then columns. Design rows are widened with their last pixel, and the
    // new rows below copy the whole widened last row, so the corner takes the design's corner
    // pixel. Example: a 100×50 design grown to 120×60 fills columns 100–119 of rows 0–49 from
    // column 99, then rows 50–59 from row 49.
    for (int y = 0; y < dh; ++y)
        for (int x = dw; x < w; ++x) row(y)[x] = row(y)[dw - 1];
    for (int y = dh; y < h; ++y)
        for (int x = 0; x < w; ++x) row(y)[x] = row(dh - 1)[x];
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

cairo_surface_t* paintPanel(const PanelLayout& l) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l.width, l.height);
    cairo_t* cr = cairo_create(surface);
    base(cr, surface, l.width, l.height);
    header(cr, l);
    for (const Box& b : l.sections) section(cr, b);
    for (const Box& b : l.bayGroups) bayGroup(cr, b);
    for (const Window& w : l.windows) window(cr, w);
    for (const SocketPlate& p : l.plates) plate(cr, p);
    for (const KnobScale& k : l.scales) scale(cr, k);
    for (const Label& each : l.labels) label(cr, each);
    // The context is destroyed before extended, which may destroy the surface this context still
    // draws on.
    cairo_destroy(cr);
    // The picture is as large as the BACKGROUND element, which may reach past the design.
    const Placement* background = l.find("BACKGROUND");
    return background ? extended(surface, background->w, background->h) : surface;
}

}  // namespace skingen
