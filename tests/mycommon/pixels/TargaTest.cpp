/*
 * Tests the Targa reader and writer: loadTarga and readTargaBytes return a new Image_t or null,
 * Image_t::Load and Save are checked alongside, and writeTarga reports failure. Files are built
 * with targaBytes in 16- and 24-bit depth, plain (type 2) or run-length (type 10), covering
 * bottom-up row order, packets that run across rows, and malformed headers or data that must give
 * nothing and leave a loading picture unchanged.
 */
#include "mycommon/pixels/Targa.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "ImageFilesSupport.h"
#include "TempDir.h"
#include "mycommon/pixels/Image_t.h"

using namespace pixeltest;

namespace {

// Runs the test body in another working folder.
class WorkingFolder {
public:
    // Saves the current folder and moves to path; if getcwd fails, saved stays empty, which tells
    // the destructor not to move back.
    explicit WorkingFolder(const std::string& path) {
        if (!getcwd(saved, sizeof saved)) saved[0] = 0;
        EXPECT_EQ(chdir(path.c_str()), 0);
    }
    ~WorkingFolder() {
        if (saved[0]) {
            EXPECT_EQ(chdir(saved), 0);
        }
    }

private:
    // getcwd fails rather than truncating a path longer than these PATH_MAX bytes.
    char saved[PATH_MAX];
};

}  // namespace

TEST(Targa, SixteenBitPixelsTakeFiveBitsPerChannel) {
    testsupport::TempDir dir;
    struct Case {
        std::uint16_t value;
        std::uint32_t pixel;
    };
    // Each 5-bit field lands in the top bits of its 8-bit channel, 31 << 3 = 248 and 1 << 3 = 8,
    // with red highest and blue lowest.
    const Case cases[] = {
        {32767, make_pixel(248, 248, 248)},
        {32768, make_pixel(0, 0, 0)},   // bit 15 alone means nothing
        {0x7C00, make_pixel(248, 0, 0)},
        {0x03E0, make_pixel(0, 248, 0)},
        {0x001F, make_pixel(0, 0, 248)},
        {0x0421, make_pixel(8, 8, 8)},
    };
    for (const Case& c : cases) {
        for (int type : {2, 10}) {   // plain, and one run-length packet of one pixel
            // The 16-bit value is stored low byte first in both forms.
            const Bytes px = type == 2 ? Bytes{static_cast<unsigned char>(c.value & 255),
                                               static_cast<unsigned char>(c.value >> 8)}
                                       : Bytes{0x80, static_cast<unsigned char>(c.value & 255),
                                               static_cast<unsigned char>(c.value >> 8)};
            writeBytes(dir.file("p.tga"), targaBytes(type, 1, 1, 16, px));
            // loadTarga returns an owning pointer that is null when the file is refused.
            std::unique_ptr<Image_t> im = loadTarga(dir.file("p.tga").c_str());
            ASSERT_TRUE(im) << c.value;
            EXPECT_EQ(im->getData()[0], c.pixel) << c.value << " type " << type;
        }
    }
}

TEST(Targa, FirstStoredRowIsTheBottomRow) {
    testsupport::TempDir dir;
    // 24 bits, blue-green-red: the first stored row red, the second blue.
    writeBytes(dir.file("rows.tga"), targaBytes(2, 2, 2, 24, {0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0}));
    Image_t im;
    ASSERT_TRUE(im.Load(dir.file("rows.tga").c_str()));
    ASSERT_EQ(im.getWidth(), 2);
    ASSERT_EQ(im.getHeight(), 2);
    // Row 0 of the picture is the top, so it holds the second stored row, blue; pixel 2 begins the
    // bottom row, red.
    EXPECT_EQ(im.getData()[0], make_pixel(0, 0, 255));
    EXPECT_EQ(im.getData()[1], make_pixel(0, 0, 255));
    EXPECT_EQ(im.getData()[2], make_pixel(255, 0, 0));
}

