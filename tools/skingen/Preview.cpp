// A picture of the panel as the editor would show it, composed from the
// written skin file: the file is parsed and its pictures loaded with the
// same Skin the editor uses, then every element draws one frame of its
// strip. A few knobs are turned, lamps lit and cords patched so that the
// picture shows the panel in use.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "BundleArt.h"
#include "Canvas.h"
#include "SkinFiles.h"
#include "mycommon/skin/Skin.h"
#include "tarvon2/editor/elements/ElementTable.h"

namespace skingen {

namespace {

using VSTGUI::CBitmap;

// A stable pseudo-random number in [0, 1) for an element.
double demoValue(int id) {
    std::uint32_t h = static_cast<std::uint32_t>(id) * 2654435761u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xFFFF) / 65536.0;
}

void frame(cairo_t* cr, CBitmap* b, const skin_entry_t& e, double sourceY) {
    cairo_save(cr);
    cairo_rectangle(cr, e.x, e.y, e.width, e.height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, b->getSurface(), e.x, e.y - sourceY);
    cairo_paint(cr);
    cairo_restore(cr);
}

void keyboard(cairo_t* cr, CBitmap* b, const skin_entry_t& e) {
    const int row = static_cast<int>(b->getHeight() / 4);
    const int white[7] = {0, 2, 4, 5, 7, 9, 11};
    const int pressedWhite = 16, pressedBlack = 25;   // E and C sharp of the second octave
    for (int i = 0; i < 21; ++i) {
        const int note = (i / 7) * 12 + white[i % 7];
        cairo_save(cr);
        cairo_rectangle(cr, e.x + 19 * i, e.y, 19, e.height);
        cairo_clip(cr);
        cairo_set_source_surface(cr, b->getSurface(), e.x, e.y - (note == pressedWhite ? row : 0));
        cairo_paint(cr);
        cairo_restore(cr);
    }
    const int blackX[5] = {12, 31, 69, 88, 107}, blackNote[5] = {1, 3, 6, 8, 10};
    for (int i = 0; i < 15; ++i) {
        const int x = (i / 5) * 133 + blackX[i % 5], note = (i / 5) * 12 + blackNote[i % 5];
        cairo_save(cr);
        cairo_rectangle(cr, e.x + x, e.y, 12, e.height);
        cairo_clip(cr);
        cairo_set_source_surface(cr, b->getSurface(), e.x, e.y - 2 * row - (note == pressedBlack ? row : 0));
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

void digits(cairo_t* cr, CBitmap* b, const skin_entry_t& e, int value) {
    const int w = static_cast<int>(b->getWidth()), h = static_cast<int>(b->getHeight() / 10);
    const int n = e.width / w;
    for (int i = n - 1; i >= 0; --i, value /= 10) {
        cairo_save(cr);
        cairo_rectangle(cr, e.x + i * w, e.y, w, h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, b->getSurface(), e.x + i * w, e.y - (value % 10) * h);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

void words(cairo_t* cr, const skin_entry_t& e, const char* s, double size, const Colour& colour) {
    TextStyle t;
    t.bold = false;
    t.size = size;
    t.tracking = 0;
    t.colour = colour;
    text(cr, s, e.x + e.width / 2.0, e.y + e.height / 2.0 + size * 0.36, t, Align::Centre);
}

// A cord as the patch cords draw it: a sagging quadratic curve drawn as
// seven shaded lines, the plug at its end.
void cord(cairo_t* cr, const Skin& skin, int from, int to, const Colour& c, cairo_surface_t* plug) {
    const VSTGUI::CRect a = skin.getRect(610 + from), b = skin.getRect(610 + to);
    const double x0 = (a.left + a.right) / 2, y0 = (a.top + a.bottom) / 2;
    const double x2 = (b.left + b.right) / 2, y2 = (b.top + b.bottom) / 2;
    const double cx = (x0 + x2) / 2 + 5, cy = (y0 + y2) / 2 + 200;
    const int n = 17;
    double px[n], py[n];
    for (int i = 0; i < n; ++i) {
        const double t = i / (n - 1.0);
        px[i] = (1 - t) * (1 - t) * x0 + 2 * (1 - t) * t * cx + t * t * x2;
        py[i] = (1 - t) * (1 - t) * y0 + 2 * (1 - t) * t * cy + t * t * y2;
    }
    const double pw = cairo_image_surface_get_width(plug), ph = cairo_image_surface_get_height(plug);
    cairo_set_source_surface(cr, plug, x2 - pw / 2 - 1, y2 - ph / 2 - 1);
    cairo_paint(cr);
    const double shades[7] = {60, 70, 100, 130, 250, 150, 100};
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 7; ++k) {
        const double o = (k - 3) * (x0 < x2 ? -1 : 1);
        const double g = shades[k] / 255.0;
        cairo_set_source_rgb(cr, g * c.r, g * c.g, g * c.b);
        for (int i = 0; i + 1 < n; ++i) {
            const double dx = px[i + 1] - px[i], dy = py[i + 1] - py[i], len = std::hypot(dx, dy);
            if (len < 1e-5) continue;
            const double nx = -dy / len, ny = dx / len;
            cairo_move_to(cr, px[i] + o * nx, py[i] + o * ny);
            cairo_line_to(cr, px[i + 1] + o * nx, py[i + 1] + o * ny);
        }
        cairo_stroke(cr);
    }
}

cairo_surface_t* bundle(const char* name) {
    for (const BundleImage& b : bundleImages())
        if (b.name == name) return renderBundleImage(b);
    return nullptr;
}

}  // namespace

bool writePreview(const std::string& folder, const std::string& png) {
    Skin skin;
    skin.set_token_tab(token_tab, token_count);
    if (!skin.Parse((folder + kSkinFile).c_str())) {
        std::fprintf(stderr, "cannot read %s%s\n", folder.c_str(), kSkinFile);
        return false;
    }
    skin.loadBitmaps(folder.c_str());
    CBitmap* background = skin.getBitmap(0);
    if (!background) return false;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(background->getWidth()),
                                                      static_cast<int>(background->getHeight()));
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, background->getSurface(), 0, 0);
    cairo_paint(cr);
    for (int i = 0; i < skin.getSkinEntryCount(); ++i) {
        const skin_entry_t& e = *skin.getSkinEntry(i);
        CBitmap* b = skin.getIndexedBitmap(skin.findBitmapIndex(e.bitmap));
        if (e.id == 0 || e.id == 607 || e.id == 606) continue;   // background; overlays stay hidden
        if (e.id == 555 && b) {
            keyboard(cr, b, e);
            continue;
        }
        if (!b) continue;
        const int frames = static_cast<int>(b->getHeight() / e.height);
        const double v = demoValue(e.id);
        int f = 0;
        if (frames >= 64) f = static_cast<int>(v * (frames - 1));
        if (e.id == 201 || e.id == 1003 || e.id == 1011) f = frames / 2;       // tunings centred
        if (frames == 2 && e.width == 16) f = v < 0.35 ? 1 : 0;               // lamps
        if (e.id == 420 + 16 || e.id == 413) f = 1;                           // the pressed key's lamp, run
        if (e.id == 111 || e.id == 118 || e.id == 1317) f = 1;                // cables shown, lock, sync
        if (e.id == 503) f = 0;
        switch (e.id) {
            case 106: digits(cr, b, e, 5); continue;
            case 108: digits(cr, b, e, 128); continue;
            case 500: digits(cr, b, e, 16); continue;
            case 502: digits(cr, b, e, 3); continue;
            default: break;
        }
        frame(cr, b, e, f * e.height);
    }
    // What the editor draws on top: the patch name and cords.
    if (int i = skin.findSkinIndex(810); i >= 0)
        words(cr, *skin.getSkinEntry(i), "Acid Line 303", 11, rgb(0xffffff));
    if (cairo_surface_t* plug = bundle("cordplug.png")) {
        cord(cr, skin, 11, 6, rgb(0xe03a2a), plug);    // sequencer gate to accent trigger
        cord(cr, skin, 4, 34, rgb(0xf2c21a), plug);    // MG to VCF
        cord(cr, skin, 20, 9, rgb(0x3a8ae0), plug);    // envelope follower to delay time
        cairo_surface_destroy(plug);
    }
    cairo_destroy(cr);
    skin.forgetBitmaps();
    const bool ok = cairo_surface_write_to_png(out, png.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    if (!ok) std::fprintf(stderr, "cannot write %s\n", png.c_str());
    return ok;
}

}  // namespace skingen
