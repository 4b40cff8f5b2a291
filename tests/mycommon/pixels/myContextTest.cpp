/*
 * Tests myContext, a pixel buffer over a rectangle of a draw context: its integer layout,
 * edge-guarded pixel access, copies to and from a CDrawContext, solid and antialiased lines,
 * darkening blobs, bitmap blending and additive image drawing. Buffer pixels are 32-bit values
 * with red in the top byte and opacity in the low byte, as rgba builds them. Blending results here
 * match myContext::mul, which in every shown case gives a * b / 256 rounded down, so full weight
 * turns 255 into 254.
 */
#include "mycommon/pixels/myContext.h"

#include <gtest/gtest.h>

#include <vector>

#include "mycommon/pixels/Image_t.h"
#include "platform/gui/CDrawContext.h"

using VSTGUI::CRect;

namespace {

// Packs r, g, b and opacity a into one value, red highest and opacity lowest; opacity defaults to
// 255.
constexpr std::uint32_t rgba(int r, int g, int b, int a = 255) {
    return (static_cast<std::uint32_t>(r) << 24) | (g << 16) | (b << 8) | static_cast<std::uint32_t>(a);
}
constexpr std::uint32_t kWhite = rgba(255, 255, 255);
constexpr std::uint32_t kBlack = rgba(0, 0, 0);

// Writes p to every pixel through setPixel, so each case starts from a known colour.
void fill(myContext& c, std::uint32_t p) {
    for (int y = 0; y < c.getHeight(); ++y)
        for (int x = 0; x < c.getWidth(); ++x) c.setPixel(x, y, p);
}

int countOf(const myContext& c, std::uint32_t p) {
    int n = 0;
    for (int y = 0; y < c.getHeight(); ++y)
        for (int x = 0; x < c.getWidth(); ++x) n += c.getPixel(x, y) == p;
    return n;
}

}  // namespace

TEST(myContext, ProductTable) {
    // 255 * 255 = 65025 and 65025 / 256 = 254; 128 * 2 / 256 = 1.
    EXPECT_EQ(myContext::mul(255, 255), 254);
    EXPECT_EQ(myContext::mul(128, 2), 1);
    for (int a : {0, 1, 100, 255}) EXPECT_EQ(myContext::mul(a, 0), 0);
    EXPECT_EQ(myContext::mul(200, 100), 200 * 100 / 256);
}

TEST(myContext, BufferCoversTheRectangleAndGuardsItsEdges) {
    // Fractional edges are truncated: left 10.7 gives 10, right 40.9 gives 40, top 20.2 gives 20,
    // bottom 30.5 gives 30, so the buffer is 30 x 10 and each row holds 30 pixels.
    myContext c(nullptr, CRect(10.7, 20.2, 40.9, 30.5));
    EXPECT_EQ(c.getLeft(), 10);
    EXPECT_EQ(c.getTop(), 20);
    EXPECT_EQ(c.getWidth(), 30);
    EXPECT_EQ(c.getHeight(), 10);
    EXPECT_EQ(c.getStride(), 30);
    c.setPixel(29, 9, 77);
    EXPECT_EQ(c.getPixel(29, 9), 77u);
    // Writes just outside each side are dropped, and reads there give 0.
    for (const auto& p : {std::pair<int, int>{-1, 0}, {30, 0}, {0, 10}, {0, -1}}) {
        c.setPixel(p.first, p.second, 5);
        EXPECT_EQ(c.getPixel(p.first, p.second), 0u);
    }
    EXPECT_EQ(countOf(c, 5), 0);
}

