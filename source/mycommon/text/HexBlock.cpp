#include "mycommon/text/HexBlock.h"

namespace {

constexpr int kBytesPerLine = 16;

// Digits 0-9 and a-f stand for their value; any other character (upper-case
// letters included) enters with its own code, as the file format has always
// been read.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return static_cast<unsigned char>(c);
}

}  // namespace

int formatted_hex_output(FILE* file, const unsigned char* data, long count) {
    for (long i = 0; i < count; ++i) {
        std::fprintf(file, "%.2x", data[i]);
        if (i % kBytesPerLine == kBytesPerLine - 1 || i == count - 1) std::fputc('\n', file);
    }
    return 0;
}

int formatted_hex_input(FILE* file, unsigned char* data, long count) {
    char token[1024];
    long remaining = count;
    // The trailing blank consumes the white space after each token.
    while (remaining > 0 && std::fscanf(file, "%1023s ", token) == 1) {
        for (int i = 0; i < kBytesPerLine && remaining > 0; ++i) {
            char high = token[2 * i];
            if (high == 0) break;
            char low = token[2 * i + 1];
            if (low == 0) break;  // half a byte at the end of a short token is dropped
            *data++ = static_cast<unsigned char>((hexValue(high) * 16) | hexValue(low));
            --remaining;
        }
    }
    return static_cast<int>(remaining);
}
