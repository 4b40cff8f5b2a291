/*
 * Writes small files with WavWriter and inspects their raw bytes: the RIFF size, the fmt chunk
 * fields and the interleaved samples of the data chunk. Float output must keep values unchanged
 * even beyond ±1, 16-bit output must clip and round, and a path that cannot be opened makes both
 * open and close fail.
 */
#include "tools/host/WavWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/TempDir.h"

namespace {

std::vector<unsigned char> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t u32(const std::vector<unsigned char>& b, size_t at) {
    // The top byte is widened to uint32_t before the 24-bit shift so it never lands in the sign
    // bit of an int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t u16(const std::vector<unsigned char>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

// Offset of the chunk with that tag, after the RIFF header.
size_t findChunk(const std::vector<unsigned char>& b, const char* tag) {
    // Walks chunks from offset 12, past RIFF, size and WAVE, stepping over each 8-byte header and
    // its stated size; 0 means not found, which no chunk can have since the walk starts at 12.
    for (size_t at = 12; at + 8 <= b.size(); at += 8 + u32(b, at + 4))
        if (std::memcmp(&b[at], tag, 4) == 0) return at;
    return 0;
}

TEST(WavWriter, FloatFileCarriesTheSamplesUnchanged) {
    testsupport::TempDir dir;
    std::string path = dir.file("f.wav");
    const float left[3] = {0.5f, -1.25f, 0.0f}, right[3] = {1.0f, 2.0f, -3.0f};
    const float* channels[2] = {left, right};
    WavWriter wav;
    ASSERT_TRUE(wav.open(path, 2, 48000, WavWriter::Format::Float32));
    ASSERT_TRUE(wav.write(channels, 3));
    ASSERT_TRUE(wav.close());
    auto b = readAll(path);
    ASSERT_GT(b.size(), 44u);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    // The RIFF size counts everything after its own 8-byte header.
    EXPECT_EQ(u32(b, 4), b.size() - 8);
    size_t fmt = findChunk(b, "fmt "), data = findChunk(b, "data");
    ASSERT_TRUE(fmt && data);
    // fmt + 8 skips the chunk header to the format tag; fmt + 22 is bits per sample.
    EXPECT_EQ(u16(b, fmt + 8), 3);  // IEEE float
    EXPECT_EQ(u16(b, fmt + 10), 2);
    EXPECT_EQ(u32(b, fmt + 12), 48000u);
    EXPECT_EQ(u16(b, fmt + 22), 32);
    // 3 frames × 2 channels × 4 bytes = 24, stored frame by frame with left before right.
    ASSERT_EQ(u32(b, data + 4), 24u);
    float samples[6];
    std::memcpy(samples, &b[data + 8], sizeof samples);
    const float expected[6] = {0.5f, 1.0f, -1.25f, 2.0f, 0.0f, -3.0f};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(samples[i], expected[i]);
}

TEST(WavWriter, SixteenBitFileClipsAndRounds) {
    testsupport::TempDir dir;
    std::string path = dir.file("i.wav");
    const float mono[4] = {0.5f, 2.0f, -2.0f, 0.0f};
    const float* channels[1] = {mono};
    WavWriter wav;
    ASSERT_TRUE(wav.open(path, 1, 44100, WavWriter::Format::Int16));
    ASSERT_TRUE(wav.write(channels, 4));
    ASSERT_TRUE(wav.close());
    auto b = readAll(path);
    size_t fmt = findChunk(b, "fmt "), data = findChunk(b, "data");
    EXPECT_EQ(u16(b, fmt + 8), 1);  // PCM
    EXPECT_EQ(u16(b, fmt + 22), 16);
    ASSERT_EQ(u32(b, data + 4), 8u);
    // 0.5 becomes 16384, 2.0 clips to 32767 and -2.0 to -32768; 4 mono frames take 8 bytes.
    const int16_t expected[4] = {16384, 32767, -32768, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(int16_t(u16(b, data + 8 + 2 * i)), expected[i]) << i;
}

TEST(WavWriter, AnUnwritableFileIsReported) {
    WavWriter wav;
    EXPECT_FALSE(wav.open("/nonexistent-folder/x.wav", 2, 44100, WavWriter::Format::Float32));
    // close reports failure as well when nothing was opened.
    EXPECT_FALSE(wav.close());
}

}  // namespace
