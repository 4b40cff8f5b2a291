// Draws the intro effect's logo: "TARVON" in stroked geometric capitals
// with a ringed "2", a soft glow and fading rules to both sides, as a
// 512 x 69 grey picture (0 leaves the panel alone, 255 lifts it most).
//
//   tarvon-logogen <out.raw> [<out.png>]
//
// The raw file holds red, green and blue bytes per pixel (all three the
// grey value), the input cgfx compiles into the program; the PNG is for
// looking at.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 69;

// The letters' band: cap top, baseline and stroke width.
constexpr double kTop = 14.0;
constexpr double kBottom = 55.0;
constexpr double kStroke = 7.0;
constexpr double kGap = 11.0;

double mid() { return (kTop + kBottom) / 2; }

// Each letter draws its strokes from x and returns its width.
using Letter = double (*)(cairo_t*, double);

double letterT(cairo_t* cr, double x) {
    const double w = 34;
    cairo_move_to(cr, x, kTop + kStroke / 2);
    cairo_line_to(cr, x + w, kTop + kStroke / 2);
    cairo_move_to(cr, x + w / 2, kTop);
    cairo_line_to(cr, x + w / 2, kBottom);
    return w;
}

double letterA(cairo_t* cr, double x) {
    const double w = 40;
    cairo_move_to(cr, x, kBottom + 4);
    cairo_line_to(cr, x + w / 2, kTop - 4);
    cairo_line_to(cr, x + w, kBottom + 4);
    // A short bar low in the letter, its ends on the diagonals.
    const double y = kBottom - 12, half = (w / 2) * (y - (kTop - 4)) / (kBottom + 4 - (kTop - 4));
    cairo_move_to(cr, x + w / 2 - half + 3, y);
    cairo_line_to(cr, x + w / 2 + half - 3, y);
    return w;
}

double letterR(cairo_t* cr, double x) {
    const double w = 32, s = kStroke / 2, bowl = (mid() + 1 - kTop - s) / 2;
    cairo_move_to(cr, x + s, kBottom);
    cairo_line_to(cr, x + s, kTop + s);
    cairo_line_to(cr, x + w - bowl - s, kTop + s);
    cairo_arc(cr, x + w - bowl - s, kTop + s + bowl, bowl, -M_PI / 2, M_PI / 2);
    cairo_line_to(cr, x + s, kTop + s + 2 * bowl);
    cairo_move_to(cr, x + w - bowl - s - 2, kTop + s + 2 * bowl);
    cairo_line_to(cr, x + w, kBottom + 2);
    return w;
}

double letterV(cairo_t* cr, double x) {
    const double w = 40;
    cairo_move_to(cr, x, kTop - 4);
    cairo_line_to(cr, x + w / 2, kBottom + 4);
    cairo_line_to(cr, x + w, kTop - 4);
    return w;
}

double letterO(cairo_t* cr, double x) {
    const double r = (kBottom - kTop - kStroke) / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + r + kStroke / 2, mid(), r, 0, 2 * M_PI);
    cairo_close_path(cr);
    return 2 * r + kStroke;
}

double letterN(cairo_t* cr, double x) {
    const double w = 34, s = kStroke / 2;
    cairo_move_to(cr, x + s, kBottom);
    cairo_line_to(cr, x + s, kTop);
    cairo_line_to(cr, x + w - s, kBottom);
    cairo_line_to(cr, x + w - s, kTop);
    return w;
}

const Letter kWord[] = {letterT, letterA, letterR, letterV, letterO, letterN};
constexpr double kRingGap = 20.0;
constexpr double kRingRadius = 29.0;

double wordWidth(cairo_t* cr) {
    // Measure by drawing into a path that is then thrown away.
    double w = 0;
    for (Letter l : kWord) w += l(cr, 0) + kGap;
    cairo_new_path(cr);
    return w - kGap;
}

// The "2" inside a thin ring, centred at (cx, cy).
void ringedTwo(cairo_t* cr, double cx, double cy) {
    cairo_set_line_width(cr, 3.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, kRingRadius, 0, 2 * M_PI);
    cairo_stroke(cr);
    const double h = 30, w = 22, top = cy - h / 2, bottom = cy + h / 2, r = w / 2 - 2;
    cairo_set_line_width(cr, 6.0);
    cairo_arc(cr, cx, top + r + 3, r, M_PI * 1.05, M_PI * 2.2);
    cairo_line_to(cr, cx - w / 2 + 2, bottom - 3);
    cairo_line_to(cr, cx + w / 2 + 1, bottom - 3);
    cairo_stroke(cr);
}

