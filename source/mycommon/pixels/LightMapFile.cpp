/*
 * Writes and reads light-map files. Writing takes the red channel, packs it with RLECompress and
 * sends the header and the packed bytes through an AtomicFileWriter, whose commit result is the
 * write's result. Reading goes through ImageFileReader, so the file and in-memory entry points
 * share one parser. The header's claims are checked against the size limits and the bytes
 * remaining before any buffer is sized from them.
 */
#include "mycommon/pixels/LightMapFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "mycommon/files/AtomicFileWriter.h"
#include "mycommon/pixels/ImageFileReader.h"
#include "mycommon/pixels/Image_t.h"
#include "mycommon/pixels/RLE.h"

namespace {

const unsigned char kMagic[8] = {'L', 'M', 'A', 'P', 0, 0, 0, 0};

// A packet of two bytes stands for at most 127 bytes.
constexpr std::uint64_t kMaxExpansion = 64;

}  // namespace

bool write_light_map(const char* path, const Image_t& image) {
    const std::size_t n = static_cast<std::size_t>(image.getWidth()) * static_cast<std::size_t>(image.getHeight());
    std::vector<unsigned char> light(n);
    for (std::size_t i = 0; i < n; ++i) light[i] = static_cast<unsigned char>(pixel_red(image.getData()[i]));
    std::vector<unsigned char> packed(rle_packed_bound(n));
    const std::size_t packedSize = RLECompress(packed.data(), light.data(), n);

    // Zero-initialised, so the four bytes after the magic and the reserved field at offset 24 are
    // written as 0.
    unsigned char header[kLightMapHeaderSize] = {};
    std::memcpy(header, kMagic, sizeof kMagic);
    write_le64(header + 8, image.getWidth());
    write_le64(header + 16, image.getHeight());
    write_le64(header + 32, static_cast<std::int64_t>(packedSize));

    AtomicFileWriter out(path);
    // Each early return comes before commit, so a failed write reports false.
    if (!out.file()) return false;
    if (std::fwrite(header, 1, sizeof header, out.file()) != sizeof header) return false;
    if (packedSize && std::fwrite(packed.data(), 1, packedSize, out.file()) != packedSize) return false;
    return out.commit();
}

namespace {

bool readLightMap(ImageFileReader& in, Image_t& into) {
    unsigned char header[kLightMapHeaderSize];
    if (!in.read(header, sizeof header)) return false;
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return false;
    const std::int64_t width = read_le64(header + 8), height = read_le64(header + 16);
    const std::int64_t packedSize = read_le64(header + 32);
    if (!image_size_ok(width, height)) return false;
    // Checking against the bytes really left keeps a forged packed size from sizing the buffer
    // below beyond the data present.
    if (packedSize < 0 || static_cast<std::uint64_t>(packedSize) > in.remaining()) return false;
    const std::uint64_t n = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // Per the expansion bound above, 10 packed bytes can fill at most 640 pixels; a larger claimed
    // picture is refused before its buffer is allocated.
    if (n > static_cast<std::uint64_t>(packedSize) * kMaxExpansion) return false;

    // Whatever follows the bytes that can make up the picture is not needed.
    const std::size_t useful =
        static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(packedSize), 2 * n));
    std::vector<unsigned char> packed(useful);
    if (!in.read(packed.data(), useful)) return false;
    std::vector<unsigned char> light(static_cast<std::size_t>(n));
    // A count short of the picture size means the packed data did not fill it.
    if (RLEUncompress(light.data(), packed.data(), light.size(), useful) != light.size()) return false;

    Image_t image(static_cast<int>(width), static_cast<int>(height));
    if (n && !image.getData()) return false;   // out of memory
    for (std::size_t i = 0; i < light.size(); ++i) image.getData()[i] = make_pixel(light[i], 0, 0);
    // into changes only here, after every check has passed.
    into.swap(image);
    return true;
}

}  // namespace

bool read_light_map(const char* path, Image_t& into) {
    ImageFileReader in(path);
    return readLightMap(in, into);
}

bool read_light_map_bytes(const unsigned char* bytes, std::size_t size, Image_t& into) {
    ImageFileReader in(bytes, size);
    return readLightMap(in, into);
}
