/*
 * Streams audio into a WAVE file. open writes a header with zero lengths, write appends
 * interleaved samples and counts frames, and close seeks back and rewrites the header with the
 * final sizes before closing. ok turns false at the first failed header or sample write; from then
 * on write does nothing and close reports failure.
 */
#include "tools/host/WavWriter.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;

void put16(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

void put32(std::vector<unsigned char>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void putTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

int16_t toInt16(float x) {
    if (!(x == x)) return 0;  // NaN
    // Scales by 32767, rounds and then clamps, so 1.0 gives 32767, -1.0 gives -32767, and values
    // beyond those saturate.
    double scaled = std::lround(static_cast<double>(x) * 32767.0);
    if (scaled > 32767.0) return 32767;
    if (scaled < -32768.0) return -32768;
    return static_cast<int16_t>(scaled);
}

}  // namespace

WavWriter::~WavWriter() { close(); }

bool WavWriter::open(const std::string& path, int channelCount, int rate, Format sampleFormat) {
    close();
    if (channelCount < 1 || rate < 1) return false;
    file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    channels = channelCount;
    sampleRate = rate;
    format = sampleFormat;
    frames = 0;
    ok = writeHeader();
    return ok;
}

bool WavWriter::writeHeader() {
    const bool isFloat = format == Format::Float32;
    const uint32_t bytesPerSample = isFloat ? 4 : 2;
    const uint64_t dataBytes64 = static_cast<uint64_t>(frames) * channels * bytesPerSample;
    // The data size is capped below 4 GiB, so the RIFF size, which is the data plus up to 50
    // header bytes, still fits in 32 bits.
    const uint32_t dataBytes = dataBytes64 > 0xffffff00u ? 0xffffff00u : static_cast<uint32_t>(dataBytes64);
    std::vector<unsigned char> h;
    putTag(h, "RIFF");
    // The RIFF size counts from after its own field: 36 header bytes for PCM, or 50 with the float
    // format's extension size and fact chunk.
    put32(h, (isFloat ? 50u : 36u) + dataBytes);
    putTag(h, "WAVE");
    putTag(h, "fmt ");
    put32(h, isFloat ? 18 : 16);
    put16(h, isFloat ? kFormatFloat : kFormatPcm);
    put16(h, static_cast<uint32_t>(channels));
    put32(h, static_cast<uint32_t>(sampleRate));
    put32(h, static_cast<uint32_t>(sampleRate) * channels * bytesPerSample);
    put16(h, static_cast<uint32_t>(channels) * bytesPerSample);
    put16(h, bytesPerSample * 8);
    if (isFloat) {
        put16(h, 0);  // no extension
        putTag(h, "fact");
        put32(h, 4);
        put32(h, static_cast<uint32_t>(frames));
    }
    putTag(h, "data");
    put32(h, dataBytes);
    // Seeks to the start every time, so the same code writes the first header at open and rewrites
    // it at close.
    return std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(h.data(), 1, h.size(), file) == h.size();
}

bool WavWriter::write(const float* const* channelData, int frameCount) {
    if (!file || !ok || frameCount < 0) return false;
    std::vector<unsigned char> out;
    // Four bytes per sample is enough for both formats.
    out.reserve(static_cast<size_t>(frameCount) * channels * 4);
    for (int i = 0; i < frameCount; ++i) {
        for (int c = 0; c < channels; ++c) {
            float x = channelData[c] ? channelData[c][i] : 0.0f;
            if (format == Format::Float32) {
                uint32_t bits;
                std::memcpy(&bits, &x, sizeof bits);
                put32(out, bits);
            } else {
                put16(out, static_cast<uint16_t>(toInt16(x)));
            }
        }
    }
    if (std::fwrite(out.data(), 1, out.size(), file) != out.size()) ok = false;
    // frames grows even after a failed write; close then skips the header rewrite because ok is
    // false.
    frames += frameCount;
    return ok;
}

bool WavWriter::close() {
    if (!file) return false;
    bool good = ok && writeHeader();
    // fclose runs even when the header could not be rewritten, so the file is closed whatever the
    // result.
    good = std::fclose(file) == 0 && good;
    file = nullptr;
    return good;
}
