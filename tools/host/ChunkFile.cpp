/*
 * Moves a plug-in's state chunk between the plug-in, memory and files, and edits int32 fields in
 * place. fetch copies the chunk out and give hands bytes back through the plug-in's dispatcher.
 * save and load move the bytes to and from disk. setRecordInt and getRecordInt walk the tagged
 * records of an in-memory chunk to one 4-byte field.
 */
#include "tools/host/ChunkFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "tools/host/PluginLoader.h"

namespace chunk_file {

std::vector<unsigned char> fetch(const PluginLoader& plugin) {
    void* data = nullptr;
    // The plug-in returns the chunk's size and puts a pointer to its bytes in data.
    VstIntPtr size = plugin.dispatch(effGetChunk, 0, 0, &data);
    if (size <= 0 || !data) return {};
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Copies the size bytes into a vector the caller owns.
    return std::vector<unsigned char>(bytes, bytes + size);
}

bool give(const PluginLoader& plugin, std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return false;
    return plugin.dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data()) != 0;
}

bool save(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The bytes are cleared only once the file has opened, so a failed open leaves them as they were.
bool load(const std::string& path, std::vector<unsigned char>& bytes, std::string& why) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    bytes.clear();
    unsigned char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    // A zero from fread alone does not tell end of file from a failure; ferror does.
    const bool failed = std::ferror(file) != 0;   // a folder opens, and then cannot be read
    if (failed) why = std::strerror(errno);
    std::fclose(file);
    return !failed;
}

namespace {

// Byte offset of int32 number `index` in the record with that tag; 0 when
// there is no such record, it is too short, or a length runs past the end.
size_t recordIntOffset(const std::vector<unsigned char>& bytes, int tag, int index) {
    // Zero can serve as "not found" because any field offset lies at least 8 bytes past its
    // record's start. The length check keeps pos ≤ size, so the subtraction cannot wrap.
    size_t pos = 0;
    while (bytes.size() - pos >= 8) {
        int32_t recordTag, length;
        std::memcpy(&recordTag, &bytes[pos], 4);
        std::memcpy(&length, &bytes[pos + 4], 4);
        if (length < 0 || static_cast<size_t>(length) > bytes.size() - pos - 8) return 0;
        if (recordTag == tag) {
            // For example, with a record at 0 of length 12, index 2 needs 2·4 + 4 = 12 ≤ 12 and
            // gives offset 16. Index 3 needs 16 bytes and returns 0.
            if (index < 0 || static_cast<size_t>(index) * 4 + 4 > static_cast<size_t>(length)) return 0;
            return pos + 8 + static_cast<size_t>(index) * 4;
        }
        pos += 8 + static_cast<size_t>(length);
    }
    return 0;
}

}  // namespace

bool setRecordInt(std::vector<unsigned char>& bytes, int tag, int index, int value) {
    const size_t at = recordIntOffset(bytes, tag, index);
    if (at == 0) return false;
    const int32_t v = value;
    std::memcpy(&bytes[at], &v, 4);
    return true;
}

bool getRecordInt(const std::vector<unsigned char>& bytes, int tag, int index, int& value) {
    const size_t at = recordIntOffset(bytes, tag, index);
    if (at == 0) return false;
    int32_t v;
    std::memcpy(&v, &bytes[at], 4);
    value = v;
    return true;
}

}  // namespace chunk_file
