/*
 * Tests the Image_t picture class and the image_t record functions: size limits, zero-filled
 * allocation, per-channel arithmetic that clamps, the soften filter, clipped fills and copies, row
 * flipping and deep copies. Pixels are built with make_pixel and compared as flat vectors in row
 * order, so each expected table lists the top row first.
 */
#include "mycommon/pixels/Image_t.h"

#include <gtest/gtest.h>

#include <vector>

#include "mycommon/pixels/ImageRecord.h"

namespace {

// Flattens the picture row by row, taking width times height as the number of pixels the data
// holds.
std::vector<std::uint32_t> pixels(const Image_t& im) {
    return std::vector<std::uint32_t>(im.getData(), im.getData() + im.getWidth() * im.getHeight());
}

// Fills only as many leading pixels as px gives; the rest keep the zero the constructor writes.
Image_t imageOf(int w, int h, const std::vector<std::uint32_t>& px) {
    Image_t im(w, h);
    for (std::size_t i = 0; i < px.size(); ++i) im.getData()[i] = px[i];
    return im;
}

}  // namespace

TEST(Image, NewPicturesAreZeroedAndRefuseImpossibleSizes) {
    Image_t im(3, 2);
    EXPECT_EQ(im.getWidth(), 3);
    EXPECT_EQ(im.getHeight(), 2);
    EXPECT_EQ(pixels(im), std::vector<std::uint32_t>(6, 0));
    // Negative, zero and oversized dimensions each give a picture with no data and a pixel count
    // of 0; 4096 x 4096 passes image_size_ok and 4097 x 4096 does not, so 5000 x 5000 and a width
    // of 70000 are refused.
    for (const auto& size : {std::pair<int, int>{-1, 4}, {4, -1}, {0, 5}, {70000, 1}, {5000, 5000}}) {
        Image_t bad(size.first, size.second);
        EXPECT_EQ(bad.getData(), nullptr);
        EXPECT_EQ(bad.getWidth() * bad.getHeight(), 0);
    }
    EXPECT_TRUE(image_size_ok(4096, 4096));
    EXPECT_FALSE(image_size_ok(4097, 4096));
}

TEST(Image, ChannelOperations) {
    Image_t im = imageOf(1, 1, {make_pixel(128, 144, 128)});
    // Each factor multiplies one channel and the result clamps at 255: 128 * 2 = 256 becomes 255,
    // 144 * 1 stays 144, 128 * 0.5 gives 64.
    im.scale(2.0f, 1.0f, 0.5f);
    EXPECT_EQ(im.getData()[0], make_pixel(255, 144, 64));

    im.getData()[0] = make_pixel(17, 34, 51);
    // shift_rgb(2, 1, 0) makes the new red the old blue and the new blue the old red, so (17, 34,
    // 51) becomes (51, 34, 17).
    im.shift_rgb(2, 1, 0);
    EXPECT_EQ(im.getData()[0], make_pixel(51, 34, 17));
    im.shift_rgb(0, 3, 1);   // no such channel: unchanged
    EXPECT_EQ(im.getData()[0], make_pixel(51, 34, 17));

    Image_t a = imageOf(1, 1, {make_pixel(240, 240, 240)}), b = imageOf(1, 1, {make_pixel(32, 32, 32)});
    // add and sub clamp per channel: 240 + 32 = 272 stops at 255, and 16 - 32 stops at 0, so the
    // whole pixel compares equal to 0.
    EXPECT_TRUE(a.add(&b));
    EXPECT_EQ(a.getData()[0], make_pixel(255, 255, 255));
    Image_t c = imageOf(1, 1, {make_pixel(16, 16, 16)});
    EXPECT_TRUE(c.sub(&b));
    EXPECT_EQ(c.getData()[0], 0u);

    Image_t wide(2, 1);
    // A size mismatch returns false and leaves the destination's pixels as they were.
    EXPECT_FALSE(wide.add(&b)) << "sizes differ";
    EXPECT_FALSE(wide.sub(&b));
    EXPECT_EQ(pixels(wide), std::vector<std::uint32_t>(2, 0));
}

TEST(Image, SoftenChangesOnlyWhatHasNeighboursRightAndBelow) {
    Image_t im = imageOf(2, 2, {make_pixel(0, 0, 0), make_pixel(0, 0, 255), make_pixel(0, 255, 0),
                                make_pixel(255, 0, 0)});
    // Only the top-left pixel has pixels to its right and below, and it becomes the quarter-sum of
    // its 2 x 2 block: each channel sums to 255, and 255 / 4 = 63.
    im.soften();
    EXPECT_EQ(pixels(im), (std::vector<std::uint32_t>{make_pixel(63, 63, 63), make_pixel(0, 0, 255),
                                                       make_pixel(0, 255, 0), make_pixel(255, 0, 0)}));
    // Every result reads the original picture: a 3 x 1 row of 4s over 0s.
    Image_t row = imageOf(3, 2, {make_pixel(4, 4, 4), make_pixel(4, 4, 4), make_pixel(8, 8, 8), 0, 0, 0});
    // Pixel 0 averages 4, 4, 0, 0 to 2; pixel 1 averages 4, 8, 0, 0 to 3, which needs the
    // unsoftened 4 on its left.
    row.soften();
    EXPECT_EQ(row.getData()[0], make_pixel(2, 2, 2));
    EXPECT_EQ(row.getData()[1], make_pixel(3, 3, 3));
}

