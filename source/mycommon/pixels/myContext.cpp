/*
 * Implements the pixel buffer: a zeroed array of width x height words with drawing primitives that
 * read, blend and write its pixels. Most coordinates arrive as frame points and become buffer
 * columns and rows by subtracting left and top. They are then clipped by inside, overlap or cutBox
 * before at is used. Blends are per-channel lambdas handed to mapChannels, which clamps each
 * result and sets opacity 255. The integer line primitives share walkLine, a 16.16 fixed-point
 * stepper along the longer axis. The 256 x 256 product table is filled once on first use.
 */
#include "mycommon/pixels/myContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "mycommon/pixels/Image_t.h"
#include "platform/gui/CDrawContext.h"

using VSTGUI::CRect;

namespace {

using MulTable = unsigned char[256][256];

// The table is filled by the initialiser of a function-local static, which C++ runs once even with
// several threads. Entry [a][b] is (a * b) >> 8, so [255][255] is 254 and [x][0] is 0.
const MulTable& mulTable() {
    static MulTable table;
    static const bool filled = [] {
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) table[a][b] = static_cast<unsigned char>((a * b) >> 8);
        return true;
    }();
    (void)filled;
    return table;
}

constexpr std::uint32_t kOpaque = 255;
constexpr int kShift[3] = {24, 16, 8};   // red, green, blue

int channel(std::uint32_t p, int k) { return static_cast<int>((p >> kShift[k]) & 255); }

// A pixel from three channel values, each limited to 0..255, opacity 255.
std::uint32_t pixelFrom(const int (&c)[3]) {
    std::uint32_t p = kOpaque;
    for (int k = 0; k < 3; ++k) p |= static_cast<std::uint32_t>(std::clamp(c[k], 0, 255)) << kShift[k];
    return p;
}

template <typename PerChannel>
std::uint32_t mapChannels(PerChannel f) {
    int c[3];
    for (int k = 0; k < 3; ++k) c[k] = f(k);
    return pixelFrom(c);
}

// Rotating by one byte moves opacity between the low and the high byte: 0x11223344 becomes
// 0x44112233, and bufferFromArgb turns it back.
std::uint32_t argbFromBuffer(std::uint32_t p) { return (p >> 8) | (p << 24); }
std::uint32_t bufferFromArgb(std::uint32_t p) { return (p << 8) | (p >> 24); }

// 16.16 fixed point to its integer part, rounding down.
int fixedWhole(long v) { return static_cast<int>(v >= 0 ? v >> 16 : -((-v + 65535) >> 16)); }

}  // namespace

myContext::myContext(VSTGUI::CDrawContext*, const CRect& r) : rect(r) {
    mulTable();
    width = std::max(0, static_cast<int>(r.width()));
    height = std::max(0, static_cast<int>(r.height()));
    left = static_cast<int>(r.left);
    top = static_cast<int>(r.top);
    stride = width;
    // The array is zero-filled (black, opacity 0) and gets one spare word, so it is never
    // zero-sized even for an empty rectangle.
    pixels.reset(new std::uint32_t[static_cast<std::size_t>(width) * height + 1]());
}

myContext::~myContext() = default;

// Both arguments are masked to 0..255, so out-of-range values wrap instead of indexing past the
// table: mul(256, 10) is mul(0, 10), which is 0.
int myContext::mul(int a, int b) { return mulTable()[a & 255][b & 255]; }

std::uint32_t myContext::getPixel(int column, int row) const {
    return inside(column, row) ? pixels[static_cast<long>(row) * stride + column] : 0;
}

void myContext::setPixel(int column, int row, std::uint32_t value) {
    if (inside(column, row)) *at(column, row) = value;
}

bool myContext::overlap(const CRect& r, int& c0, int& r0, int& c1, int& r1) const {
    // Clips r to the buffer and moves it to buffer columns and rows. With left 10, width 20 and r
    // from 5 to 50, c0 is 0 and c1 is 20.
    c0 = std::max(left, static_cast<int>(r.left)) - left;
    r0 = std::max(top, static_cast<int>(r.top)) - top;
    c1 = std::min(left + width, static_cast<int>(r.right)) - left;
    r1 = std::min(top + height, static_cast<int>(r.bottom)) - top;
    return c1 > c0 && r1 > r0;
}

