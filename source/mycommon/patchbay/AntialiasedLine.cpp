#include "mycommon/patchbay/AntialiasedLine.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

std::uint32_t channel(int c) { return static_cast<std::uint32_t>(c < 0 ? 0 : (c > 255 ? 255 : c)); }

// Steps along the line's longer axis (a) from a1 to a2, the shorter axis
// (b) following in 16.16 fixed point, and calls across(a, b) at every
// step. Only the steps that can land in 0 .. aLimit - 1 (and, across, in
// 0 .. bLimit - 1) are walked: the ends may lie far outside. 64 bits keep
// the fixed point from overflowing.
template <typename Across>
void stepAlong(int a1, int b1, int a2, int b2, int aLimit, int bLimit, Across across) {
    if (a2 < a1) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const long long slope = ((static_cast<long long>(b2) - b1) * 65536) / (static_cast<long long>(a2) - a1);
    const int first = std::max(a1, -1), last = std::min(a2, aLimit);
    long long b = static_cast<long long>(b1) * 65536 + (static_cast<long long>(first) - a1) * slope;
    for (int a = first; a <= last; ++a, b += slope) {
        const long long whole = b >> 16;
        if (whole < -2 || whole > bLimit + 1) continue;
        across(a, static_cast<int>(whole));
    }
}

}  // namespace

void antialiasedLine(std::uint32_t* pixels, int width, int height, int x1, int y1, int x2, int y2, int red, int green,
                     int blue) {
    if (!pixels || width <= 0 || height <= 0) return;
    if (x1 == x2 && y1 == y2) return;
    const std::uint32_t colour = 0xFF000000u | (channel(red) << 16) | (channel(green) << 8) | channel(blue);
    auto set = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        pixels[static_cast<long>(y) * width + x] = colour;
    };
    if (std::llabs(static_cast<long long>(y2) - y1) < std::llabs(static_cast<long long>(x2) - x1)) {
        stepAlong(x1, y1, x2, y2, width, height, [&](int x, int row) {
            set(x, row);
            set(x, row + 1);
            set(x, row - 1);
        });
    } else {
        stepAlong(y1, x1, y2, x2, height, width, [&](int y, int col) {
            set(col, y);
            set(col + 1, y);
            set(col - 1, y);
        });
    }
}
