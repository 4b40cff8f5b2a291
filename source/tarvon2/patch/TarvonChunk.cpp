/*
 * Turns a patch into one buffer of tagged records and reads such records back. read walks the
 * headers, takes each record's byte order from whether its tag is known as read or only when
 * flipped, and hands the data to a per-block reader. That reader fills a copy of the block, swaps
 * words and stores the copy back. Repairs of patterns, parameters, states and cords run only after
 * every record is read, so the records may come in any order.
 */
#include "tarvon2/patch/TarvonChunk.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "mycommon/files/ByteOrder.h"

static_assert(std::is_trivially_copyable<TarvonProgram>::value, "program block copies as bytes");
static_assert(std::is_trivially_copyable<TarvonState>::value, "state block copies as bytes");
static_assert(std::is_trivially_copyable<TarvonRouting>::value, "routing block copies as bytes");
static_assert(std::is_trivially_copyable<TarvonPatchInfo>::value, "patch-info block copies as bytes");

namespace {

int32_t readInt(const unsigned char* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Tag and length go in native order, then length bytes of the block; the result points past the
// record, so a 100-byte state block moves p on by 108.
unsigned char* writeRecord(unsigned char* p, int32_t tag, const void* block, int32_t length) {
    std::memcpy(p, &tag, 4);
    std::memcpy(p + 4, &length, 4);
    std::memcpy(p + 8, block, static_cast<size_t>(length));
    return p + 8 + length;
}

int32_t flipped(int32_t v) { return static_cast<int32_t>(flip_words(static_cast<uint32_t>(v))); }

// Copies up to the block's size from the record into block; returns the bytes copied.
int copyInto(void* block, int blockSize, const unsigned char* src, int32_t length) {
    // A longer record is cut to the block's size; a shorter one leaves the block's tail as it was,
    // so a 60-byte routing record fills 60 of the 1028 bytes.
    int n = length < blockSize ? length : blockSize;
    std::memcpy(block, src, static_cast<size_t>(n));
    return n;
}

void readPatterns(TarvonPatch& patch, const unsigned char* src, int32_t length) {
    // A length of 200 fills pattern 0 whole and the first 68 bytes of pattern 1.
    int whole = (length < TarvonPatch::kPatternBytes ? length : TarvonPatch::kPatternBytes);
    unsigned char one[TarvonPattern::kByteSize];
    for (int i = 0; i * TarvonPattern::kByteSize < whole; ++i) {
        TarvonPattern* pattern = patch.getPattern(i);
        int n = whole - i * TarvonPattern::kByteSize;
        if (n > TarvonPattern::kByteSize) n = TarvonPattern::kByteSize;
        pattern->getBytes(one);  // a short record leaves the rest of its last pattern as it was
        std::memcpy(one, src + i * TarvonPattern::kByteSize, static_cast<size_t>(n));
        pattern->setBytes(one);
    }
}

void readProgram(TarvonPatch& patch, const unsigned char* src, int32_t length, bool swap) {
    TarvonProgram program = *patch.getProgramPtr();
    int n = copyInto(&program, sizeof(program), src, length);
    // Only the floats after the 24-byte name are swapped: a full record gives (5760 - 24) / 4 =
    // 1434 values.
    if (swap && n > TarvonProgram::kNameSize) flip_floats(program.values, (n - TarvonProgram::kNameSize) / 4);
    *patch.getProgramPtr() = program;
}

void readRouting(TarvonPatch& patch, const unsigned char* src, int32_t length, bool swap) {
    TarvonRouting routing = *patch.getRouting();
    int n = copyInto(&routing, sizeof(routing), src, length);
    if (swap) flip_integers(reinterpret_cast<int32_t*>(&routing), n / 4);
    *patch.getRouting() = routing;
}

void readStates(TarvonPatch& patch, const unsigned char* src, int32_t length, bool swap) {
    TarvonState states = *patch.getStates();
    int n = copyInto(&states, sizeof(states), src, length);
    if (swap) flip_integers(states.state, n / 4);
    *patch.getStates() = states;
}

void readPatchInfo(TarvonPatch& patch, const unsigned char* src, int32_t length, bool swap) {
    TarvonPatchInfo info = *patch.getInfo();
    int n = copyInto(&info, sizeof(info), src, length);
    // The text, flag and name are bytes; the reserved int32 after the 1024-byte text is the only
    // word, and it is swapped only when the record covers all of it.
    if (swap && n >= TarvonPatchInfo::kTextSize + 4) flip_integers(&info.reserved, 1);
    info.terminate();
    *patch.getInfo() = info;
}

// A NaN in slot 9 becomes its factory 0.4222222 and 1.7 in slot 5 becomes 1.0; slots above 72 keep
// any finite value.
void repairParameters(TarvonPatch& patch) {
    const TarvonProgram factory;
    TarvonProgram* program = patch.getProgramPtr();
    program->name[TarvonProgram::kNameSize - 1] = 0;
    for (int i = 0; i < TarvonProgram::kNumSlots; ++i) {
        float v = program->values[i];
        if (!std::isfinite(v)) v = factory.values[i];
        if (i < TarvonProgram::kNumParameters) v = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
        program->values[i] = v;
    }
}

}  // namespace

int TarvonChunk::write(const TarvonPatch& patch) {
    unsigned char patterns[TarvonPatch::kPatternBytes];
    for (int i = 0; i < TarvonPatch::kNumPatterns; ++i)
        patch.getPattern(i)->getBytes(patterns + i * TarvonPattern::kByteSize);
    unsigned char* p = bytes;
    p = writeRecord(p, kPatterns, patterns, TarvonPatch::kPatternBytes);
    p = writeRecord(p, kProgram, patch.getProgramPtr(), sizeof(TarvonProgram));
    p = writeRecord(p, kStates, patch.getStates(), sizeof(TarvonState));
    p = writeRecord(p, kRouting, patch.getRouting(), sizeof(TarvonRouting));
    writeRecord(p, kPatchInfo, patch.getInfo(), sizeof(TarvonPatchInfo));
    // Five 8-byte headers plus 16896 + 5760 + 100 + 1028 + 1288 block bytes give kSize, 25112.
    return kSize;
}

TarvonChunk::ReadResult TarvonChunk::read(const void* data, int64_t size, TarvonPatch& patch,
                                          const SocketKinds& kinds, char* storedPath, int pathSize,
                                          bool* hasPath) {
    // Cleared first so that every early return leaves an empty path and false.
    if (storedPath && pathSize > 0) storedPath[0] = 0;
    if (hasPath) *hasPath = false;
    if (!data || size <= 0) return ReadResult::NoData;
    const unsigned char* base = static_cast<const unsigned char*>(data);

    int known = 0;
    bool pathRead = false;
    int64_t pos = 0;
    while (pos < size) {
        if (size - pos < kHeaderSize) return ReadResult::Truncated;
        int32_t tag = readInt(base + pos);
        int32_t length = readInt(base + pos + 4);
        bool swap = false;
        int32_t native = tag;
        if (tag >= kPatterns && tag <= kStates) {
            swap = false;
        } else if (flipped(tag) >= kPatterns && flipped(tag) <= kStates) {
            swap = true;
            native = flipped(tag);
            length = flipped(length);
        }
        // Worked in int64 so no length overflows: with 20 bytes of data a record at 0 holds at
        // most 12 bytes, and a length of 13 gives Truncated.
        if (length < 0 || length > size - pos - kHeaderSize) return ReadResult::Truncated;
        const unsigned char* src = base + pos + kHeaderSize;
        switch (native) {
            case kPatterns: readPatterns(patch, src, length); break;
            case kProgram: readProgram(patch, src, length, swap); break;
            case kRouting: readRouting(patch, src, length, swap); break;
            case kStates: readStates(patch, src, length, swap); break;
            case kPatchInfo:
                readPatchInfo(patch, src, length, swap);
                pathRead = true;
                break;
            default: --known; break;  // unknown tag: skipped by its length
        }
        // The default case's decrement cancels this one, so known counts only records with a known
        // tag.
        ++known;
        pos += kHeaderSize + int64_t(length);
    }
    if (known == 0) return ReadResult::NoPatch;

    for (int i = 0; i < TarvonPatch::kNumPatterns; ++i) patch.getPattern(i)->Check();
    repairParameters(patch);
    patch.getStates()->sanitize();
    patch.getRouting()->sanitize(kinds);
    if (hasPath) *hasPath = pathRead;
    if (pathRead && storedPath && pathSize > 0) {
        // Copies at most pathSize - 1 characters; the next line terminates the text when the name
        // fills them.
        std::strncpy(storedPath, patch.getInfo()->getName(), static_cast<size_t>(pathSize) - 1);
        storedPath[pathSize - 1] = 0;
    }
    return ReadResult::Ok;
}
