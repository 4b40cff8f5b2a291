// Pictures reach the window pixel for pixel: a picture goes in bands of
// rows, one request each, and a region of it (inside, or reaching past its
// edges) lands where it lies in the picture and nowhere else. The pixels are
// read back through the host's own connection. The case runs in a child
// process on an X server of the test's own.
//
// The layouts other servers want (24 bits a pixel, the other byte order)
// are checked on the rows they are given.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "EmbeddingHost.h"
#include "PrivateXServer.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11DrawingVisual.h"
#include "platform/x11/X11ImageCopy.h"

#include <unistd.h>

namespace {

using namespace x11test;

constexpr int kWidth = 1200, kHeight = 900;

uint32_t pattern(int x, int y) {
    return (static_cast<uint32_t>(x) * 0x0103u + static_cast<uint32_t>(y) * 0x010500u) & 0xffffff;
}

struct Region {
    const char* name;
    int x, y, width, height;
};
void PrintTo(const Region& r, std::ostream* os) { *os << r.name; }

bool inside(const Region& r, int x, int y) { return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height; }

int runCopy(const Region& region, const std::string& display) {
    alarm(60);
    setenv("DISPLAY", display.c_str(), 1);
    TestDisplay host(display.c_str());
    if (!host.get()) return childFails("no display");
    const Window parent = host.makeHostWindow(0, 0, kWidth, kHeight);
    std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (!connection) return childFails("the connection did not open");
    const xcb_screen_t* screen = connection->screen(0);
    X11DrawingVisual visual;
    if (!x11FindDrawingVisual(*connection, 0, screen->root_visual, screen->root_depth, visual))
        return childFails("no visual to draw in");
    xcb_colormap_t colormap = 0;
    const xcb_window_t window =
        x11CreateDrawingWindow(*connection, static_cast<xcb_window_t>(parent), visual, X11WindowRole::kEmbedded, 0, 0,
                               kWidth, kHeight, 0, 0, colormap);
    xcb_map_window(connection->get(), window);
    connection->sync();
    if (!pumpUntil([&] { return host.viewable(window); }, [] {})) return childFails("the window never showed");

    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(picture));
    const int perRow = cairo_image_surface_get_stride(picture) / 4;
    cairo_surface_flush(picture);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels[y * perRow + x] = pattern(x, y);
    cairo_surface_mark_dirty(picture);
    X11ImageCopier copier(*connection, 0);
    const int band = copier.rowsPerBand(kWidth);
    if (band >= kHeight) return childFails("the picture fits in one request: no bands to test");
    copier.copy(window, picture, region.x, region.y, region.width, region.height);
    connection->sync();
    cairo_surface_destroy(picture);

    // Rows at the picture's edges and where one band meets the next, and
    // columns at the edges of the region and of the picture.
    const int clippedTop = region.y < 0 ? 0 : region.y;
    const int clippedBottom = region.y + region.height - 1;
    for (int y : {0, 1, band - 1, band, band + 1, 2 * band, clippedTop, clippedBottom, kHeight - 1}) {
        if (y < 0 || y >= kHeight) continue;
        const std::vector<unsigned long> row = host.pixels(window, 0, y, kWidth, 1);
        for (int x = 0; x < kWidth; ++x) {
            const unsigned long expected = inside(region, x, y) ? pattern(x, y) : 0;
            if ((row[x] & 0xffffff) != expected) {
                std::fprintf(stderr, "pixel (%d, %d) is %06lx, not %06lx\n", x, y, row[x] & 0xffffff, expected);
                return 1;
            }
        }
    }
    if (connection->lost()) return childFails("the connection broke");
    return 0;
}

class X11ImageCopyTest : public testing::TestWithParam<Region> {};

