/*
 * Swaps byte order in single values and in arrays in place, tells whether the host is
 * little-endian, decodes base64 and prints bytes. The four array functions share one helper that
 * reverses the bytes of each fixed-size item. decode64 gathers 6-bit values into a 24-bit group
 * and writes three bytes for every four characters, then handles a short final group at "=" or at
 * the end of the input.
 */
#include "mycommon/files/ByteOrder.h"

#include <cstdio>
#include <cstring>

uint32_t flip_words(uint32_t v) {
    // Each byte moves to the mirrored place: for 0x11223344, 0x11 goes to the bottom, 0x22 and
    // 0x33 trade places and 0x44 goes to the top, giving 0x44332211.
    return (v >> 24) | ((v >> 8) & 0x0000ff00u) | ((v << 8) & 0x00ff0000u) | (v << 24);
}

uint16_t flip_short(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }

namespace {

// Reverses the bytes of count items of itemSize bytes each.
int flipItems(void* data, int count, std::size_t itemSize) {
    // A null pointer or a count of zero or less touches nothing and reports 0 items handled.
    if (!data || count <= 0) return 0;
    unsigned char* p = static_cast<unsigned char*>(data);
    for (int i = 0; i < count; ++i, p += itemSize) {
        // The indexes meet from both ends: for 4-byte items the pairs (0,3) and (1,2) are swapped,
        // and for 2-byte items only (0,1).
        for (std::size_t a = 0, b = itemSize - 1; a < b; ++a, --b) {
            unsigned char t = p[a];
            p[a] = p[b];
            p[b] = t;
        }
    }
    return count;
}

}  // namespace

int flip_integers(int32_t* data, int count) { return flipItems(data, count, 4); }
int flip_floats(float* data, int count) { return flipItems(data, count, 4); }
int flipShorts(uint16_t* data, int count) { return flipItems(data, count, 2); }
int flip_doubles(double* data, int count) { return flipItems(data, count, 8); }

bool check_endian() {
    const unsigned char bytes[4] = {0x11, 0x22, 0x33, 0x44};
    uint32_t v;
    std::memcpy(&v, bytes, 4);
    // memcpy keeps memory order, so the value reads 0x44332211 only when the first byte, 0x11, is
    // the lowest one.
    return v == 0x44332211u;
}

namespace {

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

int decode64(unsigned char* output, std::size_t outputSize, const char* input) {
    if (!input) return 0;
    std::size_t written = 0;
    bool overflow = false;
    auto put = [&](unsigned char byte) {
        // Bytes beyond outputSize, or any byte when output is null, are dropped and mark an
        // overflow, but decoding goes on so that an incomplete final group is still reported.
        if (output && written < outputSize) output[written++] = byte;
        else overflow = true;
    };
    uint32_t group = 0;
    int have = 0;
    const char* p = input;
    for (; *p && *p != '='; ++p) {
        int v = base64Value(*p);
        // Characters outside the alphabet, such as line breaks, are skipped without resetting the
        // group.
        if (v < 0) continue;
        // Example: the values 19, 22, 5 and 46 build the group 0x4D616E, which comes out as the
        // bytes 0x4D, 0x61 and 0x6E.
        group = (group << 6) | static_cast<uint32_t>(v);
        if (++have == 4) {
            put(static_cast<unsigned char>(group >> 16));
            put(static_cast<unsigned char>(group >> 8));
            put(static_cast<unsigned char>(group));
            group = 0;
            have = 0;
        }
    }
    if (*p == '=') {
        // A single character before "=" carries only 6 bits, which is less than one byte.
        if (have == 1) {
            std::fprintf(stderr, "base64 encoding incomplete: at least 2 bits missing\n");
            return 1;
        }
        if (have >= 2) {
            // This left-aligns the leftover bits as if the group were full: 2 characters give 12
            // bits, shifted by 12, which yields one byte; 3 characters give 18 bits, shifted by 6,
            // which yields two bytes.
            group <<= 6 * (4 - have);
            put(static_cast<unsigned char>(group >> 16));
            if (have == 3) put(static_cast<unsigned char>(group >> 8));
        }
    } else if (have > 0) {
        // Without "=", any partial group is an error: for example, 2 leftover characters report 12
        // bits truncated.
        std::fprintf(stderr, "base64 encoding incomplete: at least %d bits truncated\n", 24 - 6 * have);
        return 1;
    }
    return overflow ? 1 : 0;
}

void prn_bytes(const unsigned char* bytes, int count) {
    if (!bytes || count <= 0) return;
    // Each index column is 5 characters wide, the same as a "0x%.2x " cell, so every index sits
    // above its byte.
    for (int i = 0; i < count; ++i) std::printf("  %2d ", i);
    std::printf("\n");
    for (int i = 0; i < count; ++i) std::printf("0x%.2x ", bytes[i]);
    std::printf("\n");
}