void myContext::exchange(VSTGUI::CDrawContext* context, const CRect& r, bool fromContext) {
    int c0, r0, c1, r1;
    if (!context || !overlap(r, c0, r0, c1, r1)) return;
    const int w = c1 - c0;
    // The toolkit's layout is 0xAARRGGBB. Pixels the context has none for
    // keep what the buffer held.
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * (r1 - r0));
    for (int row = r0; row < r1; ++row)
        for (int col = c0; col < c1; ++col) argb[(row - r0) * w + (col - c0)] = argbFromBuffer(*at(col, row));
    // The area is the clipped overlap turned back into frame points, so the context sees only
    // pixels the buffer covers.
    const CRect area(left + c0, top + r0, left + c1, top + r1);
    if (!fromContext) {
        context->writePixels(area, argb.data());
        return;
    }
    context->readPixels(area, argb.data());
    for (int row = r0; row < r1; ++row)
        for (int col = c0; col < c1; ++col) *at(col, row) = bufferFromArgb(argb[(row - r0) * w + (col - c0)]);
}

void myContext::copyFrom(VSTGUI::CDrawContext* context, const CRect& r) { exchange(context, r, true); }

void myContext::copyTo(VSTGUI::CDrawContext* context, const CRect& r) { exchange(context, r, false); }

void myContext::drawBits(const CRect& r, const unsigned char* rgb, int w, int h, const unsigned char* mask) {
    if (!rgb) return;
    const int ox = static_cast<int>(r.left - left), oy = static_cast<int>(r.top - top);
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            if (!inside(ox + j, oy + i)) continue;
            const long k = (static_cast<long>(i) * w + j) * 3;
            const int a = mask ? mask[k] : 255;
            std::uint32_t* p = at(ox + j, oy + i);
            // Each channel is (old * (255 - a) + a * new) >> 8. With no mask, a is 255 and a new
            // channel of 255 lands on 254; a = 128 mixes old 100 and new 200 to 149.
            const std::uint32_t old = *p;
            *p = mapChannels([&](int c) { return (channel(old, c) * (255 - a) + a * rgb[k + c]) >> 8; });
        }
    }
}

void myContext::drawBits32(const CRect& r, const unsigned char* rgba, int w, int h) {
    if (!rgba) return;
    // Buffer coordinates as they are, one pixel in: the layout callers of
    // this form were written for.
    const int ox = static_cast<int>(r.left + 1), oy = static_cast<int>(r.top + 1);
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            if (!inside(ox + j, oy + i)) continue;
            // Bytes 0, 1 and 2 of the source pixel give red, green and blue. Each is scaled by
            // 255/256, so 255 becomes 254, and the buffer pixel is replaced, not blended.
            const unsigned char* s = rgba + (static_cast<long>(i) * w + j) * 4;
            *at(ox + j, oy + i) = mapChannels([&](int c) { return (s[c] * 255) >> 8; });
        }
    }
}

void myContext::addBits(const CRect& r, const unsigned char* plane, int w, int h, int red, int green, int blue) {
    if (!plane) return;
    const int colour[3] = {std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255)};
    const int ox = static_cast<int>(r.left), oy = static_cast<int>(r.top);
    for (int i = 0; i + 1 < h; ++i) {
        for (int j = 0; j + 1 < w; ++j) {
            const int e = plane[static_cast<long>(i) * w + j];
            // Zero opacity skips the pixel. Any other value adds colour * e / 256 per channel,
            // capped at 255, so colour 200 with e 128 adds 100.
            if (e == 0 || !inside(ox + j, oy + i)) continue;
            std::uint32_t* p = at(ox + j, oy + i);
            const std::uint32_t old = *p;
            *p = mapChannels([&](int c) { return std::min(255, channel(old, c) + ((colour[c] * e) >> 8)); });
        }
    }
}

bool myContext::cutBox(int x, int y, int w, int h, int& c0, int& r0, int& c1, int& r1) const {
    c0 = std::max(x, left) - left;
    r0 = std::max(y, top) - top;
    // The far edges are summed as long so that a large x + w cannot overflow int before the clip.
    c1 = static_cast<int>(std::min<long>(static_cast<long>(x) + w, static_cast<long>(left) + width) - left);
    r1 = static_cast<int>(std::min<long>(static_cast<long>(y) + h, static_cast<long>(top) + height) - top);
    return c1 > c0 && r1 > r0;
}