TEST_P(X11ImageCopyTest, ThePictureReachesTheWindowWhereItLies) {
    const Region& r = GetParam();
    expectChildPassesOnPrivateServer({std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24"},
                                     [&](const PrivateXServer& server) { return runCopy(r, server.name()); });
}

const Region kRegions[] = {
    {"TheWholePictureInBands", 0, 0, kWidth, kHeight},
    {"ARegionAcrossBands", 333, 40, 611, 790},
    {"ARegionPastTheTopLeftCorner", -50, -20, 300, 200},
    {"ARegionPastTheBottomRightCorner", kWidth - 70, kHeight - 30, 500, 400},
};

INSTANTIATE_TEST_SUITE_P(Regions, X11ImageCopyTest, testing::ValuesIn(kRegions),
                         [](const testing::TestParamInfo<Region>& info) { return std::string(info.param.name); });

// The rows a request carries, and the pieces of a row where not even one
// fits, against small maxima of a request (28 bytes of it are the
// request's own): never less than one row or one pixel, never a piece
// bigger than the request, nothing wrapped around on a lost connection
// (whose maximum reads 0).
TEST(X11ImageCopy, BandsAndPiecesFitTheServersRequests) {
    struct Case {
        const char* name;
        size_t maximum, rowBytes;
        int width;
        X11PixelLayout layout;
        int rows, columns;
    };
    const X11PixelLayout rgb32{32, 32, false}, rgb24{24, 32, false};
    const Case cases[] = {
        {"ten rows", 28 + 4000, 400, 100, rgb32, 10, 100},
        {"ten rows and a part", 28 + 4399, 400, 100, rgb32, 10, 100},
        {"exactly one row", 28 + 400, 400, 100, rgb32, 1, 100},
        {"a row one byte too long: pieces", 28 + 399, 400, 100, rgb32, 1, 99},
        {"a quarter row", 28 + 100, 400, 100, rgb32, 1, 25},
        {"24-bit pieces, padded rows", 28 + 200, 300, 100, rgb24, 1, 66},
        {"room for less than a pixel", 28 + 3, 400, 100, rgb32, 1, 1},
        {"only the request's own bytes", 28, 400, 100, rgb32, 1, 1},
        {"a lost connection", 0, 400, 100, rgb32, 1, 1},
        {"a big server: bands of 256 KiB", size_t{16} << 20, 4800, 1200, rgb32, (262144 - 28) / 4800, 1200},
    };
    for (const Case& c : cases) {
        const X11Bands bands = x11PlanBands(c.maximum, c.rowBytes, c.width, c.layout);
        EXPECT_EQ(bands.rows, c.rows) << c.name;
        EXPECT_EQ(bands.columns, c.columns) << c.name;
        if (bands.columns < c.width && c.maximum > 28 + 4) {
            EXPECT_LE(static_cast<size_t>(c.layout.rowBytes(bands.columns)), c.maximum - 28) << c.name;
        }
    }
}

// Each layout's bytes of the two pixels 0x112233 and 0xa0b0c0, and the
// row's padding.
TEST(X11PixelLayout, PutsPixelsInTheServersLayout) {
    struct Case {
        const char* name;
        X11PixelLayout layout;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"32 bits, least significant first", {32, 32, false}, {0x33, 0x22, 0x11, 0x00, 0xc0, 0xb0, 0xa0, 0x00}},
        {"32 bits, most significant first", {32, 32, true}, {0x00, 0x11, 0x22, 0x33, 0x00, 0xa0, 0xb0, 0xc0}},
        {"24 bits, least significant first", {24, 32, false}, {0x33, 0x22, 0x11, 0xc0, 0xb0, 0xa0, 0, 0}},
        {"24 bits, most significant first", {24, 32, true}, {0x11, 0x22, 0x33, 0xa0, 0xb0, 0xc0, 0, 0}},
        {"24 bits, rows padded to 8 bits", {24, 8, false}, {0x33, 0x22, 0x11, 0xc0, 0xb0, 0xa0}},
    };
    const uint32_t row[] = {0x00112233, 0x00a0b0c0};
    for (const Case& c : cases) {
        ASSERT_EQ(c.layout.rowBytes(2), static_cast<int>(c.bytes.size())) << c.name;
        std::vector<uint8_t> out(c.bytes.size(), 0x5a);
        c.layout.convertRow(row, 2, out.data());
        EXPECT_EQ(out, c.bytes) << c.name;
    }
}

}  // namespace
