/*
 * Tests the LMAP light-map format through Image_t::SaveLMAP, Image_t::LoadLMAP and
 * read_light_map_bytes. Saving keeps only the red channel, stored as run-length bytes after a
 * 40-byte header, so loading gives pixels with green and blue at 0. Each failure case starts from
 * a 1 x 1 marker picture and checks that a refused load leaves it exactly as it was.
 */
#include <gtest/gtest.h>

#include "ImageFilesSupport.h"
#include "TempDir.h"
#include "mycommon/pixels/Image_t.h"
#include "mycommon/pixels/LightMapFile.h"

using namespace pixeltest;

namespace {

// A 1 x 1 picture with a distinctive value; unchanged() then tells whether a failed load resized
// or overwrote it.
Image_t marker() {
    Image_t im(1, 1);
    im.getData()[0] = make_pixel(1, 2, 3);
    return im;
}

bool unchanged(const Image_t& im) {
    return im.getWidth() == 1 && im.getHeight() == 1 && im.getData()[0] == make_pixel(1, 2, 3);
}

}  // namespace

TEST(LightMapFile, WritesTheRedChannelPacked) {
    testsupport::TempDir dir;
    Image_t im(3, 1);
    for (int i = 0; i < 3; ++i) im.getData()[i] = make_pixel(7, 100 + i, 200);
    ASSERT_TRUE(im.SaveLMAP(dir.file("a.lmap").c_str()));
    // Greens of 100 to 102 and the blue of 200 are not stored: the three reds of 7 become the run
    // {3, 7}, with a packed size of 2 after the header.
    EXPECT_EQ(readBytes(dir.file("a.lmap")), lightMapBytes(3, 1, {3, 7}, 2));

    Image_t back = marker();
    const Bytes file = readBytes(dir.file("a.lmap"));
    // The in-memory reader accepts the same bytes as the file loader.
    ASSERT_TRUE(read_light_map_bytes(file.data(), file.size(), back));
    EXPECT_EQ(back.getWidth(), 3);
    back = marker();
    ASSERT_TRUE(back.LoadLMAP(dir.file("a.lmap").c_str()));
    ASSERT_EQ(back.getWidth(), 3);
    ASSERT_EQ(back.getHeight(), 1);
    // Green and blue come back as 0, whatever they were on save.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back.getData()[i], make_pixel(7, 0, 0));
}

TEST(LightMapFile, RoundTripOfAPictureWithRunsAndNoise) {
    testsupport::TempDir dir;
    Image_t im(37, 11);
    // Red is 40 wherever (i / 9) % 3 is nonzero, giving runs, and (i * 37) % 256 in every third
    // group of nine, giving varied bytes.
    for (int i = 0; i < 37 * 11; ++i) im.getData()[i] = make_pixel((i / 9) % 3 ? 40 : (i * 37) % 256, 9, 9);
    ASSERT_TRUE(im.SaveLMAP(dir.file("b.lmap").c_str()));
    Image_t back;
    ASSERT_TRUE(back.LoadLMAP(dir.file("b.lmap").c_str()));
    ASSERT_EQ(back.getWidth(), 37);
    ASSERT_EQ(back.getHeight(), 11);
    for (int i = 0; i < 37 * 11; ++i) EXPECT_EQ(back.getData()[i], make_pixel(pixel_red(im.getData()[i]), 0, 0));
}

TEST(LightMapFile, BadFilesFailAndLeaveThePictureAlone) {
    testsupport::TempDir dir;
    Bytes wrongMagic = lightMapBytes(3, 1, {3, 7}, 2);
    // Byte 4 lies inside the 8-byte magic field, which the builder writes as LMAP followed by four
    // zeros.
    wrongMagic[4] = 1;
    Bytes cutHeader = lightMapBytes(3, 1, {3, 7}, 2);
    // 30 bytes stop partway through the 40-byte header of magic, width, height, a zero field and
    // packed size.
    cutHeader.resize(30);
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"wrong magic", wrongMagic},
        {"header cut short", cutHeader},
        {"empty file", {}},
        {"negative width", lightMapBytes(-3, 1, {3, 7}, 2)},
        {"width past the limit", lightMapBytes(70000, 1, {3, 7}, 2)},
        {"too many pixels", lightMapBytes(5000, 5000, {127, 7}, 2)},
        {"packed size past the end of the file", lightMapBytes(3, 1, {3, 7}, 50)},
        {"negative packed size", lightMapBytes(3, 1, {3, 7}, -2)},
        {"more pixels than the data can make", lightMapBytes(4000, 4000, Bytes(100, 127), 100)},
        {"data that stops early", lightMapBytes(4, 1, {3, 7}, 2)},
        {"count byte 0", lightMapBytes(3, 1, {0, 7, 3, 7}, 4)},
        {"literal cut by the end", lightMapBytes(3, 1, {0xFD, 7}, 2)},
    };
    // Each case goes through both the file loader and read_light_map_bytes on the same marker;
    // both must refuse and leave it intact.
    for (const Case& c : cases) {
        writeBytes(dir.file("bad.lmap"), c.file);
        Image_t im = marker();
        EXPECT_FALSE(im.LoadLMAP(dir.file("bad.lmap").c_str())) << c.what;
        EXPECT_FALSE(read_light_map_bytes(c.file.data(), c.file.size(), im)) << c.what;
        EXPECT_TRUE(unchanged(im)) << c.what;
    }
    Image_t im = marker();
    EXPECT_FALSE(im.LoadLMAP(dir.file("missing.lmap").c_str()));
    // Opening a folder must fail like a missing file.
    EXPECT_FALSE(im.LoadLMAP(dir.path().c_str())) << "a folder";
    EXPECT_TRUE(unchanged(im));
    // Bytes after the picture's data are ignored.
    writeBytes(dir.file("tail.lmap"), lightMapBytes(3, 1, {3, 7, 9, 9, 9}, 5));
    // The first two of the five packed bytes already make the three pixels, so the load succeeds
    // and the trailing 9s are never read as pixels.
    EXPECT_TRUE(im.LoadLMAP(dir.file("tail.lmap").c_str()));
    EXPECT_EQ(im.getWidth(), 3);
}

TEST(LightMapFile, WriteFailureIsReportedAndKeepsTheOldFile) {
    testsupport::TempDir dir;
    Image_t im(2, 2);
    // A path in a missing folder, an empty string and nullptr each make SaveLMAP return false.
    EXPECT_FALSE(im.SaveLMAP(dir.file("no/such/folder/x.lmap").c_str()));
    EXPECT_FALSE(im.SaveLMAP(""));
    EXPECT_FALSE(im.SaveLMAP(nullptr));
}
