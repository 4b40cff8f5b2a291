/*
 * Checks the byte-order helpers and the base64 decoder. Each flip reverses the bytes of every item
 * in place, and the array forms return how many items they flipped. decode64 writes into a bounded
 * buffer, returns 0 or 1, and reports incomplete input on stderr.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mycommon/files/ByteOrder.h"

TEST(ByteOrder, FlipsReverseEachItem) {
    EXPECT_EQ(0x44332211u, flip_words(0x11223344u));
    EXPECT_EQ(0x2211, flip_short(0x1122));
    int32_t ints[2] = {0x01020304, 257};
    EXPECT_EQ(2, flip_integers(ints, 2));
    EXPECT_EQ(0x04030201, ints[0]);
    // 257 is 0x00000101, so reversing its four bytes gives 0x01010000.
    EXPECT_EQ(0x01010000, ints[1]);
    float f = 1.0f;
    // Two flips restore the original bytes, so the float compares equal to 1.0f again. The
    // single-flip result is checked through raw bits for the double below instead.
    flip_floats(&f, 1);
    flip_floats(&f, 1);
    EXPECT_EQ(1.0f, f);
    double d = 0.1;
    uint64_t before, after;
    // The double is compared through memcpy copies of its bits, so the swapped pattern is checked
    // as raw bytes and never read as a floating-point value.
    std::memcpy(&before, &d, 8);
    EXPECT_EQ(1, flip_doubles(&d, 1));
    std::memcpy(&after, &d, 8);
    EXPECT_EQ(__builtin_bswap64(before), after);
    uint16_t shorts[3] = {0x0102, 0x0304, 0x0506};
    EXPECT_EQ(3, flipShorts(shorts, 3));
    EXPECT_EQ(0x0605, shorts[2]);
    // A null array or a negative count flips nothing and returns 0.
    EXPECT_EQ(0, flip_integers(nullptr, 4));
    EXPECT_EQ(0, flip_integers(ints, -1));
    EXPECT_TRUE(check_endian());  // the targets are little-endian
}

TEST(ByteOrder, Decode64) {
    struct Case {
        const char* input;
        std::string bytes;
        int result;
        const char* message;
    } cases[] = {
        {"TWFu", "Man", 0, ""},
        {"TW Fu\n", "Man", 0, ""},
        {"TWE=", "Ma", 0, ""},
        {"TQ==", "M", 0, ""},
        {"T===", "", 1, "base64 encoding incomplete: at least 2 bits missing\n"},
        {"TWFuT", "Man", 1, "base64 encoding incomplete: at least 18 bits truncated\n"},
        {"", "", 0, ""},
    };
    for (const Case& c : cases) {
        unsigned char out[16] = {};
        testing::internal::CaptureStderr();
        // Stderr is captured around this single call, so the exact diagnostic, or its absence, is
        // checked together with the return code and the bytes.
        int r = decode64(out, sizeof out, c.input);
        EXPECT_EQ(c.message, testing::internal::GetCapturedStderr()) << c.input;
        EXPECT_EQ(c.result, r) << c.input;
        // Only the first bytes.size() bytes of out are compared; the zero-filled rest of the
        // buffer is not checked.
        EXPECT_EQ(c.bytes, std::string(reinterpret_cast<char*>(out), c.bytes.size())) << c.input;
    }
    unsigned char small[2] = {0, 0};
    EXPECT_EQ(1, decode64(small, sizeof small, "TWFu"));  // does not fit: refused, nothing past the end
    // The bytes that fit are still written before the call refuses the rest.
    EXPECT_EQ('M', small[0]);
    EXPECT_EQ('a', small[1]);
}
