/*
 * Parses 16-bit PCM WAV and AIFF images into a WaveBuffer and keeps only the first channel.
 * read_wave_iff reads a whole file of at most kMaxFileBytes into a vector and hands it to
 * read_wave_iff_bytes. That function picks the format from the header, clips the declared form
 * length to the bytes present, and runs readWav or readAiff. Both readers walk the chunks with
 * walkChunks, remember the format chunk's fields, and pass the first data chunk to fill, which
 * allocates the buffer and converts the samples. The sample rate is set only after a successful
 * walk, and every failure path leaves the buffer released.
 */
#include "mycommon/samples/WaveFile.h"

#include <cstring>
#include <vector>

#include "mycommon/samples/ByteOrder.h"
#include "mycommon/samples/WaveBuffer.h"

namespace {

// A 512 MiB cap on whole files read by read_wave_iff, checked before the vector is sized.
constexpr long kMaxFileBytes = 512L * 1024 * 1024;

// Assembles the value byte by byte, so the result depends neither on host byte order nor on
// alignment.
std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint16_t be16(const unsigned char* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

// The chunk walk shared by both formats: calls visit(id, data, size) for
// every complete chunk between `pos` and `end`; odd sizes are padded.
template <typename SizeOf, typename Visit>
bool walkChunks(const unsigned char* b, std::size_t pos, std::size_t end, SizeOf sizeOf, Visit visit) {
    // The test pos + 8 <= end requires a whole chunk header; a trailing partial header ends the
    // walk successfully instead of failing it.
    while (pos + 8 <= end) {
        const unsigned char* id = b + pos;
        const std::uint64_t size = sizeOf(b + pos + 4);
        const std::size_t data = pos + 8;
        // Compared as end - data so that a huge declared size cannot wrap the sum; the loop test
        // guarantees data <= end.
        if (size > end - data) return false;   // truncated chunk
        if (!visit(id, b + data, static_cast<std::size_t>(size))) return false;
        // Odd sizes skip one pad byte: a 7-byte chunk at position 12 moves pos to 28. The pad can
        // put pos one past end, and the loop test then stops the walk.
        pos = data + static_cast<std::size_t>(size) + (size & 1u);
    }
    return true;
}

bool fill(WaveBuffer* buf, const unsigned char* data, std::size_t bytes, std::uint64_t frames,
          unsigned channels, bool bigEndian) {
    // The stride is the number of bytes per frame at 16 bits per channel, so stereo gives 4; the
    // first two bytes of each frame are the first channel.
    const std::uint64_t stride = 2ull * channels;
    if (stride == 0) return false;
    // The declared frame count is capped by the bytes present, so a header claiming more frames
    // never causes a read past the data.
    if (frames > bytes / stride) frames = bytes / stride;
    if (frames == 0 || frames > static_cast<std::uint64_t>(WaveBuffer::kMaxFrames)) return false;
    if (!buf->allocate(static_cast<unsigned long>(frames))) return false;
    float* out = buf->data();
    for (std::uint64_t i = 0; i < frames; ++i) {
        const unsigned char* p = data + stride * i;
        const std::int16_t v = static_cast<std::int16_t>(bigEndian ? be16(p) : le16(p));
        // Dividing by 32767 maps 32767 to 1.0 and -32768 to slightly below -1.0.
        out[i] = static_cast<float>(v) / 32767.0f;
    }
    return true;
}

bool readWav(WaveBuffer* buf, const unsigned char* b, std::size_t end) {
    bool haveFormat = false, haveData = false;
    unsigned channels = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    // The walk starts at offset 12, after the RIFF identifier, the length and the WAVE tag.
    const bool ok = walkChunks(b, 12, end, le32, [&](const unsigned char* id, const unsigned char* d, std::size_t size) {
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (size < 16) return false;
            // The fmt chunk must be at least 16 bytes so that the fields read at offsets 0 to 15
            // exist; format tag 1 is required.
            if (le16(d) != 1 || le16(d + 14) != 16) return false;   // 16-bit PCM only
            channels = le16(d + 2);
            rate = le32(d + 4);
            blockAlign = le16(d + 12);
            // blockAlign divides the data size below, so zero is refused; zero channels would make
            // fill's stride zero.
            if (channels == 0 || blockAlign == 0) return false;
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0 && !haveData) {
            if (!haveFormat) return false;   // format must come first
            // The frame count is the data size divided by blockAlign, and fill caps it again by
            // its 2-byte-per-channel stride, so a small blockAlign cannot lead to reads past the
            // data.
            if (!fill(buf, d, size, size / blockAlign, channels, false)) return false;
            haveData = true;
        }
        return true;
    });
    if (!ok || !haveData) return false;
    // Rates above INT_MAX are stored as 0, the same no-rate value that WaveBuffer's constructor
    // uses.
    buf->setSampleRate(rate > 0x7FFFFFFFu ? 0 : static_cast<int>(rate));
    return true;
}

bool readAiff(WaveBuffer* buf, const unsigned char* b, std::size_t end) {
    bool haveFormat = false, haveData = false;
    unsigned channels = 0;
    std::uint32_t frames = 0, rate = 0;
    // AIFF chunk sizes are read with FetchLong instead of le32.
    const bool ok = walkChunks(b, 12, end, FetchLong, [&](const unsigned char* id, const unsigned char* d, std::size_t size) {
        if (std::memcmp(id, "COMM", 4) == 0) {
            if (size < 18) return false;
            channels = be16(d);
            frames = FetchLong(d + 2);
            if (be16(d + 6) != 16 || channels == 0) return false;
            rate = ConvertFloat(d + 8);
            if (rate == 0) return false;   // exponent out of range
            haveFormat = true;
        } else if (std::memcmp(id, "SSND", 4) == 0 && !haveData) {
            if (!haveFormat || size < 8) return false;
            // SSND data begins with an 8-byte header whose first four bytes are the offset to the
            // samples. The offset is measured after that header and checked against size - 8, so
            // the sample start cannot pass the end of the chunk.
            const std::uint64_t offset = FetchLong(d);
            if (offset > size - 8) return false;
            const std::size_t bytes = size - 8 - static_cast<std::size_t>(offset);
            // Unlike WAV, an AIFF file whose declared frames exceed its sound data is refused
            // rather than shortened; for example, 1000 stereo frames need 4000 bytes.
            if (static_cast<std::uint64_t>(frames) * 2ull * channels > bytes) return false;   // truncated
            if (!fill(buf, d + 8 + offset, bytes, frames, channels, true)) return false;
            haveData = true;
        }
        return true;
    });
    if (!ok || !haveData) return false;
    buf->setSampleRate(rate > 0x7FFFFFFFu ? 0 : static_cast<int>(rate));
    return true;
}

}  // namespace

