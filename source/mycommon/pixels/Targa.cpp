/*
 * Reads and writes Targa pictures as Image_t pixels. readTarga checks the header and refuses
 * depths other than 16 and 24, as well as files too short to hold the pixels. It then allocates
 * the picture, fills it through readPlainRows or readPackedPixels (both via convertPixel), and
 * flips it so row 0 is the top. loadTarga and readTargaBytes differ only in the input they open
 * and whether complaints are printed. writeTarga lays out the whole file in memory, bottom row
 * first, and passes it to an AtomicFileWriter in one write.
 */
#include "mycommon/pixels/Targa.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "mycommon/files/AtomicFileWriter.h"
#include "mycommon/pixels/ImageFileReader.h"
#include "mycommon/pixels/Image_t.h"

namespace {

constexpr int kRunLengthBit = 8;
constexpr int kPacketRepeatBit = 0x80;
// A packet's count is its low seven bits plus one, so it covers one to 128 pixels; the packet
// buffer is sized for that many 3-byte pixels.
constexpr int kMaxPacketPixels = 128;

std::uint32_t convertPixel(const unsigned char* p, int bytesPerPixel) {
    // 24-bit pixels take the bytes in reverse order, since Targa stores blue, green, red. 16-bit
    // pixels hold three 5-bit fields at bits 14..10, 9..5 and 4..0, each moved to the top of an
    // 8-bit channel. So 0x7FFF gives 248 in every channel, and bit 15 is not used.
    if (bytesPerPixel == 3) return make_pixel(p[2], p[1], p[0]);
    const std::uint32_t v = read_le16(p);
    return make_pixel(static_cast<int>((v & 0x7C00) >> 7), static_cast<int>((v & 0x03E0) >> 2),
                      static_cast<int>((v & 0x001F) << 3));
}

// Uncompressed: a row's bytes at a time.
bool readPlainRows(ImageFileReader& in, Image_t& image, int bytesPerPixel) {
    std::vector<unsigned char> row(static_cast<std::size_t>(image.getWidth()) * bytesPerPixel);
    std::uint32_t* out = image.getData();
    for (int y = 0; y < image.getHeight(); ++y) {
        // A short read fails the whole load rather than leaving rows unset.
        if (!in.read(row.data(), row.size())) return false;
        for (int x = 0; x < image.getWidth(); ++x) *out++ = convertPixel(row.data() + x * bytesPerPixel, bytesPerPixel);
    }
    return true;
}

// Run-length packed: packets of up to 128 pixels, one repeated or several
// given. A packet running past the end of a row carries on into the next
// (writers differ on that); one running past the last row is cut there.
bool readPackedPixels(ImageFileReader& in, Image_t& image, int bytesPerPixel) {
    std::uint32_t* out = image.getData();
    const long total = static_cast<long>(image.getWidth()) * image.getHeight();
    unsigned char pixels[kMaxPacketPixels * 3];
    for (long done = 0; done < total;) {
        unsigned char head;
        if (!in.read(&head, 1)) return false;
        const long count = (head & 127) + 1;
        // A packet longer than the pixels left is cut. With 5 pixels left, a head of 0x83 (repeat,
        // 4 pixels) is used whole, while a head of 0x89 (repeat, 10 pixels) fills only 5.
        const long used = std::min(count, total - done);
        if (head & kPacketRepeatBit) {
            if (!in.read(pixels, bytesPerPixel)) return false;
            const std::uint32_t p = convertPixel(pixels, bytesPerPixel);
            for (long i = 0; i < used; ++i) out[done + i] = p;
        } else {
            // A raw packet's bytes are read in full even when only part of it is used.
            if (!in.read(pixels, static_cast<std::size_t>(count * bytesPerPixel))) return false;
            for (long i = 0; i < used; ++i) out[done + i] = convertPixel(pixels + i * bytesPerPixel, bytesPerPixel);
        }
        done += used;
    }
    return true;
}

// The fewest bytes that can hold the pixel data: a file shorter than that
// is refused before the picture is allocated.
std::uint64_t leastPixelBytes(long pixels, int bytesPerPixel, bool packed) {
    if (!packed) return static_cast<std::uint64_t>(pixels) * bytesPerPixel;
    // Each packed packet has a head byte and at least one pixel and covers at most 128 pixels. So
    // 300 pixels at 24 bits need at least 3 packets of 4 bytes, 12 bytes, against 900 unpacked.
    const long packets = (pixels + kMaxPacketPixels - 1) / kMaxPacketPixels;
    return static_cast<std::uint64_t>(packets) * (1 + bytesPerPixel);
}

// The picture from an opened input; `say` prints the reader's complaint.
template <typename Say>
std::unique_ptr<Image_t> readTarga(ImageFileReader& in, Say say) {
    unsigned char header[kTargaHeaderSize];
    if (!in.read(header, sizeof header)) return nullptr;
    const int width = static_cast<int>(read_le16(header + 12)), height = static_cast<int>(read_le16(header + 14));
    const bool packed = (header[2] & kRunLengthBit) != 0;
    const int depth = header[16];
    if (depth != 16 && depth != 24) {
        say("TGA not supported!\n");
        return nullptr;
    }
    const int bytesPerPixel = depth / 8;
    if (!image_size_ok(width, height)) return nullptr;
    if (leastPixelBytes(static_cast<long>(width) * height, bytesPerPixel, packed) > in.remaining()) return nullptr;

    auto image = std::make_unique<Image_t>(width, height);
    if (width && height && !image->getData()) return nullptr;   // out of memory
    const bool complete =
        packed ? readPackedPixels(in, *image, bytesPerPixel) : readPlainRows(in, *image, bytesPerPixel);
    if (!complete) return nullptr;
    image->flip_y();   // the file's first row is the bottom row
    return image;
}

}  // namespace

