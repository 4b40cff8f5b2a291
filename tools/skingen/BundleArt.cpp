#include "BundleArt.h"

#include <cmath>
#include <cstdio>

#include "Canvas.h"
#include "ControlArt.h"

namespace skingen {

namespace {

const char* const kCredits[] = {
    "TARVON 2", "", "bass synthesizer", "", "accent and slide", "a step sequencer of 128 patterns",
    "two oscillators, ring and sync", "a ladder filter with ten modes", "modulation generator and noise",
    "two envelopes, a stereo delay", "a patch bay of 42 sockets", "", "made by Quintessonic", "",
    "thank you for playing",
};

constexpr int kScrollWidth = 256;
constexpr int kScrollWindow = 90;
constexpr int kLine = 15;

void splash(cairo_t* cr) {
    const double w = 320, h = 200;
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
    verticalGradient(cr, 0, h, rgb(0x34373c), rgb(0x1b1c1f));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    setColour(cr, rgb(0xff8a1e, 0.9));
    cairo_stroke(cr);
    brandMark(cr, w / 2, 40, 26, Align::Centre);
    // The window the credits scroll in (at 32, 68, as wide as the strip, 90 high).
    roundedRect(cr, 30, 66, kScrollWidth + 4, kScrollWindow + 4, 3);
    setColour(cr, rgb(0x0e0f11));
    cairo_fill(cr);
}

void credits(cairo_t* cr) {
    const int n = sizeof kCredits / sizeof kCredits[0];
    const double h = kScrollWindow * 2 + n * kLine;
    cairo_rectangle(cr, 0, 0, kScrollWidth, h);
    setColour(cr, rgb(0x0e0f11));
    cairo_fill(cr);
    for (int i = 0; i < n; ++i) {
        TextStyle s;
        s.bold = i == 0;
        s.size = i == 0 ? 11 : 9.5;
        s.tracking = i == 0 ? 3 : 0.3;
        s.colour = i == 0 ? rgb(0xff8a1e) : rgb(0xdcd6cc);
        text(cr, kCredits[i], kScrollWidth / 2.0, kScrollWindow + i * kLine + 11, s, Align::Centre);
    }
}

// A little beetle walking left; the frame moves its legs.
void bug(cairo_t* cr) {
    for (int f = 0; f < 3; ++f) {
        cairo_save(cr);
        cairo_translate(cr, 0, f * 16.0);
        const double swing = (f - 1) * 1.6;
        cairo_set_line_width(cr, 1.1);
        setColour(cr, rgb(0x1a1a1a));
        for (int leg = 0; leg < 3; ++leg) {
            const double lx = 9 + leg * 4.0, s = (leg % 2 ? -swing : swing);
            cairo_move_to(cr, lx, 8);
            cairo_line_to(cr, lx + s - 1.5, 14.5);
            cairo_move_to(cr, lx, 8);
            cairo_line_to(cr, lx - s - 1.0, 2.0);
        }
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, 13, 8);
        cairo_scale(cr, 1.0, 0.72);
        cairo_arc(cr, 0, 0, 7, 0, 2 * M_PI);
        cairo_restore(cr);
        verticalGradient(cr, 2, 14, rgb(0xff7a2a), rgb(0xb8300c));
        cairo_fill(cr);
        cairo_move_to(cr, 13, 3);
        cairo_line_to(cr, 13, 13);
        setColour(cr, rgb(0x2a0a04));
        cairo_stroke(cr);
        static const double spots[4][2] = {{10.5, 6}, {15.5, 10}, {16, 6}, {10, 10}};
        for (const auto& p : spots) {
            cairo_arc(cr, p[0], p[1], 1.1, 0, 2 * M_PI);
            setColour(cr, rgb(0x1a0804));
            cairo_fill(cr);
        }
        cairo_arc(cr, 5, 8, 3, 0, 2 * M_PI);
        setColour(cr, rgb(0x202020));
        cairo_fill(cr);
        cairo_move_to(cr, 3, 6.5);
        cairo_line_to(cr, 0.5, 3 + swing * 0.4);
        cairo_move_to(cr, 3, 9.5);
        cairo_line_to(cr, 0.5, 13 - swing * 0.4);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void sliderHandle(cairo_t* cr) {
    cairo_arc(cr, 8, 8.5, 6.5, 0, 2 * M_PI);
    setColour(cr, rgb(0x000000, 0.5));
    cairo_fill(cr);
    cairo_arc(cr, 8, 8, 6.5, 0, 2 * M_PI);
    verticalGradient(cr, 1, 15, rgb(0xe6e2da), rgb(0x8d8880));
    cairo_fill(cr);
    cairo_arc(cr, 8, 8, 2, 0, 2 * M_PI);
    setColour(cr, rgb(0xff8a1e));
    cairo_fill(cr);
}

void track(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColour(cr, rgb(0x282828));
    cairo_fill(cr);
    const bool horizontal = w > h;
    if (horizontal)
        roundedRect(cr, 3, h / 2 - 2.5, w - 6, 5, 2.5);
    else
        roundedRect(cr, w / 2 - 2.5, 3, 5, h - 6, 2.5);
    setColour(cr, rgb(0x0c0c0c));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, rgb(0xffffff, 0.1));
    cairo_stroke(cr);
}

void trimStrip(cairo_t* cr) {
    for (int f = 0; f < 64; ++f) {
        cairo_save(cr);
        cairo_translate(cr, 0, f * 24.0);
        paintTrimKnob(cr, 24, f / 63.0);
        cairo_restore(cr);
    }
}

void line(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 602, 1);
    setColour(cr, rgb(0x141414));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 1, 602, 1);
    setColour(cr, rgb(0x5a5a5a));
    cairo_fill(cr);
}