// Reads an 8-byte header from the current file position. A short read, including one at end of
// file, returns false and leaves the chunk unchanged.
bool readChunk(chunk_t* chunk, FILE* file) {
    unsigned char h[8];
    if (!chunk || !file || std::fread(h, 1, 8, file) != 8) return false;
    std::memcpy(chunk->id, h, 4);
    chunk->size = le32(h + 4);
    return true;
}

bool read_wave_iff_bytes(WaveBuffer* buf, const unsigned char* b, std::size_t n) {
    if (!buf) return false;
    // Released before any check so that every false return leaves 0 frames.
    buf->release();
    if (!b || n < 12) return false;
    bool ok = false;
    // WAV is recognised by the WAVE tag at offset 8 alone, while AIFF needs both FORM and AIFF.
    if (std::memcmp(b + 8, "WAVE", 4) == 0) {
        // The declared length plus the 8 header bytes, computed in 64 bits so that 0xFFFFFFFF
        // cannot wrap; a file shorter than declared is parsed up to its real end.
        const std::uint64_t form = le32(b + 4) + 8ull;
        ok = readWav(buf, b, static_cast<std::size_t>(form < n ? form : n));
    } else if (std::memcmp(b, "FORM", 4) == 0 && std::memcmp(b + 8, "AIFF", 4) == 0) {
        const std::uint64_t form = FetchLong(b + 4) + 8ull;
        ok = readAiff(buf, b, static_cast<std::size_t>(form < n ? form : n));
    }
    // fill may already have allocated when a later chunk fails the walk; this release drops that
    // partial result.
    if (!ok) buf->release();
    return ok;
}

bool read_wave_iff(WaveBuffer* buf, const char* path) {
    if (!buf) return false;
    buf->release();
    if (!path) return false;
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::vector<unsigned char> bytes;
    // The size comes from seeking to the end, and a failing seek or tell fails the load.
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && size <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size));
        // A short read, such as a file that shrank after its size was taken, fails the load.
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    // An empty file reaches read_wave_iff_bytes with n = 0, which fails its n < 12 test.
    return ok && read_wave_iff_bytes(buf, bytes.data(), bytes.size());
}
