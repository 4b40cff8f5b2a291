/*
 * Packs bytes into the signed-count packets the header describes and unpacks them again.
 * RLECompress looks at the bytes from its current position: two or more equal bytes become a run
 * packet. Anything else becomes a literal packet that runs until three equal bytes start.
 * RLEUncompress reads packets in order until n bytes are written or the data ends.
 */
#include "mycommon/pixels/RLE.h"

#include <algorithm>
#include <cstring>

namespace {

// This is the largest count either packet carries, so a count byte stays within 1..127 or -1..-127
// and is never -128.
constexpr std::size_t kMaxRun = 127;

bool threeEqualEndingAt(const unsigned char* src, std::size_t k) {
    return src[k] == src[k - 1] && src[k] == src[k - 2];
}

}  // namespace

std::size_t RLECompress(unsigned char* dst, const unsigned char* src, std::size_t n) {
    std::size_t out = 0, i = 0;
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < kMaxRun && src[i + run] == src[i]) ++run;
        if (run >= 2) {
            dst[out++] = static_cast<unsigned char>(run);
            dst[out++] = src[i];
            i += run;
            continue;
        }
        // A literal stretch stops where three equal bytes begin a run, and
        // gives back any equal bytes at its end that the run continues.
        std::size_t k = i + 1;
        while (k < n && k - i <= kMaxRun - 1 && !(k >= i + 2 && threeEqualEndingAt(src, k))) ++k;
        while (k < n && src[k] == src[k - 1]) --k;
        const std::size_t len = k - i;
        // For the bytes A B C C C, the literal stops at A B and emits FE A B. The run then emits
        // 03 C, which is five bytes in all.
        dst[out++] = static_cast<unsigned char>(-static_cast<int>(len));
        std::memcpy(dst + out, src + i, len);
        out += len;
        i = k;
    }
    return out;
}

std::size_t RLEUncompress(unsigned char* dst, const unsigned char* packed, std::size_t n, std::size_t packedSize) {
    std::size_t written = 0, pos = 0;
    while (written < n && pos < packedSize) {
        const int c = static_cast<signed char>(packed[pos++]);
        if (c == 0 || c == -128) break;
        if (c > 0) {
            if (pos >= packedSize) break;
            const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(c), n - written);
            std::memset(dst + written, packed[pos++], count);
            written += count;
        } else {
            const std::size_t len = static_cast<std::size_t>(-c);
            if (packedSize - pos < len) break;
            const std::size_t count = std::min(len, n - written);
            std::memcpy(dst + written, packed + pos, count);
            pos += len;
            written += count;
        }
    }
    return written;
}
