/*
 * Exercises the drawing layer: film strips (bitmaps of equal-height frames stacked vertically),
 * bitmaps from PNG files and registered resources, the size bound on pictures, shapes, text,
 * alpha, line styles, and reading and writing pixels through a draw context. Most tests draw into
 * an offscreen context or a Snapshot of a CFrame and read the cairo image surface directly. Its
 * pixels are 32-bit ARGB words, indexed as y * stride + x once the byte stride is divided by 4. A
 * word of 0, fully transparent, means nothing was drawn there. Objects made with new or
 * createOffscreen are released with forget.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "TempDir.h"
#include "platform/gui/CAnimKnob.h"
#include "platform/gui/CMovieBitmap.h"
#include "platform/gui/CParamDisplay.h"
#include "platform/gui/CSpecialDigit.h"
#include "platform/gui/FilmStrip.h"

using namespace VSTGUI;
using namespace guitest;

namespace {
// Five solid colours, one per frame of the strip.
const std::vector<std::uint32_t> kFive{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF};
}

TEST(Drawing, FilmStripValueSelectsFrame) {
    struct Case {
        float value;
        std::uint32_t colour;
    };
    // 0.25 reaches frame 1, 0.74 still lands on frame 3, and 1.0 reaches the last frame, so the
    // value spreads over the whole strip.
    const Case cases[] = {{0.0f, 0xFF0000}, {0.25f, 0x00FF00}, {0.5f, 0x0000FF}, {0.74f, 0xFFFF00}, {1.0f, 0x00FFFF}};
    for (const auto& c : cases) {
        CFrame frame(CRect(0, 0, 40, 30));
        CBitmap* strip = solidStrip(kFive, 10, 10);
        // The knob and the movie bitmap read the same five 10 px frames from one strip. Each keeps
        // using it after the test's reference is dropped.
        auto* knob = new CAnimKnob(CRect(5, 5, 15, 15), nullptr, 1, 5, 10, strip);
        auto* movie = new CMovieBitmap(CRect(20, 5, 30, 15), nullptr, 2, 5, 10, strip);
        strip->forget();
        frame.addView(knob);
        frame.addView(movie);
        knob->setValue(c.value);
        movie->setValue(c.value);
        Snapshot shot(&frame);
        EXPECT_EQ(shot.rgb(10, 10), c.colour) << c.value;
        EXPECT_EQ(shot.rgb(25, 10), c.colour) << c.value;
        // (2, 2) lies outside both views and must stay transparent.
        EXPECT_EQ(shot.pixel(2, 2), 0u) << "outside every view stays transparent";
    }
}

TEST(Drawing, FrameOffsetPastStripDrawsNothing) {
    CFrame frame(CRect(0, 0, 20, 20));
    CBitmap* strip = solidStrip({0xFF0000, 0x00FF00}, 10, 10);
    CDrawContext* ctx = CDrawContext::createOffscreen(20, 20);
    // Two 10 px frames make a 20 px strip, so an offset of 20 starts past its end and (5, 5) stays
    // empty.
    strip->draw(ctx, CRect(0, 0, 10, 10), CPoint(0, 20));   // frame 2 of 2: past the end
    // Offset 5 shows the lower half of frame 0 in rows 10 .. 15 and the upper half of frame 1 in
    // rows 15 .. 20, hence red at y 12 and green at y 17.
    strip->draw(ctx, CRect(10, 10, 20, 20), CPoint(0, 5));  // half of frame 0, half of frame 1
    cairo_surface_flush(ctx->getSurface());
    const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(ctx->getSurface()));
    const int stride = cairo_image_surface_get_stride(ctx->getSurface()) / 4;
    EXPECT_EQ(px[5 * stride + 5], 0u);
    EXPECT_EQ(px[12 * stride + 15] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(px[17 * stride + 15] & 0xFFFFFF, 0x00FF00u);
    ctx->forget();
    strip->forget();
}

TEST(Drawing, StripFrameIsClampedToTheStripAndBadStripsDrawNothing) {
    // Three 4 x 4 frames stacked give a 4 x 12 bitmap.
    CBitmap* three = solidStrip({0xFF0000, 0x00FF00, 0x0000FF}, 4, 4);   // 4 x 12
    struct Case {
        const char* what;
        CBitmap* bitmap;
        int frame;
        CCoord frameHeight;
        CPoint offset;
        std::uint32_t expect;   // 0: nothing drawn
    };
    // Frame indexes are clamped to the strip: 7 gives the last frame and -3 the first. An offset
    // of (0, 4) makes the strip start one frame lower, so frame 0 is green. Only two frames remain
    // after it, so frame 5 clamps to blue. A missing bitmap, a frame height of zero or less, a
    // frame taller than the 12 px bitmap, or an offset with no rows left after it all draw
    // nothing.
    const Case cases[] = {
        {"frame 1", three, 1, 4, CPoint(0, 0), 0xFF00FF00},
        {"past the end: last frame", three, 7, 4, CPoint(0, 0), 0xFF0000FF},
        {"before the start: first frame", three, -3, 4, CPoint(0, 0), 0xFFFF0000},
        {"offset moves the strip", three, 0, 4, CPoint(0, 4), 0xFF00FF00},
        {"offset leaves two frames", three, 5, 4, CPoint(0, 4), 0xFF0000FF},
        {"no bitmap", nullptr, 0, 4, CPoint(0, 0), 0},
        {"zero frame height", three, 0, 0, CPoint(0, 0), 0},
        {"negative frame height", three, 0, -4, CPoint(0, 0), 0},
        {"bitmap shorter than a frame", three, 0, 13, CPoint(0, 0), 0},
        {"offset past the bitmap", three, 0, 4, CPoint(0, 12), 0},
    };
    for (const auto& c : cases) {
        CDrawContext* ctx = CDrawContext::createOffscreen(4, 4);
        const bool drew = drawFilmStripFrame(c.bitmap, ctx, CRect(0, 0, 4, 4), c.frame, c.frameHeight, c.offset);
        cairo_surface_flush(ctx->getSurface());
        const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(ctx->getSurface()));
        // px[5] is row 1, column 1 of the 4-pixel-wide surface, and every expected colour there is
        // opaque.
        EXPECT_EQ(px[5], c.expect) << c.what;
        // The return value must be true exactly when a frame was drawn.
        EXPECT_EQ(drew, c.expect != 0) << c.what;
        ctx->forget();
    }
    three->forget();
}

TEST(Drawing, BitmapFromPngFileAndUnreadablePaths) {
    testsupport::TempDir dir;
    // Two 4 x 3 frames stacked give a 4 x 6 bitmap, and getPixel returns opaque 0xAARRGGBB.
    ASSERT_TRUE(writeStripPng(dir.file("strip.png"), {0x123456, 0xABCDEF}, 4, 3));
    CBitmap* b = CBitmap::createFromPath(dir.file("strip.png").c_str());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getWidth(), 4);
    EXPECT_EQ(b->getHeight(), 6);
    EXPECT_EQ(b->getPixel(1, 1), 0xFF123456u);
    EXPECT_EQ(b->getPixel(1, 4), 0xFFABCDEFu);
    b->forget();

    FILE* f = std::fopen(dir.file("junk.png").c_str(), "wb");
    std::fputs("not an image", f);
    std::fclose(f);
    // Bad content, a missing file, an empty path and a null path must each give nullptr.
    EXPECT_EQ(CBitmap::createFromPath(dir.file("junk.png").c_str()), nullptr);
    EXPECT_EQ(CBitmap::createFromPath(dir.file("missing.png").c_str()), nullptr);
    EXPECT_EQ(CBitmap::createFromPath(""), nullptr);
    EXPECT_EQ(CBitmap::createFromPath(nullptr), nullptr);
}

namespace {

// A one-bit picture of w x h written as PNG: a few bytes on disk.
bool writeBlankPng(const std::string& path, int w, int h) {
    // One bit per pixel and all pixels blank, so even a 16384-pixel side compresses to a few
    // bytes.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A1, w, h);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

// Returns an empty vector when the file cannot be opened.
std::vector<unsigned char> fileBytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    for (int c; f && (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<unsigned char>(c));
    if (f) std::fclose(f);
    return bytes;
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Expects the picture at path, as a file and as a built-in image, to be
// refused or decoded to its size.
void expectAccepted(const std::string& path, bool accepted, int w, int h) {
    // A deque keeps earlier buffers in place when new ones are pushed back, so each registered
    // resource keeps pointing at live bytes.
    static std::deque<std::vector<unsigned char>> kept;   // resources must outlive their users
    CBitmap* fromFile = CBitmap::createFromPath(path.c_str());
    EXPECT_EQ(fromFile != nullptr, accepted);
    if (fromFile) {
        EXPECT_EQ(fromFile->getWidth(), w);
        EXPECT_EQ(fromFile->getHeight(), h);
        fromFile->forget();
    }
    kept.push_back(fileBytes(path));
    CBitmap::registerResource("picture.png", kept.back().data(), kept.back().size());
    // The same bytes are then checked as a built-in image, which must be refused or loaded just as
    // the file was.
    EXPECT_EQ(CBitmap(CResourceDescription("picture.png")).isLoaded(), accepted);
}

}  // namespace

// A picture larger than any panel needs is refused from its header, from a
// file and from memory alike, before its pixels would take the memory.
TEST(Drawing, PicturesBeyondTheSizeBoundsAreRefused) {
    testsupport::TempDir dir;
    const std::string path = dir.file("picture.png");
    struct Case {
        std::uint32_t w, h;
        bool accepted;
    };
    // Real pictures at the bound on a side and one pixel past it.
    for (const Case& c : {Case{16384, 1, true}, Case{1, 16384, true}, Case{16385, 1, false}, Case{1, 16385, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        ASSERT_TRUE(writeBlankPng(path, static_cast<int>(c.w), static_cast<int>(c.h)));
        expectAccepted(path, c.accepted, static_cast<int>(c.w), static_cast<int>(c.h));
    }
    // Small files whose headers declare more pixels than the bound in all.
    ASSERT_TRUE(writeBlankPng(path, 2, 2));
    const std::vector<unsigned char> small = fileBytes(path);
    // More than 24 bytes are needed because a PNG stores the width in bytes 16 .. 19 and the
    // height in bytes 20 .. 23, big-endian, after the signature and the IHDR length and type.
    ASSERT_GT(small.size(), 24u);
    // 8192 x 4097 = 33,562,624 pixels. Each side is within 16384, yet it is refused, so it is the
    // limit on the total that applies. 0x7FFFFFFF is the largest width a PNG header may hold.
    for (const Case& c : {Case{8192, 4097, false}, Case{20000, 20000, false}, Case{0x7FFFFFFF, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " declared");
        std::vector<unsigned char> liar = small;
        // Writes each dimension most significant byte first, over the real 2 x 2 header.
        for (int i = 0; i < 4; ++i) {
            liar[16 + i] = static_cast<unsigned char>(c.w >> (24 - 8 * i));
            liar[20 + i] = static_cast<unsigned char>(c.h >> (24 - 8 * i));
        }
        writeBytes(path, liar);
        // The size arguments are unused because every one of these pictures is expected to be
        // refused.
        expectAccepted(path, c.accepted, 0, 0);
    }
}

TEST(Drawing, ResourceBitmapsAndPixelRectangles) {
    // Register a PNG made here as a built-in resource.
    CBitmap* made = solidStrip({0x336699}, 3, 2);
    std::vector<unsigned char> png;
    // The stream callback appends each chunk cairo hands it, which collects the whole PNG in the
    // vector.
    cairo_surface_write_to_png_stream(
        made->getSurface(),
        [](void* closure, const unsigned char* data, unsigned int len) {
            auto* out = static_cast<std::vector<unsigned char>*>(closure);
            out->insert(out->end(), data, data + len);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    made->forget();
    // The vector is static because the registered resource refers to these bytes and must stay
    // valid after the test returns.
    static std::vector<unsigned char> keep;   // resources must outlive their users
    keep = png;
    CBitmap::registerResource(4711, keep.data(), keep.size());
    CBitmap res(CResourceDescription(4711));
    ASSERT_TRUE(res.isLoaded());
    EXPECT_EQ(res.getPixel(2, 1), 0xFF336699u);
    // An id that was never registered loads nothing.
    CBitmap none(CResourceDescription(4712));
    EXPECT_FALSE(none.isLoaded());
    // By name: exact names only, and a number never finds a named image.
    CBitmap::registerResource("strip.png", keep.data(), keep.size());
    EXPECT_TRUE(CBitmap(CResourceDescription("strip.png")).isLoaded());
    EXPECT_FALSE(CBitmap(CResourceDescription("STRIP.png")).isLoaded());
    EXPECT_FALSE(CBitmap(CResourceDescription("")).isLoaded());
    EXPECT_FALSE(CBitmap(CResourceDescription(nullptr)).isLoaded());

    CBitmap canvas(4, 4);
    const std::uint32_t block[4] = {0xFF010203, 0x80FF0000, 0x00000000, 0xFFFFFFFF};
    // The block is row-major over the 2 x 2 rectangle: (1, 1), (2, 1), (1, 2), (2, 2). Both calls
    // return the number of pixels moved.
    EXPECT_EQ(canvas.writePixels(CRect(1, 1, 3, 3), block), 4);
    std::uint32_t back[4] = {};
    EXPECT_EQ(canvas.readPixels(CRect(1, 1, 3, 3), back), 4);
    EXPECT_EQ(back[0], 0xFF010203u);
    EXPECT_EQ(back[1] >> 24, 0x80u);
    // At partial alpha the colour may not come back exactly, so red is checked within 2.
    EXPECT_NEAR(static_cast<int>((back[1] >> 16) & 255), 255, 2);   // alpha round trip
    EXPECT_EQ(back[3], 0xFFFFFFFFu);
    // The 3 .. 10 rectangle is clipped to the 4 x 4 canvas, which leaves only pixel (3, 3).
    EXPECT_EQ(canvas.readPixels(CRect(3, 3, 10, 10), back), 1) << "clipped to the bitmap";
    EXPECT_EQ(canvas.readPixels(CRect(-5, -5, -1, -1), back), 0);
}

TEST(Drawing, ShapesTextAndAlpha) {
    CDrawContext* ctx = CDrawContext::createOffscreen(60, 40);
    ctx->setFillColor(CColor(0, 0, 255));
    ctx->drawRect(CRect(0, 0, 20, 20), kDrawFilled);
    ctx->setFrameColor(CColor(255, 0, 0));
    ctx->drawRect(CRect(30, 0, 50, 20), kDrawStroked);
    // Global alpha 0.5 makes the green ellipse come out at alpha 0x80.
    ctx->setGlobalAlpha(0.5f);
    ctx->setFillColor(CColor(0, 255, 0));
    ctx->drawEllipse(CRect(0, 20, 20, 40), kDrawFilled);
    ctx->setGlobalAlpha(1.0f);
    ctx->setFont(kNormalFont, 12);
    const CCoord w1 = ctx->getStringWidth("W");
    const CCoord w3 = ctx->getStringWidth("WWW");
    EXPECT_GT(w1, 2);
    // Three W's measure three times one W, within half a pixel.
    EXPECT_NEAR(w3, 3 * w1, 0.5);
    EXPECT_EQ(ctx->getStringWidth(""), 0);
    cairo_surface_flush(ctx->getSurface());
    const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(ctx->getSurface()));
    const int stride = cairo_image_surface_get_stride(ctx->getSurface()) / 4;
    EXPECT_EQ(px[10 * stride + 10], 0xFF0000FFu);           // filled
    // The stroked outline covers the top row at y 0, while the inside at (40, 10) stays empty.
    EXPECT_EQ(px[0 * stride + 40] & 0xFFFFFF, 0xFF0000u);   // outline on its top edge
    EXPECT_EQ(px[10 * stride + 40], 0u);                    // hollow inside
    EXPECT_EQ(px[30 * stride + 10] >> 24, 0x80u);           // half transparent
    ctx->forget();
}

TEST(Drawing, LabelAndDigitsRender) {
    CFrame frame(CRect(0, 0, 60, 20));
    auto* label = new CTextLabel(CRect(0, 0, 30, 20), "Hi");
    label->setFontColor(kWhiteCColor);
    label->setBackColor(CColor(10, 20, 30));
    frame.addView(label);
    CBitmap* digits = solidStrip({0x000000, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x777777,
                                  0x888888, 0x999999}, 5, 4);
    int xs[3] = {30, 35, 40}, ys[3] = {0, 0, 0};
    // Shows 407 with 3 digits at x 30, 35 and 40, using a strip of ten 5 x 4 frames in which frame
    // n is the n-th grey. The three pixels checked below therefore carry the greys of 4, 0 and 7.
    auto* number = new CSpecialDigit(CRect(30, 0, 45, 4), nullptr, 9, 407, 3, xs, ys, 5, 4, digits);
    digits->forget();
    frame.addView(number);
    Snapshot shot(&frame);
    EXPECT_EQ(shot.rgb(1, 10), 0x0A141Eu);
    bool sawText = false;
    for (int x = 2; x < 28; ++x)
        for (int y = 2; y < 18; ++y) sawText |= shot.rgb(x, y) != 0x0A141Eu && shot.rgb(x, y) != 0;
    EXPECT_TRUE(sawText);
    EXPECT_EQ(shot.rgb(32, 2), 0x444444u);
    EXPECT_EQ(shot.rgb(37, 2), 0x000000u);
    EXPECT_EQ(shot.rgb(42, 2), 0x777777u);
}

TEST(Drawing, FrameWritesPng) {
    testsupport::TempDir dir;
    CFrame frame(CRect(0, 0, 8, 8));
    frame.setBackgroundColor(CColor(200, 100, 50));
    ASSERT_TRUE(frame.renderToPNG(dir.file("frame.png").c_str()));
    CBitmap* b = CBitmap::createFromPath(dir.file("frame.png").c_str());
    ASSERT_NE(b, nullptr);
    // 200, 100, 50 is 0xC8, 0x64, 0x32, opaque after the round trip through the PNG file.
    EXPECT_EQ(b->getPixel(4, 4), 0xFFC86432u);
    b->forget();
}

TEST(Drawing, FontFallbackIsNamed) {
    EXPECT_EQ(CFontDesc("DejaVu Sans").resolvedFamily(), "DejaVu Sans");
    // An unknown family and kNormalFont both resolve to kFallbackFamily, while a family that is
    // found keeps its own name.
    EXPECT_EQ(CFontDesc("No Such Family Anywhere").resolvedFamily(), CFontDesc::kFallbackFamily);
    EXPECT_EQ(kNormalFont->resolvedFamily(), CFontDesc::kFallbackFamily);
}

TEST(Drawing, AntiAliasingAndDashes) {
    // Counts partly covered and fully covered pixels of one diagonal white line drawn in the given
    // mode and style.
    auto coverage = [](CDrawMode mode, const CLineStyle& style) {
        CDrawContext* ctx = CDrawContext::createOffscreen(40, 40);
        ctx->setDrawMode(mode);
        ctx->setLineStyle(style);
        ctx->setFrameColor(kWhiteCColor);
        ctx->drawLine(CPoint(0, 3), CPoint(39, 30));
        cairo_surface_flush(ctx->getSurface());
        const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(ctx->getSurface()));
        int partial = 0, full = 0;
        for (int i = 0; i < 40 * 40; ++i) {
            const unsigned a = px[i] >> 24;
            partial += (a > 0 && a < 255);
            full += (a == 255);
        }
        ctx->forget();
        return std::make_pair(partial, full);
    };
    const auto aliased = coverage(kAliasing, kLineSolid);
    const auto smooth = coverage(kAntiAliasing, kLineSolid);
    const auto dashed = coverage(kAliasing, kLineOnOffDash);
    // Aliased drawing leaves no partial pixels, and smooth drawing leaves many. Dashing must keep
    // between a quarter and three quarters of the solid line's full pixels.
    EXPECT_EQ(aliased.first, 0);
    EXPECT_GT(aliased.second, 30);
    EXPECT_GT(smooth.first, 20);
    EXPECT_LT(dashed.second, aliased.second * 3 / 4);
    EXPECT_GT(dashed.second, aliased.second / 4);
}

TEST(Drawing, TextCairoWouldRefuseIsShownWithQuestionMarks) {
    // cairo stops drawing for good on a context that was given invalid
    // UTF-8; every string a view shows is made drawable first.
    const char* refused[] = {
        "Bass\xff",             // a byte that never starts a character
        "Caf\xc3",              // a two-byte character cut off at the end
        "\xc0\xaf",             // over-long slash
        "\xed\xa0\x80",         // a surrogate
        "\xef\xbf\xbe",         // the non-character U+FFFE
        "\xf4\x90\x80\x80",     // beyond U+10FFFF
    };
    for (const char* text : refused) {
        CDrawContext* ctx = CDrawContext::createOffscreen(40, 20);
        // A positive width shows that the bad text was turned into something measurable and not
        // dropped.
        EXPECT_GT(ctx->getStringWidth(text), 0) << text;
        ctx->drawString(text, CRect(0, 0, 40, 20));
        EXPECT_EQ(cairo_status(ctx->getCairo()), CAIRO_STATUS_SUCCESS) << text;
        ctx->setFillColor(kRedCColor);
        // Filling after the text must still land, proving the context was not left in an error
        // state.
        ctx->drawRect(CRect(30, 10, 40, 20), kDrawFilled);
        cairo_surface_flush(ctx->getSurface());
        const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(ctx->getSurface()));
        const int stride = cairo_image_surface_get_stride(ctx->getSurface()) / 4;
        EXPECT_EQ(px[15 * stride + 35], 0xFFFF0000u) << "the context still draws after " << text;
        ctx->forget();
    }
    CDrawContext* ctx = CDrawContext::createOffscreen(40, 20);
    // The one bad byte becomes a single question mark, so both strings measure the same.
    EXPECT_EQ(ctx->getStringWidth("Bass\xff"), ctx->getStringWidth("Bass?"));
    EXPECT_NE(ctx->getStringWidth("\xc3\xa9"), ctx->getStringWidth("??")) << "valid characters are kept";
    ctx->forget();
}

TEST(Drawing, LinePairsAreStrokedTogether) {
    // Two translucent segments meeting inside a pixel, and two overlapping:
    // the colour is laid once, so the joint and the overlap are as strong
    // as the rest of the line.
    CDrawContext* ctx = CDrawContext::createOffscreen(40, 20);
    ctx->setDrawMode(kAntiAliasing);
    ctx->setLineWidth(4);
    ctx->setFrameColor(CColor(0, 0, 0, 128));
    // Read as pairs: the first two segments meet at x 20.5, inside a pixel, and the third lies
    // over part of the first.
    const CPoint pairs[] = {{2, 10}, {20.5, 10}, {20.5, 10}, {38, 10}, {5, 10}, {15, 10}};
    ctx->drawLines(pairs, 6);
    cairo_surface_flush(ctx->getSurface());
    const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(ctx->getSurface()));
    const int stride = cairo_image_surface_get_stride(ctx->getSurface()) / 4;
    const std::uint32_t plain = px[10 * stride + 30] >> 24;
    // Translucent black at alpha 128, so the plain line reads about 128 in the alpha byte.
    EXPECT_NEAR(static_cast<int>(plain), 128, 1);
    EXPECT_EQ(px[10 * stride + 20] >> 24, plain) << "the joint";
    EXPECT_EQ(px[10 * stride + 10] >> 24, plain) << "the overlap";
    // A count of one holds no whole pair and a null array holds none, so both calls must draw
    // nothing.
    ctx->drawLines(pairs, 1);   // no pair: nothing
    ctx->drawLines(nullptr, 4);
    ctx->forget();
}

TEST(Drawing, ContextPixelsFollowOriginSurfaceAndClip) {
    CDrawContext* ctx = CDrawContext::createOffscreen(10, 10);
    ctx->setFillColor(CColor(255, 0, 0));
    ctx->drawRect(CRect(2, 2, 5, 5), kDrawFilled);

    std::uint32_t px[9];
    // The 3 x 3 block starts at (1, 1): word 0 is outside the red square, and words 4 and 8 are
    // (2, 2) and (3, 3) inside it.
    EXPECT_EQ(ctx->readPixels(CRect(1, 1, 4, 4), px), 9);
    EXPECT_EQ(px[0], 0u) << "outside the red square: transparent";
    EXPECT_EQ(px[4], 0xFFFF0000u);
    EXPECT_EQ(px[8], 0xFFFF0000u);

    // Partly off the surface: the words for missing pixels keep their value.
    std::uint32_t edge[4] = {7, 7, 7, 7};
    // Of the four words, only word 3, device pixel (0, 0), lies on the surface. It reads as
    // transparent 0, the others keep 7, and the count is 1.
    EXPECT_EQ(ctx->readPixels(CRect(-1, -1, 1, 1), edge), 1);
    EXPECT_EQ(edge[0], 7u);
    EXPECT_EQ(edge[2], 7u);
    EXPECT_EQ(edge[3], 0u);

    // In a moved origin, rectangles are in the moved coordinates; writes
    // stay inside the clip.
    ctx->saveGlobalState();
    // After the offset, point (0, 0) is device pixel (3, 3), so the clip 0 .. 2 covers device 3 ..
    // 5.
    ctx->offsetOrigin(3, 3);
    ctx->setClipRect(CRect(0, 0, 2, 2));
    std::uint32_t one = 0;
    EXPECT_EQ(ctx->readPixels(CRect(0, 0, 1, 1), &one), 1);
    EXPECT_EQ(one, 0xFFFF0000u) << "device pixel (3, 3)";
    const std::uint32_t green[9] = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00,
                                    0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
    // The 3 x 3 write from (-1, -1) is cut to the clipped 2 x 2 corner, which leaves device 3 .. 5
    // green.
    EXPECT_EQ(ctx->writePixels(CRect(-1, -1, 2, 2), green), 4) << "only the clipped 2 x 2 corner";
    // Restoring removes the offset and the clip, so the full read below is in device coordinates.
    ctx->restoreGlobalState();

    std::uint32_t all[100];
    ASSERT_EQ(ctx->readPixels(CRect(0, 0, 10, 10), all), 100);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The green square at 3 .. 5 lies over part of the red square at 2 .. 5, so red
            // remains only along its top and left edges.
            const bool written = x >= 3 && x < 5 && y >= 3 && y < 5;
            const bool red = x >= 2 && x < 5 && y >= 2 && y < 5;
            EXPECT_EQ(all[y * 10 + x], written ? 0xFF00FF00u : red ? 0xFFFF0000u : 0u) << x << "," << y;
        }
    }
    ctx->forget();

    // A context on something other than an image moves nothing.
    CDrawContext none(nullptr);
    EXPECT_EQ(none.readPixels(CRect(0, 0, 1, 1), &one), 0);
    EXPECT_EQ(none.writePixels(CRect(0, 0, 1, 1), &one), 0);
}
