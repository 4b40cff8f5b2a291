/*
 * Walks the chunk tree of a song file and copies each bass-line record it meets, in file order,
 * into the caller's array. Each chunk starts with a 16-byte header holding its identifier in bytes
 * 0..3 and its big-endian size in bytes 8..11. A group chunk holds further chunks after 8 more
 * bytes, and those are walked recursively within the group's own bounds.
 */
#include "mycommon/song/import_rbs.h"

#include <cstdint>

namespace {

constexpr uint32_t kGroupId = 0x43415420u;   // "CAT "
constexpr uint32_t kRecordId = 0x33303320u;  // "303 "
constexpr int64_t kHeaderSize = 16;
constexpr int64_t kGroupExtra = 8;

uint32_t bigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

struct SongReader {
    FILE* file;
    int64_t fileLength;
    rbs303_t* records;
    int capacity;
    int count = 0;

    bool seek(int64_t pos) { return fseeko(file, off_t(pos), SEEK_SET) == 0; }

    // Reads the chunks between start and end; false ends the whole walk.
    bool readChunks(int64_t start, int64_t end, int depth) {
        int64_t pos = start;
        while (pos + kHeaderSize <= end) {
            unsigned char header[kHeaderSize];
            if (!seek(pos) || fread(header, 1, sizeof(header), file) != sizeof(header)) return false;
            const uint32_t id = bigEndian(header);
            const int64_t size = bigEndian(header + 8);
            // Data are padded to an even length: a 5-byte chunk at 0 ends its data at 21, but the
            // next header is at 22.
            const int64_t next = pos + kHeaderSize + size + (size & 1);
            const int64_t dataEnd = pos + kHeaderSize + size;
            // The end is that of the enclosing group, so a child cannot reach past its group's
            // data.
            if (dataEnd > end) return false;  // runs past its group or the file

            if (id == kGroupId) {
                if (depth >= kMaxGroupDepth) return false;
                // A group smaller than its 8 extra bytes is stepped over unread.
                if (size >= kGroupExtra && !readChunks(pos + kHeaderSize + kGroupExtra, dataEnd, depth + 1))
                    return false;
            } else if (id == kRecordId && size == int64_t(sizeof(rbs303_t))) {
                // A full array stops the walk; the records stored so far are still counted.
                if (count >= capacity) return false;
                rbs303_t record;
                // The read starts right after the header, where the header's fread left the
                // position.
                if (fread(&record, 1, sizeof(record), file) != sizeof(record)) return false;
                records[count++] = record;
            }
            pos = next;
        }
        return true;
    }
};

}  // namespace

long GetFileLengthRBS(FILE* file) {
    if (!file || fseek(file, 0, SEEK_END) != 0) return -1;
    long length = ftell(file);
    fseek(file, 0, SEEK_SET);
    return length;
}

int import_rbs(const char* path, rbs303_t* records, int capacity) {
    if (!path || !records || capacity <= 0) return 0;
    FILE* file = fopen(path, "rb");
    if (!file) return 0;
    SongReader reader{file, GetFileLengthRBS(file), records, capacity};
    // An empty file, or one whose length cannot be measured, yields 0 records.
    if (reader.fileLength > 0) reader.readChunks(0, reader.fileLength, 0);
    fclose(file);
    return reader.count;
}
