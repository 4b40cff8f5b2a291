#pragma once
#include <cstdint>

#include "tarvon2/patch/TarvonPatch.h"

// The host chunk: the whole patch as five tagged records (int32 tag, int32
// length, data), 25112 bytes as written. The reader takes records in any
// order and in either byte order and skips unknown tags by their length.
class TarvonChunk {
public:
    enum Tag : int32_t {
        kPatterns = 257,
        kProgram = 258,
        kRouting = 259,
        kPatchInfo = 260,
        kStates = 261,
    };
    static constexpr int kHeaderSize = 8;
    static constexpr int kSize = 5 * kHeaderSize + TarvonPatch::kPatternBytes + int(sizeof(TarvonProgram)) +
                                 int(sizeof(TarvonState)) + int(sizeof(TarvonRouting)) +
                                 int(sizeof(TarvonPatchInfo));

    enum class ReadResult {
        Ok,          // at least one known record, every record inside the data
        NoData,      // null data or no byte at all
        Truncated,   // a record header or its data runs past the end, or a negative length
        NoPatch,     // well-formed records, but none this system knows
    };

    TarvonChunk() = default;
    TarvonChunk(const TarvonChunk&) = delete;
    TarvonChunk& operator=(const TarvonChunk&) = delete;

    // Fills the buffer from the patch in the record order patterns, program,
    // states, routing, patch info, in this processor's byte order; returns kSize.
    int write(const TarvonPatch& patch);
    const unsigned char* data() const { return bytes; }
    unsigned char* data() { return bytes; }

    // Reads a chunk into a freshly constructed patch. Only with Ok is the
    // patch complete; what no record fills keeps its default. The patch is
    // repaired where stored values would reach outside tables: pattern lengths
    // and prescales (TarvonPattern::Check), parameter values (non-finite ones
    // back to their factory value, all into 0..1), the current pattern and
    // filter mode states, and cords that do not join an output to a free input.
    // storedPath (pathSize bytes) receives the patch-info name when a
    // patch-info record was read, else an empty text; hasPath (when given)
    // tells which of the two it was.
    static ReadResult read(const void* data, int64_t size, TarvonPatch& patch, const SocketKinds& kinds,
                           char* storedPath, int pathSize, bool* hasPath = nullptr);

private:
    unsigned char bytes[kSize];
};

static_assert(TarvonChunk::kSize == 25112, "the host chunk is 25112 bytes");