TEST(Image, RectangleWorkClipsToBothPictures) {
    Image_t im(4, 3);
    // The last corner is exclusive: columns -2 up to 2 clip to 0 and 1, rows 1 up to 10 clip to 1
    // and 2, and 7 is written there.
    im.fill_rect(-2, 1, 2, 10, 7);   // reaches outside on two sides
    EXPECT_EQ(pixels(im), (std::vector<std::uint32_t>{0, 0, 0, 0, 7, 7, 0, 0, 7, 7, 0, 0}));

    Image_t src = imageOf(2, 2, {1, 2, 3, 4});
    Image_t dst(3, 3);
    // Placed at (2, 2), only the source's top-left value 1 lands inside, in the bottom-right cell,
    // index 8.
    dst.copy(&src, 2, 2);   // only the source's top-left lands inside
    EXPECT_EQ(pixels(dst), (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0, 0, 0, 1}));
    Image_t dst2(3, 3);
    // At destination x = -1 the source's column 0 is dropped and column 1 (values 2 and 4) lands
    // at x = 0.
    dst2.blit(&src, -1, 0, 0, 0, 2, 2);   // the left column falls off
    EXPECT_EQ(pixels(dst2), (std::vector<std::uint32_t>{2, 0, 0, 4, 0, 0, 0, 0, 0}));
    Image_t dst3(3, 3);
    // Source origin (1, -5) with height 1 covers only row -5, which does not exist, so nothing is
    // copied; with origin row 0 and height 2, the width of 9 is cut to source column 1.
    dst3.blit(&src, 0, 0, 1, -5, 9, 1);   // source rectangle cut to the source
    EXPECT_EQ(pixels(dst3), (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
    dst3.blit(&src, 0, 0, 1, 0, 9, 2);
    EXPECT_EQ(pixels(dst3), (std::vector<std::uint32_t>{2, 0, 0, 4, 0, 0, 0, 0, 0}));

    Image_t rows = imageOf(1, 3, {1, 2, 3});
    rows.flip_y();
    EXPECT_EQ(pixels(rows), (std::vector<std::uint32_t>{3, 2, 1}));
}

TEST(Image, CopiesOwnTheirPixels) {
    Image_t a = imageOf(2, 1, {5, 6});
    // Copy construction and assignment must each hold their own pixels: changing a afterwards
    // leaves b and c at 5, 6.
    Image_t b(a);
    Image_t c;
    c = a;
    a.getData()[0] = 9;
    EXPECT_EQ(pixels(b), (std::vector<std::uint32_t>{5, 6}));
    EXPECT_EQ(pixels(c), (std::vector<std::uint32_t>{5, 6}));
}

TEST(ImageRecord, RecordFunctionsMatchThePictureClass) {
    image_t* im = new_image(3, 2);
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->xres, 3);
    EXPECT_EQ(im->yres, 2);
    // blit_fill takes corners like fill_rect: x 1 up to 5 clips to columns 1 and 2, y -1 up to 1
    // clips to row 0.
    blit_fill(im, 1, -1, 5, 1, 8);
    EXPECT_EQ(std::vector<std::uint32_t>(im->data, im->data + 6), (std::vector<std::uint32_t>{0, 8, 8, 0, 0, 0}));
    flip_image_y(im);
    EXPECT_EQ(std::vector<std::uint32_t>(im->data, im->data + 6), (std::vector<std::uint32_t>{0, 0, 0, 0, 8, 8}));
    image_t* small = new_image(2, 2);
    blit_fill(small, 0, 0, 2, 2, 3);
    // The 2 x 2 block at x = 2 keeps only its left column, so column 2 of both rows becomes 3.
    blit_image(im, 2, 0, small, 0, 0, 2, 2);   // half of it falls off the right edge
    EXPECT_EQ(std::vector<std::uint32_t>(im->data, im->data + 6), (std::vector<std::uint32_t>{0, 0, 3, 0, 8, 3}));
    delete_image(small);
    delete_image(im);
    // delete_image accepts nullptr, and new_image returns nullptr for sizes the class constructor
    // also refuses.
    delete_image(nullptr);
    EXPECT_EQ(new_image(-3, 2), nullptr);
    EXPECT_EQ(new_image(70000, 70000), nullptr);
}
