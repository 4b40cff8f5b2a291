/*
 * Checks that WAV and AIFF files of 16-bit samples are read into a WaveBuffer, and checks the
 * byte-order helpers and the 10-byte extended-float helpers. Fixtures build the file bytes from
 * kRamp. writeFile puts them in a temporary folder so that WaveBuffer::load reads them from disk,
 * while read_wave_iff_bytes parses bytes held in memory. Each frame comes back as its
 * first-channel value divided by 32767. Every malformed input must fail and leave the buffer with
 * zero frames, even when the buffer held frames beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "SampleFileFixtures.h"
#include "TempDir.h"
#include "mycommon/samples/WaveBuffer.h"
#include "mycommon/samples/WaveFile.h"

using fixtures::Bytes;

namespace {

// Writes the bytes to the given name inside the temporary folder and returns the full path for the
// loaders.
std::string writeFile(const testsupport::TempDir& dir, const char* name, const Bytes& b) {
    const std::string path = dir.file(name);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
    return path;
}

// The ramp holds zero, both ±32767 extremes, a mid value and small values of either sign. For
// example, 16384 reads back as 16384 / 32767 ≈ 0.50002.
const std::vector<std::int16_t> kRamp{0, 16384, 32767, -32767, -100, 7};

}  // namespace

TEST(WaveFile, ReadsWavMonoAndStereoFirstChannel) {
    testsupport::TempDir dir;
    // The same six expected frames hold for mono and stereo, so frames are counted per channel
    // group and the samples come from the first channel only.
    for (std::uint16_t channels : {1, 2}) {
        fixtures::WavSpec spec;
        spec.channels = channels;
        spec.rate = 22050;
        // The extra chunk must be skipped on the way to the format and data chunks.
        spec.withJunkChunk = true;
        WaveBuffer buf;
        ASSERT_TRUE(buf.load(writeFile(dir, "a.wav", fixtures::wav(kRamp, spec)).c_str())) << channels;
        ASSERT_EQ(buf.getFrames(), static_cast<int>(kRamp.size()));
        EXPECT_EQ(buf.getSampleRate(), 22050);
        for (std::size_t i = 0; i < kRamp.size(); ++i) EXPECT_FLOAT_EQ(buf.Fetch(static_cast<int>(i)), kRamp[i] / 32767.0f);
    }
}

TEST(WaveFile, ReadsAiffBigEndianWithOffset) {
    testsupport::TempDir dir;
    for (std::uint16_t channels : {1, 2}) {
        WaveBuffer buf;
        // The trailing 3 is the offset named in the test, which must be skipped before the first
        // sample. The values must still match even though the AIFF samples are stored big-endian.
        ASSERT_TRUE(buf.load(writeFile(dir, "a.aif", fixtures::aiff(kRamp, channels, 48000, 16, 3)).c_str()));
        ASSERT_EQ(buf.getFrames(), static_cast<int>(kRamp.size()));
        EXPECT_EQ(buf.getSampleRate(), 48000);
        for (std::size_t i = 0; i < kRamp.size(); ++i) EXPECT_FLOAT_EQ(buf.Fetch(static_cast<int>(i)), kRamp[i] / 32767.0f);
    }
}

TEST(WaveFile, MalformedFilesFailAndLeaveBufferEmpty) {
    struct Case {
        const char* name;
        std::function<Bytes()> make;
    };
    const std::vector<Case> cases = {
        {"empty", [] { return Bytes{}; }},
        {"not a sound file", [] { return Bytes(64, 'x'); }},
        {"24-bit wav", [] { fixtures::WavSpec s; s.bits = 24; return fixtures::wav(kRamp, s); }},
        {"8-bit wav", [] { fixtures::WavSpec s; s.bits = 8; return fixtures::wav(kRamp, s); }},
        {"float wav", [] { fixtures::WavSpec s; s.format = 3; return fixtures::wav(kRamp, s); }},
        {"block align zero", [] { fixtures::WavSpec s; s.blockAlignOverride = 0; return fixtures::wav(kRamp, s); }},
        {"zero channels", [] { fixtures::WavSpec s; s.channels = 0; return fixtures::wav(kRamp, s); }},
        {"data before format", [] { fixtures::WavSpec s; s.dataBeforeFormat = true; return fixtures::wav(kRamp, s); }},
        {"truncated wav data", [] { Bytes b = fixtures::wav(kRamp); b.resize(b.size() - 5); return b; }},
        {"wav data size huge", [] { Bytes b = fixtures::wav(kRamp); b[40] = b[41] = b[42] = 0xFF; b[43] = 0x7F; return b; }},
        {"wav without data", [] { Bytes b = fixtures::wav(kRamp); b.resize(36); b[4] = 28; b[5] = b[6] = b[7] = 0; return b; }},
        {"aiff 8-bit", [] { return fixtures::aiff(kRamp, 1, 44100, 8); }},
        {"aiff frames beyond data", [] { Bytes b = fixtures::aiff(kRamp); b[22] = 0x7F; return b; }},
        {"aiff rate exponent out of range", [] { Bytes b = fixtures::aiff(kRamp); b[28] = 0x7F; b[29] = 0xFF; return b; }},
        {"aiff ssnd offset past data", [] { Bytes b = fixtures::aiff(kRamp); b[46] = 0x7F; return b; }},
        {"aiff truncated", [] { Bytes b = fixtures::aiff(kRamp); b.resize(40); return b; }},
    };
    for (const auto& c : cases) {
        const Bytes bytes = c.make();
        WaveBuffer buf;
        // Ten frames are allocated first, so that the zero-frame check afterwards proves a failed
        // read empties a buffer that was not empty.
        ASSERT_TRUE(buf.allocate(10));
        EXPECT_FALSE(read_wave_iff_bytes(&buf, bytes.data(), bytes.size())) << c.name;
        // The case name is streamed into each failure message so the failing input can be
        // identified.
        EXPECT_EQ(buf.getFrames(), 0) << c.name;
    }
    WaveBuffer buf;
    // A path that cannot be opened simply makes load return false.
    EXPECT_FALSE(buf.load("/nonexistent/file.wav"));
}

// ConvertFloat reads a 10-byte extended float as an unsigned 32-bit integer, and StoreFloat writes
// one. The two fixed encodings are checked in both directions.
TEST(WaveFile, ExtendedFloatKnownEncodings) {
    const unsigned char r44100[10] = {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
    const unsigned char r48000[10] = {0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ConvertFloat(r44100), 44100u);
    EXPECT_EQ(ConvertFloat(r48000), 48000u);
    unsigned char out[10];
    StoreFloat(44100, out);
    EXPECT_EQ(0, std::memcmp(out, r44100, 10));
    // The round trip covers the smallest whole values, common rates and the largest 32-bit value.
    for (std::uint32_t v : {1u, 2u, 3u, 8000u, 96000u, 0xFFFFFFFFu}) {
        StoreFloat(v, out);
        EXPECT_EQ(ConvertFloat(out), v) << v;
    }
    const unsigned char negative[10] = {0xC0, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
    const unsigned char tooBig[10] = {0x40, 0x40, 0x80, 0, 0, 0, 0, 0, 0, 0};
    const unsigned char fraction[10] = {0x3F, 0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0};
    // A negative value, a value too large for 32 bits and a value below 1 each convert to 0.
    EXPECT_EQ(ConvertFloat(negative), 0u);
    EXPECT_EQ(ConvertFloat(tooBig), 0u);
    EXPECT_EQ(ConvertFloat(fraction), 0u);
}

TEST(ByteOrder, Swaps) {
    // flipEndian32 and flipEndian16 reverse the byte order of a value.
    EXPECT_EQ(flipEndian32(0x11223344u), 0x44332211u);
    EXPECT_EQ(flipEndian16(0x1122u), 0x2211u);
    unsigned char b[4] = {1, 2, 3, 4};
    // FlipLong reverses four bytes in place, so {1, 2, 3, 4} becomes {4, 3, 2, 1}.
    FlipLong(b);
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(b[3], 1);
    // StoreLong writes the most significant byte first, so b[0] is 0xA1, and FetchLong reads that
    // order back to the same value.
    StoreLong(0xA1B2C3D4u, b);
    EXPECT_EQ(b[0], 0xA1);
    EXPECT_EQ(FetchLong(b), 0xA1B2C3D4u);
}
