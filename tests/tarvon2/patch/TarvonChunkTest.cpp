/*
 * Tests the patch chunk: a run of records, each an int32 tag, an int32 length and that many bytes.
 * The helpers split a written chunk into records and join them again, and build the bytes a
 * processor of the other byte order writes, so tests can reorder, repeat, drop, lengthen or damage
 * records before TarvonChunk::read. The reader takes records in any order and in either byte
 * order, skips unknown tags by their length, keeps the later of a repeated record and repairs
 * out-of-range values. Anything not ending exactly at a record's end is refused as Truncated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "PatchFixtures.h"
#include "PatchTestTables.h"
#include "mycommon/files/ByteOrder.h"
#include "tarvon2/patch/TarvonChunk.h"

namespace {

const PatchTestTables kTables;
using Bytes = std::vector<unsigned char>;

struct Record {
    int32_t tag;
    Bytes data;
};

// memcpy reads a native-order int32 at any byte offset, aligned or not.
int32_t intAt(const Bytes& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Splits a written chunk into its records.
std::vector<Record> records(const Bytes& chunk) {
    std::vector<Record> out;
    for (size_t at = 0; at + 8 <= chunk.size();) {
        int32_t length = intAt(chunk, at + 4);
        out.push_back({intAt(chunk, at), Bytes(chunk.begin() + at + 8, chunk.begin() + at + 8 + length)});
        at += 8 + size_t(length);
    }
    return out;
}

void putInt(Bytes& b, int32_t v) {
    unsigned char x[4];
    std::memcpy(x, &v, 4);
    b.insert(b.end(), x, x + 4);
}

// The inverse of records(): join(records(c)) gives back c.
Bytes join(const std::vector<Record>& rs) {
    Bytes out;
    for (const Record& r : rs) {
        putInt(out, r.tag);
        putInt(out, int32_t(r.data.size()));
        out.insert(out.end(), r.data.begin(), r.data.end());
    }
    return out;
}

// Reverses the byte order of count int32 values starting at byte from.
void flipInts(Bytes& b, size_t from, size_t count) {
    flip_integers(reinterpret_cast<int32_t*>(b.data() + from), int(count));
}

// The chunk a processor of the other byte order writes: tags, lengths and
// every integer and float reversed; texts, flag and pattern bytes unchanged.
Bytes otherByteOrder(const Bytes& native) {
    Bytes out;
    for (Record r : records(native)) {
        switch (r.tag) {
            // The first 24 bytes of the record stay as they are; every 4 bytes after them are
            // reversed.
            case TarvonChunk::kProgram: flipInts(r.data, 24, (r.data.size() - 24) / 4); break;
            case TarvonChunk::kRouting:
            case TarvonChunk::kStates: flipInts(r.data, 0, r.data.size() / 4); break;
            // Only the 4 bytes at offset 1024 are reversed; the 1024 bytes before them stay.
            case TarvonChunk::kPatchInfo: flipInts(r.data, 1024, 1); break;
            default: break;
        }
        // Tag and length are reversed with flip_words.
        putInt(out, int32_t(flip_words(uint32_t(r.tag))));
        putInt(out, int32_t(flip_words(uint32_t(r.data.size()))));
        out.insert(out.end(), r.data.begin(), r.data.end());
    }
    return out;
}

// write() returns the chunk's size, which bounds the bytes copied from data().
Bytes written(const TarvonPatch& patch) {
    auto chunk = std::make_unique<TarvonChunk>();
    int size = chunk->write(patch);
    return Bytes(chunk->data(), chunk->data() + size);
}

// Program and info are compared as raw memory, so padding and text past the terminator count too.
void expectSamePatch(const TarvonPatch& a, const TarvonPatch& b) {
    EXPECT_EQ(0, std::memcmp(a.getProgramPtr(), b.getProgramPtr(), sizeof(TarvonProgram)));
    patchtest::expectSameStatesAndCords(a, b);
    patchtest::expectSamePatterns(a, b);
    EXPECT_EQ(0, std::memcmp(a.getInfo(), b.getInfo(), sizeof(TarvonPatchInfo)));
}

// Seed 99 plus a program name and a stored path, which the round trip must return.
std::unique_ptr<TarvonPatch> filledPatch() {
    auto patch = std::make_unique<TarvonPatch>();
    patchtest::fillPatch(*patch, 99);
    patch->getProgramPtr()->setName("Acid Bass");
    patch->getInfo()->setName("/home/u/Tarvon Patches/Acid.tarv");
    return patch;
}

}  // namespace

TEST(TarvonChunk, WriterLaysOutFiveRecordsAtTheirOffsets) {
    auto patch = filledPatch();
    Bytes chunk = written(*patch);
    // Each record is 8 header bytes plus its length: 16904 + 5768 + 108 + 1036 + 1296 = 25112, and
    // each offset is the sum of the records before it. The third record (tag 261) is the one later
    // tests take by index as the states record.
    ASSERT_EQ(25112u, chunk.size());
    const struct {
        size_t offset;
        int32_t tag, length;
    } rows[] = {{0, 257, 16896}, {16904, 258, 5760}, {22672, 261, 100}, {22780, 259, 1028}, {23816, 260, 1288}};
    for (const auto& r : rows) {
        EXPECT_EQ(r.tag, intAt(chunk, r.offset));
        EXPECT_EQ(r.length, intAt(chunk, r.offset + 4));
    }
}

TEST(TarvonChunk, RoundTripInBothByteOrdersAndAnyRecordOrder) {
    auto original = filledPatch();
    const Bytes native = written(*original);
    std::vector<Record> shuffled = records(native);
    std::mt19937 rng(5);
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    std::vector<Record> statesFirst = records(native);
    // Rotating by 2 puts the third record, the states, first.
    std::rotate(statesFirst.begin(), statesFirst.begin() + 2, statesFirst.end());

    const struct {
        const char* what;
        Bytes data;
    } cases[] = {
        {"native", native},
        {"other byte order", otherByteOrder(native)},
        {"states first", join(statesFirst)},
        {"shuffled", join(shuffled)},
        {"shuffled, other byte order", otherByteOrder(join(shuffled))},
    };
    for (const auto& c : cases) {
        auto loaded = std::make_unique<TarvonPatch>();
        char path[300];
        // The stored path from the info record is copied into path.
        ASSERT_EQ(TarvonChunk::ReadResult::Ok,
                  TarvonChunk::read(c.data.data(), int64_t(c.data.size()), *loaded, kTables, path, sizeof(path)))
            << c.what;
        SCOPED_TRACE(c.what);
        expectSamePatch(*original, *loaded);
        EXPECT_STREQ("Acid Bass", loaded->getProgramPtr()->getName());
        EXPECT_STREQ("/home/u/Tarvon Patches/Acid.tarv", path);
    }
}

TEST(TarvonChunk, StatesOnlyChunkKeepsEveryOtherDefault) {
    auto original = filledPatch();
    Bytes states;
    for (const Record& r : records(written(*original)))
        if (r.tag == TarvonChunk::kStates) states = join({r});
    auto loaded = std::make_unique<TarvonPatch>();
    char path[16] = "unchanged";
    ASSERT_EQ(TarvonChunk::ReadResult::Ok,
              TarvonChunk::read(states.data(), int64_t(states.size()), *loaded, kTables, path, sizeof(path)));
    const TarvonPatch defaults;
    for (int s = 0; s < 12; ++s) EXPECT_EQ(original->getState(s), loaded->getState(s));
    EXPECT_EQ(0, std::memcmp(defaults.getProgramPtr(), loaded->getProgramPtr(), sizeof(TarvonProgram)));
    EXPECT_EQ(0, loaded->getRouting()->getNumConnections());
    patchtest::expectSamePatterns(defaults, *loaded);
    // No patch-info record means path is set to "".
    EXPECT_STREQ("", path);  // no patch-info record, no path
}

TEST(TarvonChunk, UnknownRecordIsSkippedByItsLength) {
    auto original = filledPatch();
    std::vector<Record> rs = records(written(*original));
    // An unknown tag 300 with 16 bytes goes after the first record; the reader must step over it
    // by its length.
    rs.insert(rs.begin() + 1, Record{300, Bytes(16, 0xee)});
    Bytes data = join(rs);
    auto loaded = std::make_unique<TarvonPatch>();
    ASSERT_EQ(TarvonChunk::ReadResult::Ok,
              TarvonChunk::read(data.data(), int64_t(data.size()), *loaded, kTables, nullptr, 0));
    expectSamePatch(*original, *loaded);
}

TEST(TarvonChunk, RecordThatComesTwiceTakesTheLaterOne) {
    TarvonPatch a, b;
    a.setState(0, 1);
    b.setState(0, 0);
    b.setState(5, 2);
    // Index 2 is the states record; b sets state 0 to 0 so the later record has to overwrite a's
    // 1.
    Record first = records(written(a))[2], second = records(written(b))[2];
    ASSERT_EQ(TarvonChunk::kStates, first.tag);
    Bytes data = join({first, second});
    TarvonPatch loaded;
    ASSERT_EQ(TarvonChunk::ReadResult::Ok, TarvonChunk::read(data.data(), int64_t(data.size()), loaded, kTables, nullptr, 0));
    EXPECT_EQ(0, loaded.getState(0));
    EXPECT_EQ(2, loaded.getState(5));
}

TEST(TarvonChunk, MalformedChunksAreRefused) {
    auto original = filledPatch();
    const Bytes native = written(*original);
    // Copies the chunk and writes length into the header of the record that starts at
    // recordOffset.
    auto withLength = [&](size_t recordOffset, int32_t length) {
        Bytes b = native;
        std::memcpy(b.data() + recordOffset + 4, &length, 4);
        return b;
    };
    // Offsets 0, 22672 and 23816 are record starts from the layout test; 3 spare bytes are too few
    // for a header; a chunk of only unknown tags gives NoPatch and an empty one NoData.
    const struct {
        const char* what;
        Bytes data;
        TarvonChunk::ReadResult want;
    } cases[] = {
        {"empty", Bytes(), TarvonChunk::ReadResult::NoData},
        {"cut inside a header", Bytes(native.begin(), native.begin() + 5), TarvonChunk::ReadResult::Truncated},
        {"cut inside the data", Bytes(native.begin(), native.begin() + 20000), TarvonChunk::ReadResult::Truncated},
        {"trailing bytes after the last record", [&] { Bytes b = native; b.resize(b.size() + 3); return b; }(),
         TarvonChunk::ReadResult::Truncated},
        {"negative length", withLength(0, -8), TarvonChunk::ReadResult::Truncated},
        {"length past the end", withLength(23816, 1 << 30), TarvonChunk::ReadResult::Truncated},
        {"length of the largest int", withLength(22672, std::numeric_limits<int32_t>::max()),
         TarvonChunk::ReadResult::Truncated},
        {"only unknown records", join({Record{300, Bytes(16, 1)}, Record{0, Bytes()}}),
         TarvonChunk::ReadResult::NoPatch},
        {"random bytes", [] { Bytes b(4096); std::mt19937 r(3); for (auto& x : b) x = (unsigned char)r(); return b; }(),
         TarvonChunk::ReadResult::Truncated},
    };
    for (const auto& c : cases) {
        auto loaded = std::make_unique<TarvonPatch>();
        EXPECT_EQ(c.want, TarvonChunk::read(c.data.empty() ? nullptr : c.data.data(), int64_t(c.data.size()), *loaded,
                                            kTables, nullptr, 0))
            << c.what;
    }
}

TEST(TarvonChunk, HostileValuesAreRepaired) {
    TarvonPatch hostile;
    hostile.setState(TarvonState::CurrentPattern, 5000);
    hostile.setState(TarvonState::FilterMode, -3);
    hostile.setParameter(1, std::numeric_limits<float>::quiet_NaN());
    hostile.setParameter(2, 7.5f);
    hostile.setParameter(3, -std::numeric_limits<float>::infinity());
    TarvonRouting* r = hostile.getRouting();
    r->connection[0] = {4, 17};
    r->connection[1] = {17, 4};
    r->connection[2] = {4, 9999};
    // count 1000 is far past the three cords set.
    r->count = 1000;
    std::memset(hostile.getInfo()->text, 'x', sizeof(hostile.getInfo()->text));
    std::memset(hostile.getInfo()->name, 'y', sizeof(hostile.getInfo()->name));
    Bytes data = written(hostile);
    // A pattern with length 200 and prescale 9.
    data[8 + 3] = 200;
    data[8 + 132 + 1] = 9;
    data[8 + 132 + 3] = 0;

    auto loaded = std::make_unique<TarvonPatch>();
    char path[300];
    ASSERT_EQ(TarvonChunk::ReadResult::Ok,
              TarvonChunk::read(data.data(), int64_t(data.size()), *loaded, kTables, path, sizeof(path)));
    // 5000 comes back as 127 and -3 as 0.
    EXPECT_EQ(127, loaded->getState(TarvonState::CurrentPattern));
    EXPECT_EQ(0, loaded->getState(TarvonState::FilterMode));
    // NaN and minus infinity become factory values; 7.5 is clamped to 1.0.
    EXPECT_FLOAT_EQ(0.5f, loaded->getParameter(1));  // factory value
    EXPECT_FLOAT_EQ(1.0f, loaded->getParameter(2));
    EXPECT_FLOAT_EQ(0.2f, loaded->getParameter(3));  // non-finite: factory value
    // Only {4, 17} survives: {17, 4} has its ends swapped, 9999 is no socket, and the count of
    // 1000 is ignored.
    ASSERT_EQ(1, loaded->getRouting()->getNumConnections());
    EXPECT_TRUE(loaded->getRouting()->connection[0] == (connection_s{4, 17}));
    // Lengths 200 and 0 both come back as 16, prescale 9 as 0.
    EXPECT_EQ(16, loaded->getPattern(0)->getLength());
    EXPECT_EQ(0, loaded->getPattern(1)->getPrescale());
    EXPECT_EQ(16, loaded->getPattern(1)->getLength());
    // Text and name with no terminator are cut one byte short of their size and terminated.
    EXPECT_EQ(size_t(TarvonPatchInfo::kTextSize - 1), std::strlen(loaded->getInfo()->text));
    EXPECT_EQ(size_t(TarvonPatchInfo::kNameSize - 1), std::strlen(path));
}

TEST(TarvonChunk, RecordsLongerThanTheirBlockFillOnlyTheBlock) {
    TarvonPatch source;
    source.setState(3, 12);
    Record states = records(written(source))[2];
    // Bytes past the states block are read over and ignored.
    states.data.resize(4000, 0xab);  // a newer writer's longer block
    Bytes data = join({states});
    TarvonPatch loaded;
    ASSERT_EQ(TarvonChunk::ReadResult::Ok, TarvonChunk::read(data.data(), int64_t(data.size()), loaded, kTables, nullptr, 0));
    EXPECT_EQ(12, loaded.getState(3));
}
