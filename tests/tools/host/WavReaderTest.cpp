/*
 * Checks WavReader with files written by WavWriter and files assembled byte by byte. Round trips
 * cover 32-bit float and 16-bit integer output; hand-built files cover 24-bit sign handling,
 * silent reads outside the data, and formats and headers the reader refuses. Each refusal must
 * leave an error message and zero frames.
 */
#include "tools/host/WavReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "tools/host/WavWriter.h"

namespace {

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

// put32 and put16 write little-endian, as RIFF stores its fields.
void put32(std::vector<unsigned char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(std::vector<unsigned char>& b, uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

// A WAVE file with the given format fields and raw sample bytes.
std::vector<unsigned char> waveFile(uint16_t format, uint16_t channels, uint16_t bits,
                                    const std::vector<unsigned char>& samples) {
    // The plain 44-byte layout: RIFF size 36 + data bytes, a 16-byte fmt chunk and one data chunk
    // at a fixed 22050 Hz, with byte rate and block align derived from channels and bits; mono
    // 16-bit gives 44100 bytes per second and 2 per frame.
    std::vector<unsigned char> b = {'R', 'I', 'F', 'F'};
    put32(b, static_cast<uint32_t>(36 + samples.size()));
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<unsigned char>(c));
    put32(b, 16);
    put16(b, format);
    put16(b, channels);
    put32(b, 22050);
    put32(b, 22050u * channels * bits / 8);
    put16(b, static_cast<uint16_t>(channels * bits / 8));
    put16(b, bits);
    for (char c : std::string("data")) b.push_back(static_cast<unsigned char>(c));
    put32(b, static_cast<uint32_t>(samples.size()));
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

TEST(WavReader, ReadsWhatTheWriterWroteInBothFormats) {
    const float left[4] = {0.5f, -0.25f, 0.0f, -1.0f}, right[4] = {0.125f, 0.75f, -0.5f, 0.25f};
    const float* channels[2] = {left, right};
    for (WavWriter::Format format : {WavWriter::Format::Float32, WavWriter::Format::Int16}) {
        testsupport::TempDir dir;
        WavWriter wav;
        ASSERT_TRUE(wav.open(dir.file("a.wav"), 2, 48000, format));
        ASSERT_TRUE(wav.write(channels, 4));
        ASSERT_TRUE(wav.close());
        WavReader reader;
        ASSERT_TRUE(reader.load(dir.file("a.wav"))) << reader.error();
        EXPECT_EQ(reader.channels(), 2);
        EXPECT_EQ(reader.sampleRate(), 48000);
        ASSERT_EQ(reader.frames(), 4);
        // Int16 may lose up to one step of 1/32767, while float must come back exactly.
        const float tolerance = format == WavWriter::Format::Int16 ? 1.0f / 32767.0f : 0.0f;
        for (int f = 0; f < 4; ++f) {
            EXPECT_NEAR(reader.sample(0, f), left[f], tolerance) << f;
            EXPECT_NEAR(reader.sample(1, f), right[f], tolerance) << f;
        }
    }
}

TEST(WavReader, TwentyFourBitSamplesKeepTheirSign) {
    testsupport::TempDir dir;
    // 0x400000 = +0.5, 0xC00000 = -0.5, 0x7FFFFF just below +1.
    writeBytes(dir.file("a.wav"), waveFile(1, 1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0, 0xFF, 0xFF, 0x7F}));
    WavReader reader;
    ASSERT_TRUE(reader.load(dir.file("a.wav"))) << reader.error();
    ASSERT_EQ(reader.frames(), 3);
    // ±0.5 can be compared exactly; the largest positive 24-bit value falls just short of 1 and
    // needs a tolerance.
    EXPECT_FLOAT_EQ(reader.sample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(reader.sample(0, 1), -0.5f);
    EXPECT_NEAR(reader.sample(0, 2), 1.0f, 1e-6f);
}

TEST(WavReader, PastTheEndAndMissingChannelsAreSilent) {
    testsupport::TempDir dir;
    // One mono 16-bit frame, 0x4000 = 16384, which reads back as 0.5.
    writeBytes(dir.file("a.wav"), waveFile(1, 1, 16, {0x00, 0x40}));
    WavReader reader;
    ASSERT_TRUE(reader.load(dir.file("a.wav"))) << reader.error();
    EXPECT_FLOAT_EQ(reader.sample(0, 0), 0.5f);
    // Reads outside the frame or channel range, negative indices included, return 0.
    EXPECT_EQ(reader.sample(0, 1), 0.0f);
    EXPECT_EQ(reader.sample(0, -1), 0.0f);
    EXPECT_EQ(reader.sample(1, 0), 0.0f);
    EXPECT_EQ(reader.sample(-1, 0), 0.0f);
}

TEST(WavReader, RefusesWhatItCannotRead) {
    testsupport::TempDir dir;
    // With no samples the file is the 44-byte header alone; cutting it to 30 bytes ends it inside
    // the byte-rate field at offsets 28 to 31.
    std::vector<unsigned char> truncatedHeader = waveFile(1, 1, 16, {});
    truncatedHeader.resize(30);   // cut inside the format chunk
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"eight-bit", waveFile(1, 1, 8, {0x80, 0x80})},
        {"sixty-four-bit float", waveFile(3, 1, 64, std::vector<unsigned char>(8, 0))},
        {"no channels", waveFile(1, 0, 16, {0, 0})},
        {"truncated header", truncatedHeader},
    };
    // Every case reuses one file name; the ofstream in writeBytes truncates it each time.
    for (const auto& c : cases) {
        writeBytes(dir.file("bad.wav"), c.bytes);
        WavReader reader;
        EXPECT_FALSE(reader.load(dir.file("bad.wav"))) << c.name;
        EXPECT_FALSE(reader.error().empty()) << c.name;
        EXPECT_EQ(reader.frames(), 0) << c.name;
    }
    WavReader reader;
    EXPECT_FALSE(reader.load(dir.file("missing.wav")));
}

}  // namespace
