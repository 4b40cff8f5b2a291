#pragma once
// ReBirth song files made in memory for tests: chunks (identifier, four
// bytes, big-endian size, four bytes, data padded to even length), groups
// ("CAT " chunks) and 303 records.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "mycommon/song/import_rbs.h"

namespace rebirthsong {

using Bytes = std::vector<unsigned char>;

inline void putBig(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
}

inline Bytes chunk(const char* id, const Bytes& data, uint32_t sizeField) {
    Bytes b(id, id + 4);
    putBig(b, 0);
    putBig(b, sizeField);
    putBig(b, 0);
    b.insert(b.end(), data.begin(), data.end());
    if (data.size() & 1) b.push_back(0);
    return b;
}
inline Bytes chunk(const char* id, const Bytes& data) { return chunk(id, data, uint32_t(data.size())); }

inline Bytes group(const std::vector<Bytes>& parts) {
    Bytes inner(8, 0);
    for (const Bytes& p : parts) inner.insert(inner.end(), p.begin(), p.end());
    return chunk("CAT ", inner);
}

inline Bytes cat(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// An empty 303 record (every byte 0) as a chunk's data.
inline Bytes emptyRecord() { return Bytes(sizeof(rbs303_t), 0); }

// Record byte offsets of pattern block j's length and of its step s.
inline size_t lengthAt(int j) { return 9 + 34 * static_cast<size_t>(j) + 1; }
inline size_t noteAt(int j, int s) { return 9 + 34 * static_cast<size_t>(j) + 2 + 2 * static_cast<size_t>(s); }

inline void writeFile(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

}  // namespace rebirthsong