void myContext::alphaBlob(std::uint32_t colour, const int* x, const int* y, int count, int w, int h) {
    if (!x || !y) return;
    const MulTable& m = mulTable();
    for (int n = 0; n < count; ++n) {
        int c0, r0, c1, r1;
        if (!cutBox(x[n], y[n], w, h, c0, r0, c1, r1)) continue;
        for (int row = r0; row < r1; ++row) {
            for (int col = c0; col < c1; ++col) {
                std::uint32_t* p = at(col, row);
                // Through the table, each channel becomes old * (255 - colour) / 256, so old 200
                // under colour 128 gives 99.
                const std::uint32_t old = *p;
                *p = mapChannels([&](int c) { return m[channel(old, c)][255 - channel(colour, c)]; });
            }
        }
    }
}

void myContext::alphaBlob2(std::uint32_t colour, const int* x, const int* y, int count, int w, int h) {
    if (!x || !y) return;
    for (int n = 0; n < count; ++n) {
        int c0, r0, c1, r1;
        if (!cutBox(x[n], y[n], w, h, c0, r0, c1, r1)) continue;
        // Row by row, left to right: each result reads only pixels to its
        // right and below, not yet written.
        for (int row = r0; row + 1 < r1; ++row) {
            for (int col = c0; col + 1 < c1; ++col) {
                const std::uint32_t q[4] = {*at(col, row), *at(col + 1, row), *at(col, row + 1), *at(col + 1, row + 1)};
                *at(col, row) = mapChannels([&](int c) {
                    const int keep = 255 - channel(colour, c);
                    int sum = 0;
                    // Each of the four neighbours adds channel * keep / 1024, so the sum is about
                    // their mean scaled by keep / 256. Four pixels of 200 under black (keep 255)
                    // give 4 x 49 = 196.
                    for (std::uint32_t p : q) sum += (channel(p, c) * keep) >> 10;
                    return sum;
                });
            }
        }
    }
}

// Far edges count as on the rectangle, so an end at left + width passes here; the primitives clip
// such pixels themselves.
bool myContext::onRectangle(double x, double y) const {
    return x >= left && x <= left + width && y >= top && y <= top + height;
}

namespace {

// Steps along a line's major axis from its end with the smaller major
// coordinate, handing each whole major position and the minor position
// (16.16 fixed point) to `step`.
template <typename Step>
void walkLine(int major0, int minor0, int major1, int minor1, Step step) {
    // Swapping both coordinates together keeps the same line while making the walk go up the major
    // axis.
    if (major1 < major0) {
        std::swap(major0, major1);
        std::swap(minor0, minor1);
    }
    // The callers pick the major axis so that its ends differ, which keeps the divisor non-zero.
    // From (0, 0) to (4, 2) the slope is 32768, and step sees the minor positions 0, 0.5, 1, 1.5
    // and 2 in 16.16.
    const long slope = static_cast<long>(minor1 - minor0) * 65536 / (major1 - major0);
    long minor = static_cast<long>(minor0) * 65536;
    for (int major = major0; major <= major1; ++major, minor += slope) step(major, minor);
}

}  // namespace

void myContext::line(int x0, int y0, int x1, int y1, std::uint32_t colour) {
    if (!onRectangle(x0, y0) || !onRectangle(x1, y1) || (x0 == x1 && y0 == y1)) return;
    const bool flat = std::abs(y1 - y0) < std::abs(x1 - x0);
    // Two pixels side by side across the line at every step.
    const auto step = [&](int major, long minorFixed) {
        const int minor = fixedWhole(minorFixed);
        for (int m : {minor, minor + 1}) {
            // Pixels that fall outside the buffer, such as minor + 1 on the last row, are dropped
            // by setPixel.
            if (flat) setPixel(major - left, m - top, colour | kOpaque);
            else setPixel(m - left, major - top, colour | kOpaque);
        }
    };
    if (flat) walkLine(x0, y0, x1, y1, step);
    else walkLine(y0, x0, y1, x1, step);
}