TEST(myContext, PixelsTravelToAndFromTheDrawContext) {
    // The offscreen context starts as transparent black, and the filled square covers 5 to 14 in
    // both directions.
    VSTGUI::CDrawContext* ctx = VSTGUI::CDrawContext::createOffscreen(20, 20);
    ctx->setFillColor(VSTGUI::CColor(10, 20, 30));
    ctx->drawRect(CRect(5, 5, 15, 15), VSTGUI::kDrawFilled);
    {
        myContext c(ctx, CRect(4, 4, 8, 8));
        // The buffer starts at (4, 4), so buffer pixel (1, 1) is context pixel (5, 5), the
        // square's corner.
        c.copyFrom(ctx, c.getRect());
        EXPECT_EQ(c.getPixel(0, 0), 0u) << "transparent black outside the square";
        EXPECT_EQ(c.getPixel(1, 1), rgba(10, 20, 30));
        c.setPixel(2, 2, rgba(200, 100, 50));
        c.setPixel(0, 0, rgba(1, 2, 3));
        // Only the part of the given rectangle over the buffer moves.
        c.copyTo(ctx, CRect(5, 5, 100, 100));
    }
    std::uint32_t px[3];
    ctx->readPixels(CRect(4, 4, 7, 5), px);
    EXPECT_EQ(px[0], 0u) << "outside the rectangle given to copyTo";
    ctx->readPixels(CRect(6, 6, 9, 7), px);
    // Context pixel (6, 6) is buffer pixel (2, 2); readPixels returns it with opacity 0xFF in the
    // top byte followed by red 200, green 100 and blue 50, a different byte order from rgba.
    EXPECT_EQ(px[0], 0xFFC86432u);
    // Context x = 8 is past the buffer, which covers 4 to 7, so the square's colour stays.
    EXPECT_EQ(px[2], 0xFF0A141Eu) << "right of the buffer: untouched";
    // Drops the reference taken by createOffscreen.
    ctx->forget();
}

TEST(myContext, LineColoursTwoPixelsPerStep) {
    myContext c(nullptr, CRect(100, 50, 130, 70));
    fill(c, kBlack);
    const std::uint32_t red = rgba(255, 0, 0, 0);
    c.line(100, 50, 110, 52, red);
    // The line from buffer (0, 0) to (10, 2) takes 11 steps along x and colours two stacked pixels
    // at each, 22 in all.
    EXPECT_EQ(countOf(c, rgba(255, 0, 0)), 22) << "opacity always 255";
    for (int x = 0; x <= 10; ++x) {
        int inColumn = 0;
        for (int y = 0; y < 20; ++y) inColumn += c.getPixel(x, y) != kBlack;
        EXPECT_EQ(inColumn, 2) << x;
    }
    // Steep: the pairs lie side by side.
    fill(c, kBlack);
    // From buffer (5, 19) up to (5, 10) is ten steps along y, two pixels each, 20 in all.
    c.line(105, 69, 105, 60, red);
    EXPECT_EQ(c.getPixel(5, 19), rgba(255, 0, 0));
    EXPECT_EQ(c.getPixel(6, 19), rgba(255, 0, 0));
    EXPECT_EQ(countOf(c, rgba(255, 0, 0)), 20);
    // Refused: an end outside, or one point.
    fill(c, kBlack);
    // x = 99 and x = 131 lie outside the 100 to 130 rectangle, and the third line has zero length.
    c.line(99, 50, 110, 52, red);
    c.line(100, 50, 131, 52, red);
    c.line(105, 55, 105, 55, red);
    EXPECT_EQ(countOf(c, kBlack), 30 * 20);
    // An end on the far edge is accepted; its pixels fall outside and are dropped.
    c.line(120, 70, 130, 70, red);
    EXPECT_EQ(countOf(c, rgba(255, 0, 0)), 0);
    // From (25, 10) to (30, 11) has six steps, x = 25 to 30, but x = 30 is past the buffer,
    // leaving five steps of two pixels.
    c.line(125, 60, 130, 61, red);
    EXPECT_EQ(countOf(c, rgba(255, 0, 0)), 10);
}

