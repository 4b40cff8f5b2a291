/*
 * Tests formatted_hex_output and formatted_hex_input, which write a byte block as lowercase hex
 * text sixteen bytes to a line and read such text back. writeBlock and readBlock pass the data
 * through a temporary FILE, so each test sees the exact text written or the bytes recovered.
 * readBlock returns how many requested bytes the input could not supply.
 */
#include "mycommon/text/HexBlock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string writeBlock(const std::vector<unsigned char>& bytes) {
    FILE* f = std::tmpfile();
    EXPECT_EQ(formatted_hex_output(f, bytes.data(), static_cast<long>(bytes.size())), 0);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

int readBlock(const std::string& text, std::vector<unsigned char>& bytes) {
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    int missing = formatted_hex_input(f, bytes.data(), static_cast<long>(bytes.size()));
    std::fclose(f);
    return missing;
}

std::vector<unsigned char> pattern(size_t n) {
    std::vector<unsigned char> bytes(n);
    // Multiplying by the odd 37 makes the sequence repeat only every 256 bytes (11, 48, 85, ...),
    // so a misplaced line would change the bytes read back.
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    return bytes;
}

TEST(HexOutput, ThreeBytesMakeOneLowerCaseLine) {
    EXPECT_EQ(writeBlock({0x00, 0xff, 0x10}), "00ff10\n");
    EXPECT_EQ(writeBlock({}), "");
}

TEST(HexOutput, SixteenBytesALineEveryLineEnded) {
    struct Case {
        size_t bytes;
        size_t lines;
        size_t lastLineDigits;
    } cases[] = {{16896, 1056, 32}, {1288, 81, 16}, {16, 1, 32}, {17, 2, 2}};
    for (const Case& c : cases) {
        std::string text = writeBlock(pattern(c.bytes));
        size_t lines = 0;
        for (char ch : text) lines += ch == '\n';
        EXPECT_EQ(lines, c.lines) << c.bytes;
        ASSERT_EQ(text.back(), '\n');
        // Searching from before the final newline finds the end of the previous line; with only
        // one line, npos gives a start of 0.
        size_t lastStart = text.rfind('\n', text.size() - 2);
        lastStart = lastStart == std::string::npos ? 0 : lastStart + 1;
        EXPECT_EQ(text.size() - 1 - lastStart, c.lastLineDigits) << c.bytes;
    }
}

TEST(HexInput, ReadsBackWhatWasWritten) {
    for (size_t n : {size_t(1), size_t(16), size_t(1288), size_t(16896)}) {
        std::vector<unsigned char> original = pattern(n), back(n, 0);
        EXPECT_EQ(readBlock(writeBlock(original), back), 0) << n;
        EXPECT_EQ(back, original) << n;
    }
}

TEST(HexInput, AnyWhiteSpaceSeparatesLines) {
    std::vector<unsigned char> back(3);
    EXPECT_EQ(readBlock("  00ff\r\n\t\n10", back), 0);
    EXPECT_EQ(back, (std::vector<unsigned char>{0x00, 0xff, 0x10}));
}

TEST(HexInput, UpperCaseDigitsDoNotReproduceTheBytes) {
    std::vector<unsigned char> back(2);
    EXPECT_EQ(readBlock("ABff\n", back), 0);
    EXPECT_NE(back[0], 0xab);
    EXPECT_EQ(back[0], static_cast<unsigned char>(('A' * 16) | 'B'));
    EXPECT_EQ(back[1], 0xff);
}

TEST(HexInput, EndOfFileReportsTheMissingBytesAndKeepsTheRest) {
    std::vector<unsigned char> back(20, 0xee);
    // Only 2 of the 20 bytes arrive, so 18 are reported missing and the unread bytes keep their
    // 0xee.
    EXPECT_EQ(readBlock("0102\n", back), 18);
    EXPECT_EQ(back[0], 0x01);
    EXPECT_EQ(back[1], 0x02);
    EXPECT_EQ(back[2], 0xee);
}

TEST(HexInput, CharactersBeyondALineAreIgnoredAndHalfBytesDropped) {
    std::vector<unsigned char> back(17, 0);
    std::string line = std::string(32, '1') + "99";  // 34 digits: the last pair is ignored
    EXPECT_EQ(readBlock(line + "\n2\n", back), 1);  // the lone digit makes no byte
    EXPECT_EQ(back[15], 0x11);
    // The first line fills bytes 0 to 15 from 32 digits and drops the extra pair. The lone 2
    // cannot make byte 16, so that byte stays 0 and is counted missing.
    EXPECT_EQ(back[16], 0x00);
}

TEST(HexInput, AnOverLongTokenIsReadInBoundedPieces) {
    std::vector<unsigned char> back(16, 0);
    // 5000 digits with no white space still fill just the 16 bytes from the leading digits.
    EXPECT_EQ(readBlock(std::string(5000, 'a') + "\n", back), 0);
    EXPECT_EQ(back[0], 0xaa);
}

}  // namespace