std::unique_ptr<Image_t> loadTarga(const char* path) {
    std::printf("Reading image  : %s\n", path ? path : "");
    ImageFileReader in(path);
    if (!in.isOpen()) {
        std::printf("Error opening file %s...\n", path ? path : "");
        return nullptr;
    }
    return readTarga(in, [](const char* text) { std::fputs(text, stdout); });
}

std::unique_ptr<Image_t> readTargaBytes(const unsigned char* bytes, std::size_t size) {
    ImageFileReader in(bytes, size);
    return readTarga(in, [](const char*) {});
}

bool writeTarga(const char* path, const Image_t* image) {
    if (!image || image->getWidth() > kMaxImageSide || image->getHeight() > kMaxImageSide) return false;
    const int width = image->getWidth(), height = image->getHeight();
    // One zero-filled block holds header and pixels, so the header bytes not set below stay 0.
    std::vector<unsigned char> block(kTargaHeaderSize + static_cast<std::size_t>(width) * height * 3, 0);
    block[2] = 2;   // uncompressed true colour
    write_le16(&block[12], static_cast<std::uint32_t>(width));
    write_le16(&block[14], static_cast<std::uint32_t>(height));
    block[16] = 24;
    unsigned char* out = block.data() + kTargaHeaderSize;
    // Rows go out from the last to the first, which is the bottom-up order that readTarga undoes
    // with flip_y.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint32_t* row = image->getData() + static_cast<long>(y) * width;
        for (int x = 0; x < width; ++x) {
            *out++ = static_cast<unsigned char>(pixel_blue(row[x]));
            *out++ = static_cast<unsigned char>(pixel_green(row[x]));
            *out++ = static_cast<unsigned char>(pixel_red(row[x]));
        }
    }
    AtomicFileWriter file(path);
    if (!file.file()) {
        std::printf("Targa: Error opening output file\n");
        return false;
    }
    if (std::fwrite(block.data(), 1, block.size(), file.file()) != block.size()) return false;
    return file.commit();
}