void myContext::antialiasedLine(int x0, int y0, int x1, int y1, std::uint32_t colour) {
    if (!onRectangle(x0, y0) || !onRectangle(x1, y1) || (x0 == x1 && y0 == y1)) return;
    const MulTable& m = mulTable();
    const bool flat = std::abs(y1 - y0) < std::abs(x1 - x0);
    const int majorSize = flat ? width : height, minorSize = flat ? height : width;
    const auto cell = [&](int major, int minor) { return flat ? at(major, minor) : at(minor, major); };
    // The colour weighted by w over the old pixel weighted by 255 - w.
    const auto shade = [&](std::uint32_t* p, int w) {
        const std::uint32_t old = *p;
        *p = mapChannels([&](int c) { return m[channel(colour, c)][w] + m[channel(old, c)][255 - w]; });
    };
    // The line's pixel and its neighbours across it, shaded by the top
    // eight bits of the fraction.
    const auto step = [&](int major, long minorFixed) {
        // A minor position of 0x38000 (3.5) gives minor 3 and f 128.
        const int minor = fixedWhole(minorFixed), f = static_cast<int>((minorFixed >> 8) & 255);
        // This test keeps minor - 1 and minor + 1 inside the buffer, so cell can use at without a
        // check. A line pixel next to the buffer's edge is not drawn at all.
        if (major < 0 || major >= majorSize || minor < 1 || minor > minorSize - 2) return;
        *cell(major, minor) = colour | kOpaque;
        shade(cell(major, minor + 1), f);
        shade(cell(major, minor - 1), 255 - f);
    };
    if (flat) walkLine(x0 - left, y0 - top, x1 - left, y1 - top, step);
    else walkLine(y0 - top, x0 - left, y1 - top, x1 - left, step);
}

void myContext::antialiasedLineF(float x0, float y0, float x1, float y1, std::uint32_t colour) {
    if (!onRectangle(x0, y0) || !onRectangle(x1, y1)) return;
    if (x1 - x0 == 0 && y1 - y0 == 0) return;
    const bool flat = std::fabs(x1 - x0) > std::fabs(y1 - y0);
    float a0 = flat ? x0 : y0, b0 = flat ? y0 : x0, a1 = flat ? x1 : y1, b1 = flat ? y1 : x1;
    if (a1 < a0) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const auto put = [&](int major, int minor, std::uint32_t p) {
        if (flat) setPixel(major - left, minor - top, p);
        else setPixel(minor - left, major - top, p);
    };
    const auto get = [&](int major, int minor) {
        return flat ? getPixel(major - left, minor - top) : getPixel(minor - left, major - top);
    };
    // The colour weighted by g over the old pixel weighted by 255 - g.
    const auto blend = [&](int major, int minor, int g) {
        const std::uint32_t old = get(major, minor);
        put(major, minor, mapChannels([&](int c) { return (channel(colour, c) * g + channel(old, c) * (255 - g)) >> 8; }));
    };
    const int from = static_cast<int>(a0 + 0.5f), to = static_cast<int>(a1 + 0.5f);
    for (int a = from; a <= to; ++a) {
        const float b = b0 + (static_cast<float>(a) - a0) * (b1 - b0) / (a1 - a0);
        // For b = 3.25, r is 3 and g is 63, so the next pixel is weighted 63 towards the colour
        // and the one before is weighted 192.
        const int r = static_cast<int>(b), g = static_cast<int>((b - static_cast<float>(r)) * 255);
        // getPixel returns 0 outside the buffer and setPixel writes nothing there, so put and
        // blend need no bounds test.
        put(a, r, colour | kOpaque);
        blend(a, r + 1, g);
        blend(a, r - 1, 255 - g);
    }
}

void myContext::addScaledImage(const CRect& r, const Image_t* image, unsigned, unsigned, unsigned, unsigned) {
    if (!image || !image->getData()) return;
    // The copy is limited by the rectangle, picture and buffer sizes together. It always starts at
    // buffer pixel (0, 0), whatever the rectangle's position.
    const int w = std::min({static_cast<int>(r.width()), image->getWidth(), width});
    const int h = std::min({static_cast<int>(r.height()), image->getHeight(), height});
    for (int i = 0; i < h; ++i) {
        const std::uint32_t* row = image->getData() + static_cast<long>(i) * image->getWidth();
        for (int j = 0; j < w; ++j) {
            const std::uint32_t add = row[j];
            if (add == 0) continue;
            std::uint32_t* p = at(j, i);
            const std::uint32_t old = *p;
            const int picture[3] = {pixel_red(add), pixel_green(add), pixel_blue(add)};
            *p = mapChannels([&](int c) { return std::min(255, channel(old, c) + picture[c]); });
        }
    }
}