// Rules that fade out towards the picture's edges, level with the
// letters' middle, from `from` to `to`.
void fadingRule(cairo_t* cr, double from, double to, double y) {
    cairo_pattern_t* fade = cairo_pattern_create_linear(from, 0, to, 0);
    cairo_pattern_add_color_stop_rgba(fade, 0, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(fade, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, fade);
    for (double dy : {-7.0, 0.0, 7.0}) {
        cairo_rectangle(cr, std::min(from, to), y + dy - (dy == 0 ? 1.5 : 0.75), std::fabs(to - from),
                        dy == 0 ? 3.0 : 1.5);
    }
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
}

// Three box blurs of the given radius: close to a Gaussian glow.
std::vector<float> blur(const std::vector<float>& in, int radius) {
    std::vector<float> a = in, b(in.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                float sum = 0;
                for (int k = -radius; k <= radius; ++k) sum += a[y * kWidth + std::clamp(x + k, 0, kWidth - 1)];
                b[y * kWidth + x] = sum / (2 * radius + 1);
            }
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                float sum = 0;
                for (int k = -radius; k <= radius; ++k) sum += b[std::clamp(y + k, 0, kHeight - 1) * kWidth + x];
                a[y * kWidth + x] = sum / (2 * radius + 1);
            }
    }
    return a;
}

// The crisp artwork as coverage 0..1 per pixel.
std::vector<float> drawArtwork() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, kWidth, kHeight);
    cairo_t* cr = cairo_create(s);
    cairo_set_line_width(cr, kStroke);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);

    const double word = wordWidth(cr);
    const double total = word + kRingGap + 2 * kRingRadius;
    const double left = (kWidth - total) / 2, right = left + total;

    // The word, its pointed ends cut flat at the band's edges.
    cairo_save(cr);
    cairo_rectangle(cr, 0, kTop, kWidth, kBottom - kTop);
    cairo_clip(cr);
    double x = left;
    for (Letter l : kWord) x += l(cr, x) + kGap;
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_stroke(cr);
    cairo_restore(cr);

    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    ringedTwo(cr, right - kRingRadius, mid());
    fadingRule(cr, left - 14, 6, mid());
    fadingRule(cr, right + 10, kWidth - 6, mid());

    cairo_destroy(cr);
    cairo_surface_flush(s);
    std::vector<float> coverage(kWidth * kHeight);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < kHeight; ++y)
        for (int x2 = 0; x2 < kWidth; ++x2) coverage[y * kWidth + x2] = data[y * stride + x2] / 255.0f;
    cairo_surface_destroy(s);
    return coverage;
}

// Grey values: the artwork lit from above (brighter at the top of each
// letter) over a soft glow of itself.
std::vector<unsigned char> composeLogo() {
    const std::vector<float> art = drawArtwork();
    const std::vector<float> glow = blur(art, 3);
    std::vector<unsigned char> grey(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const float t = std::clamp((static_cast<float>(y) - static_cast<float>(kTop)) /
                                       static_cast<float>(kBottom - kTop), 0.0f, 1.0f);
        const float light = 1.0f - 0.35f * t;
        for (int x = 0; x < kWidth; ++x) {
            const int i = y * kWidth + x;
            const float v = art[i] * light + (1.0f - art[i]) * std::min(1.0f, glow[i] * 1.6f) * 0.45f;
            grey[i] = static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        }
    }
    return grey;
}

bool writeRaw(const char* path, const std::vector<unsigned char>& grey) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = true;
    for (unsigned char g : grey) {
        const unsigned char rgb[3] = {g, g, g};
        ok = ok && std::fwrite(rgb, 1, 3, f) == 3;
    }
    return std::fclose(f) == 0 && ok;
}

bool writePng(const char* path, const std::vector<unsigned char>& grey) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t g = grey[y * kWidth + x];
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = (g << 16) | (g << 8) | g;
        }
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out.raw> [<out.png>]\n", argv[0]);
        return 2;
    }
    const std::vector<unsigned char> grey = composeLogo();
    if (!writeRaw(argv[1], grey)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    if (argc > 2 && !writePng(argv[2], grey)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