TEST(myContext, AntialiasedLinesShadeTheirNeighbours) {
    myContext c(nullptr, CRect(0, 0, 20, 20));
    fill(c, kBlack);
    // A level line has fraction 0: the line row gets the full colour, and the 254 above equals
    // mul(255, 255).
    c.antialiasedLine(2, 5, 12, 5, kWhite);
    for (int x = 2; x <= 12; ++x) {
        EXPECT_EQ(c.getPixel(x, 5), kWhite) << x;
        // Fraction 0: the row below takes the old pixel, the row above the colour.
        EXPECT_EQ(c.getPixel(x, 6), rgba(0, 0, 0));
        EXPECT_EQ(c.getPixel(x, 4), rgba(254, 254, 254));
    }
    EXPECT_EQ(c.getPixel(13, 5), kBlack);

    fill(c, kBlack);
    // A vertical line covers both end rows, and its left neighbour column gets the same 254 shade.
    c.antialiasedLine(5, 0, 5, 19, kWhite);
    EXPECT_EQ(c.getPixel(5, 0), kWhite);
    EXPECT_EQ(c.getPixel(5, 19), kWhite);
    EXPECT_EQ(c.getPixel(4, 10), rgba(254, 254, 254));

    // A line along the edge rows draws nothing where a neighbour would fall out.
    fill(c, kBlack);
    // Along row 0 the row above would be -1, and even row 0 itself stays black.
    c.antialiasedLine(0, 0, 19, 0, kWhite);
    EXPECT_EQ(countOf(c, kBlack), 400);

    fill(c, kBlack);
    // At y = 5.5 the weights are 127 and 128: mul(255, 127) = 126 below the line and mul(255, 128)
    // = 127 above it.
    c.antialiasedLineF(2.0f, 5.5f, 12.0f, 5.5f, kWhite);
    for (int x = 2; x <= 12; ++x) {
        EXPECT_EQ(c.getPixel(x, 5), kWhite) << x;
        EXPECT_EQ(c.getPixel(x, 6), rgba(126, 126, 126));   // g = 127
        EXPECT_EQ(c.getPixel(x, 4), rgba(127, 127, 127));   // 255 - g = 128
    }
    fill(c, kBlack);
    // A zero-length line and one starting at x = -1 are both refused.
    c.antialiasedLineF(3.0f, 3.0f, 3.0f, 3.0f, kWhite);
    c.antialiasedLineF(-1.0f, 3.0f, 5.0f, 3.0f, kWhite);
    EXPECT_EQ(countOf(c, kBlack), 400);
}

TEST(myContext, BlobsDarkenBoxesCutToTheRectangle) {
    myContext c(nullptr, CRect(10, 10, 20, 20));
    const std::uint32_t grey = rgba(200, 100, 50);
    fill(c, grey);
    const int xs[] = {8, 30}, ys[] = {8, 12};
    // The box at (8, 8) spans 8 to 11 in context space; only 10 and 11 fall inside the buffer,
    // which starts at 10, giving buffer pixels 0 to 1 in each direction.
    c.alphaBlob(kWhite, xs, ys, 2, 4, 4);   // the first partly over, the second wholly outside
    EXPECT_EQ(countOf(c, kBlack), 4) << "the 2 x 2 corner inside";
    EXPECT_EQ(c.getPixel(1, 1), kBlack);
    EXPECT_EQ(c.getPixel(2, 2), grey);

    fill(c, grey);
    const int x2[] = {12}, y2[] = {12};
    c.alphaBlob(kBlack, x2, y2, 1, 3, 3);
    // With kBlack each channel is scaled by 255 / 256, 200 to 199, 100 to 99 and 50 to 49, and all
    // 9 pixels of the 3 x 3 box at buffer (2, 2) change.
    EXPECT_EQ(c.getPixel(2, 2), rgba(200 * 255 / 256, 100 * 255 / 256, 50 * 255 / 256));
    EXPECT_EQ(countOf(c, grey), 100 - 9);

    // The blurred form averages 2 x 2 and leaves the box's last row and column.
    fill(c, grey);
    c.setPixel(3, 3, kWhite);
    c.alphaBlob2(kBlack, x2, y2, 1, 3, 3);
    const int keep = 255;
    const auto quarter = [keep](int v) { return (v * keep) >> 10; };
    // For red, quarter(200) = 51000 >> 10 = 49 and quarter(255) = 65025 >> 10 = 63, so three grey
    // pixels and the white one give 3 * 49 + 63 = 210.
    const std::uint32_t mixed =
        rgba(3 * quarter(200) + quarter(255), 3 * quarter(100) + quarter(255), 3 * quarter(50) + quarter(255));
    EXPECT_EQ(c.getPixel(2, 2), mixed) << "reads the white pixel before it is written";
    EXPECT_EQ(c.getPixel(3, 3), mixed);
    EXPECT_EQ(c.getPixel(3, 2), mixed);
    EXPECT_EQ(c.getPixel(4, 4), grey) << "the box's last row and column stay";
    EXPECT_EQ(c.getPixel(4, 2), grey);
    EXPECT_EQ(c.getPixel(2, 4), grey);
}

