/*
 * Reads a whole WAVE file into memory and walks its chunks for the format and the sample data. It
 * decodes every frame into one float vector per channel, and sample then serves any channel and
 * frame, giving silence outside them. load returns at the first data chunk met after a fmt chunk,
 * so a data chunk that comes before the format is skipped.
 */
#include "tools/host/WavReader.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 64;

// These are little-endian reads. The top byte is cast to unsigned first, so shifting it by 24 does
// not overflow int.
uint32_t u32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t u16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// One sample in the file's format, scaled to -1..1 for integers.
float decode(const unsigned char* p, uint16_t format, int bits) {
    if (format == kFormatFloat) {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    switch (bits) {
        case 16:
            return static_cast<int16_t>(u16(p)) / 32768.0f;
        case 24: {
            // The three bytes go into the top of a 32-bit word, so one scale by 2^31 serves 24 and
            // 32 bits alike. For example, the bytes 00 00 80 give -1.0.
            const uint32_t raw = p[0] << 8 | p[1] << 16 | static_cast<uint32_t>(p[2]) << 24;
            return static_cast<float>(static_cast<int32_t>(raw) / 2147483648.0);
        }
        default:
            return static_cast<float>(static_cast<int32_t>(u32(p)) / 2147483648.0);
    }
}

}  // namespace

bool WavReader::load(const std::string& path) {
    // Earlier data is dropped first, so a failed load leaves no channels and a rate of 0.
    data.clear();
    rate = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errorText = "cannot read " + path;
        return false;
    }
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        errorText = path + " is no WAVE file";
        return false;
    }
    uint16_t format = 0, channelCount = 0, bits = 0;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const size_t size = u32(&b[at + 4]);
        const size_t body = at + 8;
        // A chunk that claims more bytes than the file holds is cut to what remains, so reads
        // never pass the end of the buffer.
        const size_t available = size < b.size() - body ? size : b.size() - body;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && available >= 16) {
            format = u16(&b[body]);
            channelCount = u16(&b[body + 2]);
            rate = static_cast<int>(u32(&b[body + 4]));
            bits = u16(&b[body + 14]);
            // For the extensible format, the real format code is the first two bytes of the
            // subformat at offset 24.
            if (format == kFormatExtensible && available >= 26) format = u16(&b[body + 24]);
            haveFormat = true;
        } else if (std::memcmp(&b[at], "data", 4) == 0 && haveFormat) {
            const bool supported = (format == kFormatFloat && bits == 32) ||
                                   (format == kFormatPcm && (bits == 16 || bits == 24 || bits == 32));
            if (!supported || channelCount < 1 || channelCount > kMaxChannels || rate <= 0) {
                errorText = path + ": unsupported sample format";
                return false;
            }
            const size_t frameBytes = static_cast<size_t>(channelCount) * (bits / 8);
            // Only whole frames are read, and a partial frame at the end is dropped. For example,
            // 1001 bytes of 16-bit stereo give 250 frames.
            const size_t count = available / frameBytes;
            data.assign(channelCount, std::vector<float>(count));
            for (size_t f = 0; f < count; ++f)
                for (size_t c = 0; c < channelCount; ++c)
                    data[c][f] = decode(&b[body + f * frameBytes + c * (bits / 8)], format, bits);
            return true;
        }
        // Chunks are padded to an even size, so an odd size skips one byte more.
        at = body + size + (size & 1);
    }
    errorText = path + ": no sample data";
    return false;
}

float WavReader::sample(int channel, long long frame) const {
    if (channel < 0 || channel >= channels() || frame < 0 || frame >= frames()) return 0.0f;
    return data[static_cast<size_t>(channel)][static_cast<size_t>(frame)];
}
