/*
 * Builds WAV and AIFF byte images in memory for the sample-reader tests. wav lays out a RIFF file
 * with a 16-byte fmt chunk and a data chunk, whose order and an odd-sized LIST chunk in front are
 * chosen by a WavSpec. aiff lays out a big-endian FORM file with a COMM chunk, whose sample rate
 * StoreFloat writes as a 10-byte float, and an SSND chunk. Samples are written as 16-bit values
 * whatever bit depth the header claims.
 */
#pragma once
// Builds small WAV and AIFF files in memory for the reader tests.
#include <cstdint>
#include <string>
#include <vector>

#include "mycommon/samples/ByteOrder.h"

namespace fixtures {

using Bytes = std::vector<unsigned char>;

// Appends exactly four characters, with no terminator, as a chunk identifier.
inline void put(Bytes& b, const char* four) { b.insert(b.end(), four, four + 4); }
// The le helpers write the low byte first as RIFF needs, the be helpers the high byte first as
// AIFF needs.
inline void le32(Bytes& b, std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i))); }
inline void le16(Bytes& b, std::uint16_t v) { b.push_back(static_cast<unsigned char>(v)); b.push_back(static_cast<unsigned char>(v >> 8)); }
inline void be32(Bytes& b, std::uint32_t v) { for (int i = 3; i >= 0; --i) b.push_back(static_cast<unsigned char>(v >> (8 * i))); }
inline void be16(Bytes& b, std::uint16_t v) { b.push_back(static_cast<unsigned char>(v >> 8)); b.push_back(static_cast<unsigned char>(v)); }

struct WavSpec {
    std::uint16_t format = 1, channels = 1, bits = 16;
    std::uint32_t rate = 44100;
    // A value of 0 or more is written as the block alignment, and used for the byte rate, in place
    // of channels * bits / 8.
    int blockAlignOverride = -1;
    // Puts the data chunk ahead of fmt.
    bool dataBeforeFormat = false;
    // Puts an odd-sized LIST chunk before the other two.
    bool withJunkChunk = false;
};

// frames are given per channel, interleaved by the builder (channel c gets -value for c > 0).
inline Bytes wav(const std::vector<std::int16_t>& frames, const WavSpec& s = {}) {
    Bytes fmt, data, junk, out;
    put(fmt, "fmt ");
    le32(fmt, 16);
    le16(fmt, s.format);
    le16(fmt, s.channels);
    le32(fmt, s.rate);
    const std::uint16_t align = s.blockAlignOverride >= 0 ? static_cast<std::uint16_t>(s.blockAlignOverride)
                                                          : static_cast<std::uint16_t>(s.channels * s.bits / 8);
    le32(fmt, s.rate * align);
    le16(fmt, align);
    le16(fmt, s.bits);
    put(data, "data");
    // Counts two bytes per sample, matching the 16-bit writes below even when bits says otherwise.
    le32(data, static_cast<std::uint32_t>(frames.size() * s.channels * 2));
    for (std::int16_t v : frames)
        for (int c = 0; c < s.channels; ++c) le16(data, static_cast<std::uint16_t>(c == 0 ? v : -v));
    if (s.withJunkChunk) {
        put(junk, "LIST");
        le32(junk, 3);
        junk.insert(junk.end(), {'a', 'b', 'c', 0});   // odd size plus pad byte
    }
    Bytes body;
    put(body, "WAVE");
    const Bytes& first = s.dataBeforeFormat ? data : fmt;
    const Bytes& second = s.dataBeforeFormat ? fmt : data;
    // The LIST chunk, empty unless asked for, comes right after the WAVE tag and before fmt and
    // data in either order.
    body.insert(body.end(), junk.begin(), junk.end());
    body.insert(body.end(), first.begin(), first.end());
    body.insert(body.end(), second.begin(), second.end());
    put(out, "RIFF");
    // The RIFF size counts everything after itself: the WAVE tag and all chunks.
    le32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes aiff(const std::vector<std::int16_t>& frames, std::uint16_t channels = 1, std::uint32_t rate = 48000,
                  std::uint16_t bits = 16, std::uint32_t ssndOffset = 0) {
    Bytes comm, ssnd, body, out;
    put(comm, "COMM");
    be32(comm, 18);
    be16(comm, channels);
    be32(comm, static_cast<std::uint32_t>(frames.size()));
    be16(comm, bits);
    unsigned char ext[10];
    // Channels 2, frame count 4, bits 2 and this 10-byte rate add up to the 18 written as the
    // chunk size.
    StoreFloat(rate, ext);
    comm.insert(comm.end(), ext, ext + 10);
    put(ssnd, "SSND");
    // Covers the offset and block-size words (8 bytes), the padding and two bytes per sample.
    be32(ssnd, static_cast<std::uint32_t>(8 + ssndOffset + frames.size() * channels * 2));
    be32(ssnd, ssndOffset);
    be32(ssnd, 0);
    // Fills the gap that the offset word tells a reader to skip before the first sample.
    for (std::uint32_t i = 0; i < ssndOffset; ++i) ssnd.push_back(0xEE);
    for (std::int16_t v : frames)
        for (int c = 0; c < channels; ++c) be16(ssnd, static_cast<std::uint16_t>(c == 0 ? v : 1234));
    put(body, "AIFF");
    body.insert(body.end(), comm.begin(), comm.end());
    body.insert(body.end(), ssnd.begin(), ssnd.end());
    put(out, "FORM");
    be32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace fixtures