TEST(Targa, RunLengthPacketsMayCrossRows) {
    testsupport::TempDir dir;
    // 3 x 2: a repeat packet of 4 green pixels, then two given pixels.
    const Bytes px = {0x83, 0, 255, 0, 0x01, 1, 2, 3, 4, 5, 6};
    writeBytes(dir.file("rle.tga"), targaBytes(10, 3, 2, 24, px));
    std::unique_ptr<Image_t> im = loadTarga(dir.file("rle.tga").c_str());
    ASSERT_TRUE(im);
    const Bytes file = readBytes(dir.file("rle.tga"));
    // readTargaBytes on the same bytes must agree pixel for pixel with loadTarga.
    std::unique_ptr<Image_t> fromBytes = readTargaBytes(file.data(), file.size());
    ASSERT_TRUE(fromBytes);
    EXPECT_EQ(std::vector<std::uint32_t>(fromBytes->getData(), fromBytes->getData() + 6),
              std::vector<std::uint32_t>(im->getData(), im->getData() + 6));
    // Stored bottom row first: bottom = green green green, top = green (3,2,1) (6,5,4).
    const std::uint32_t g = make_pixel(0, 255, 0);
    EXPECT_EQ(std::vector<std::uint32_t>(im->getData(), im->getData() + 6),
              (std::vector<std::uint32_t>{g, make_pixel(3, 2, 1), make_pixel(6, 5, 4), g, g, g}));
}

TEST(Targa, SaveAndLoadKeepEveryChannelWhole) {
    testsupport::TempDir dir;
    Image_t im(5, 3);
    // Channels vary independently, so a swapped or truncated channel shows up.
    for (int i = 0; i < 15; ++i) im.getData()[i] = make_pixel(i * 17, 255 - i * 13, (i * 71) % 256);
    // A template header lying in the working folder is not used.
    writeBytes(dir.file("check.tga"), Bytes(18, 0xAB));
    // Saving to a bare file name then writes into the temporary folder, and the old folder comes
    // back when the test ends.
    WorkingFolder here(dir.path().string());
    ASSERT_TRUE(im.Save("out.tga"));
    const Bytes file = readBytes("out.tga");
    // An 18-byte header and three bytes per pixel, with no run-length packing.
    ASSERT_EQ(file.size(), 18u + 15 * 3);
    // Type 2, width 5, height 3, depth 24 and every other header byte 0, so nothing of the 0xAB
    // bytes in check.tga appears.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 18), targaBytes(2, 5, 3, 24, {}));
    Image_t back;
    ASSERT_TRUE(back.Load("out.tga"));
    ASSERT_EQ(back.getWidth(), 5);
    ASSERT_EQ(back.getHeight(), 3);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(back.getData()[i], im.getData()[i]) << i;
}

TEST(Targa, BadFilesGiveNothing) {
    testsupport::TempDir dir;
    Bytes cutHeader = targaBytes(2, 1, 1, 24, {1, 2, 3});
    cutHeader.resize(10);
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"depth 8", targaBytes(2, 1, 1, 8, {1})},
        {"depth 32", targaBytes(2, 1, 1, 32, {1, 2, 3, 4})},
        {"header cut short", cutHeader},
        {"rows cut short", targaBytes(2, 2, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9})},
        {"claims a huge picture", targaBytes(2, 65535, 65535, 24, {1, 2, 3})},
        {"packed claim larger than the file", targaBytes(10, 4000, 4000, 24, {0xFF, 1, 2, 3})},
        {"packets end early", targaBytes(10, 4, 1, 24, {0x81, 1, 2, 3, 0x01, 1, 2})},
        {"given pixels cut short", targaBytes(10, 2, 1, 16, {0x01, 1, 2, 3})},
    };
    for (const Case& c : cases) {
        writeBytes(dir.file("bad.tga"), c.file);
        EXPECT_FALSE(loadTarga(dir.file("bad.tga").c_str())) << c.what;
        EXPECT_FALSE(readTargaBytes(c.file.data(), c.file.size())) << c.what;
        // A failed Load must leave the old 1 x 1 picture and its value 42 in place.
        Image_t im(1, 1);
        im.getData()[0] = 42;
        EXPECT_FALSE(im.Load(dir.file("bad.tga").c_str())) << c.what;
        EXPECT_EQ(im.getWidth(), 1);
        EXPECT_EQ(im.getData()[0], 42u);
    }
    EXPECT_FALSE(loadTarga(dir.file("missing.tga").c_str()));
    // A nullptr path yields null.
    EXPECT_FALSE(loadTarga(nullptr));
}

TEST(Targa, WriteFailureIsReported) {
    testsupport::TempDir dir;
    Image_t im(2, 2);
    EXPECT_FALSE(im.Save(dir.file("no/such/folder/x.tga").c_str()));
    // writeTarga given a nullptr picture returns false.
    EXPECT_FALSE(writeTarga(dir.file("x.tga").c_str(), nullptr));
    writeBytes(dir.file("keep.tga"), {1, 2, 3});
    // Saving over a folder fails, and keep.tga inside that folder keeps its three bytes.
    EXPECT_FALSE(im.Save(dir.path().c_str())) << "a folder";
    EXPECT_EQ(readBytes(dir.file("keep.tga")), (Bytes{1, 2, 3}));
}