TEST(myContext, BitmapsBlendAddAndClip) {
    myContext c(nullptr, CRect(100, 100, 104, 103));
    fill(c, rgba(100, 100, 100));
    const unsigned char rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
    const unsigned char mask[] = {255, 0, 0, 0, 0, 0, 128, 0, 0, 0, 0, 0};
    c.drawBits(CRect(102, 101, 0, 0), rgb, 2, 2, mask);   // reaches past the right edge
    // Mask bytes are read at the first byte of each three-byte pixel, mask[3k], and blend as (old
    // * (255 - a) + new * a) >> 8: a = 255 gives 255 * 255 >> 8 = 254.
    EXPECT_EQ(c.getPixel(2, 1), rgba(254, 0, 0));
    EXPECT_EQ(c.getPixel(3, 1), rgba(99, 99, 99)) << "opacity 0 keeps the old value (nearly)";
    // Opacity 128 from mask[6] leaves the old value a weight of 127, so blue is (100 * 127 + 128 *
    // 255) >> 8 = 177.
    EXPECT_EQ(c.getPixel(2, 2), rgba((100 * 127) >> 8, (100 * 127) >> 8, (100 * 127 + 128 * 255) >> 8));
    EXPECT_EQ(c.getPixel(1, 1), rgba(100, 100, 100));

    fill(c, rgba(100, 100, 100));
    const unsigned char four[] = {255, 128, 0, 9, 1, 2, 3, 9};
    // Four bytes per source pixel; each colour channel comes out as mul(v, 255), so 255, 128, 1,
    // 2, 3 become 254, 127, 0, 1, 2.
    c.drawBits32(CRect(1, 0, 0, 0), four, 2, 1);   // lands at buffer (2, 1)
    EXPECT_EQ(c.getPixel(2, 1), rgba(254, 127, 0));
    EXPECT_EQ(c.getPixel(3, 1), rgba(0, 1, 2));

    fill(c, rgba(100, 200, 250));
    const unsigned char plane[] = {255, 128, 0, 9,  //
                                   64, 0, 0, 9,     //
                                   9, 9, 9, 9};
    c.addBits(CRect(0, 0, 0, 0), plane, 4, 3, 40, 100, 255);
    // Each plane byte v adds mul(amount, v) per channel, with amounts 40, 100 and 255, clamped at
    // 255: v = 255 adds 39 red, giving 139.
    EXPECT_EQ(c.getPixel(0, 0), rgba(139, 255, 255));
    // v = 128 adds 40 * 128 / 256 = 20 red and 50 green, giving 120 and 250.
    EXPECT_EQ(c.getPixel(1, 0), rgba(120, 250, 255));
    EXPECT_EQ(c.getPixel(2, 0), rgba(100, 200, 250)) << "opacity 0 adds nothing";
    EXPECT_EQ(c.getPixel(3, 0), rgba(100, 200, 250)) << "the plane's last column is not used";
    EXPECT_EQ(c.getPixel(0, 1), rgba(110, 225, 255));
    EXPECT_EQ(c.getPixel(0, 2), rgba(100, 200, 250)) << "nor its last row";
}

TEST(myContext, ScaledImageAddsChannelByChannel) {
    myContext c(nullptr, CRect(0, 0, 3, 2));
    fill(c, rgba(10, 20, 30, 0));
    Image_t im(2, 2);
    im.getData()[0] = make_pixel(255, 255, 255);
    im.getData()[1] = make_pixel(5, 6, 7);
    im.getData()[3] = make_pixel(250, 0, 0);
    // Each nonzero picture pixel adds its channels to the buffer's, clamped at 255, and the
    // opacity byte comes out 255: (10, 20, 30) plus (5, 6, 7) gives (15, 26, 37), and red 10 + 250
    // stops at 255.
    c.addScaledImage(CRect(0, 0, 3, 2), &im, 255, 1, 2, 3);
    EXPECT_EQ(c.getPixel(0, 0), rgba(255, 255, 255));
    EXPECT_EQ(c.getPixel(1, 0), rgba(15, 26, 37));
    EXPECT_EQ(c.getPixel(0, 1), rgba(10, 20, 30, 0)) << "black picture pixels leave the buffer";
    EXPECT_EQ(c.getPixel(1, 1), rgba(255, 20, 30));
    EXPECT_EQ(c.getPixel(2, 0), rgba(10, 20, 30, 0)) << "beyond the picture";
    // A null picture leaves the buffer untouched.
    c.addScaledImage(CRect(0, 0, 3, 2), nullptr, 0, 0, 0, 0);
    EXPECT_EQ(c.getPixel(2, 0), rgba(10, 20, 30, 0));
}