void spinBox(cairo_t* cr) {
    roundedRect(cr, 0.5, 0.5, 66, 17, 3);
    setColour(cr, rgb(0x202020));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, rgb(0x4c4c4c));
    cairo_stroke(cr);
    // The arrows keep to the box's right edge: the dialog's widest text
    // ("+/- 48 st", drawn 4 pixels in) ends short of them.
    setColour(cr, rgb(0xff8a1e));
    cairo_move_to(cr, 62, 4);
    cairo_line_to(cr, 64.5, 7.5);
    cairo_line_to(cr, 59.5, 7.5);
    cairo_close_path(cr);
    cairo_move_to(cr, 62, 14);
    cairo_line_to(cr, 64.5, 10.5);
    cairo_line_to(cr, 59.5, 10.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void closeBox(cairo_t* cr) {
    // The dialogs place the box 5 pixels above their top edge, which cuts
    // those rows off: the round button keeps below them.
    for (int f = 0; f < 2; ++f) {
        const double cy = 12 + f * 20.0;
        cairo_arc(cr, 10, cy, 7, 0, 2 * M_PI);
        setColour(cr, f ? rgb(0xff8a1e) : rgb(0x4a4a4a));
        cairo_fill(cr);
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColour(cr, f ? rgb(0x1a1a1a) : rgb(0xdcdcdc));
        cairo_move_to(cr, 7, cy - 3);
        cairo_line_to(cr, 13, cy + 3);
        cairo_move_to(cr, 13, cy - 3);
        cairo_line_to(cr, 7, cy + 3);
        cairo_stroke(cr);
    }
}

std::vector<BundleImage> makeImages() {
    const int n = sizeof kCredits / sizeof kCredits[0];
    return {
        {"splashscreen.png", 320, 200, splash},
        {"upscroll.png", kScrollWidth, kScrollWindow * 2 + n * kLine, credits},
        {"bunnybug.png", 24, 48, bug},
        {"cordplug.png", 24, 24, [](cairo_t* cr) { paintPlug(cr, 24); }},
        {"sliderknob.png", 16, 16, sliderHandle},
        {"hsliderback.png", 200, 16, [](cairo_t* cr) { track(cr, 200, 16); }},
        {"vsliderback.png", 16, 200, [](cairo_t* cr) { track(cr, 16, 200); }},
        {"trimknob.png", 24, 24 * 64, trimStrip},
        {"horizontalline.png", 602, 2, line},
        {"spinbox.png", 67, 18, spinBox},
        {"closebutton.png", 20, 40, closeBox},
    };
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

const std::vector<BundleImage>& bundleImages() {
    static const std::vector<BundleImage> images = makeImages();
    return images;
}

cairo_surface_t* renderBundleImage(const BundleImage& image) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_t* cr = cairo_create(s);
    image.paint(cr);
    cairo_destroy(cr);
    return s;
}

bool writeBundleSource(const std::string& path) {
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return false;
    std::fprintf(out,
                 "// Written by tarvon-skingen at build time: the pictures the plug-ins carry\n"
                 "// and the editor loads by name. Do not edit.\n"
                 "#include \"tarvon2/editor/bundle/BundleImages.h\"\n\n"
                 "#include \"platform/gui/CBitmap.h\"\n\nnamespace {\n\n");
    const auto& images = bundleImages();
    for (size_t i = 0; i < images.size(); ++i) {
        cairo_surface_t* s = renderBundleImage(images[i]);
        std::string png;
        cairo_surface_write_to_png_stream(s, appendBytes, &png);
        cairo_surface_destroy(s);
        std::fprintf(out, "// %s\nconst unsigned char kImage%zu[] = {", images[i].name.c_str(), i);
        for (size_t b = 0; b < png.size(); ++b)
            std::fprintf(out, "%s0x%02x,", b % 20 ? "" : "\n    ", static_cast<unsigned char>(png[b]));
        std::fprintf(out, "\n};\n\n");
    }
    std::fprintf(out, "}  // namespace\n\nconst char* const kBundleImageNames[kBundleImageCount] = {\n");
    for (const BundleImage& image : images) std::fprintf(out, "    \"%s\",\n", image.name.c_str());
    std::fprintf(out, "};\n\nvoid registerBundleImages() {\n");
    for (size_t i = 0; i < images.size(); ++i)
        std::fprintf(out, "    VSTGUI::CBitmap::registerResource(\"%s\", kImage%zu, sizeof kImage%zu);\n",
                     images[i].name.c_str(), i, i);
    std::fprintf(out, "}\n");
    return std::fclose(out) == 0;
}

}  // namespace skingen
