/*
 * Checks import_rbs, which reads a song file and fills a caller's array of rbs303_t records,
 * returning how many it filled. Each song is built in memory from chunks and groups by the support
 * helpers and written to a temporary folder. record() makes a record-sized buffer whose few set
 * bytes let a test tell records apart and see where fields land. The tests cover file order,
 * skipping other chunk kinds, leaving the array untouched when nothing is read, and a table of
 * malformed songs that must each end with a bounded count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "mycommon/song/import_rbs.h"
#include "support/RebirthSong.h"
#include "support/TempDir.h"

namespace {

using rebirthsong::Bytes;
using rebirthsong::cat;
using rebirthsong::chunk;
using rebirthsong::group;

// Zero-filled and exactly sizeof(rbs303_t) bytes, the size a 303 chunk must have to be taken. Byte
// 1 carries the marker, so records[0] and records[1] show file order. From offset 9 on, byte 10
// becomes pattern 0's length 16, byte 11 its step 0 note 36 and byte 12 that step's flag.
Bytes record(unsigned char marker) {
    Bytes r(sizeof(rbs303_t), 0);
    r[1] = marker;          // selected pattern
    r[2] = 100;             // first control value
    r[9 + 1] = 16;          // pattern 0 length
    r[9 + 2] = 36;          // pattern 0 step 0 note
    r[9 + 3] = rbs303_t::kAccent;
    return r;
}

// Each call overwrites the same song.rbs, so the table loop below reuses one path case after case.
std::string write(const testsupport::TempDir& dir, const Bytes& b) {
    std::string path = dir.file("song.rbs");
    rebirthsong::writeFile(path, b);
    return path;
}

}  // namespace

TEST(ImportRbs, RecordsComeInFileOrderAndOtherChunksAreSkipped) {
    testsupport::TempDir dir;
    // Three chunks but only two of kind 303, so 2 comes back; the DEVL chunk between them must be
    // stepped over without losing the reader's place.
    const Bytes song = group({chunk("303 ", record(3)), chunk("DEVL", Bytes(5, 7)), chunk("303 ", record(9))});
    rbs303_t records[2];
    ASSERT_EQ(2, import_rbs(write(dir, song).c_str(), records, 2));
    EXPECT_EQ(3, records[0].selectedPattern);
    EXPECT_EQ(9, records[1].selectedPattern);
    EXPECT_EQ(100, records[0].controls[0]);
    EXPECT_EQ(16, records[0].pattern[0].length);
    EXPECT_EQ(36, records[0].pattern[0].step[0][0]);
    EXPECT_EQ(rbs303_t::kAccent, records[0].pattern[0].step[0][1]);
}

TEST(ImportRbs, NothingFoundLeavesTheArrayUntouched) {
    testsupport::TempDir dir;
    rbs303_t records[2];
    // Filling with 0x5a lets the final loop show that none of the three calls wrote a byte: a song
    // with no 303 chunk, a missing file and a null path.
    std::memset(records, 0x5a, sizeof(records));
    EXPECT_EQ(0, import_rbs(write(dir, group({chunk("MIXR", Bytes(40, 1))})).c_str(), records, 2));
    EXPECT_EQ(0, import_rbs(dir.file("absent.rbs").c_str(), records, 2));
    EXPECT_EQ(0, import_rbs(nullptr, records, 2));
    for (size_t i = 0; i < sizeof(records); ++i) ASSERT_EQ(0x5a, reinterpret_cast<unsigned char*>(records)[i]);
}

TEST(ImportRbs, MalformedSongsNeverOverrunOrLoop) {
    testsupport::TempDir dir;
    const Bytes good = chunk("303 ", record(1));
    Bytes deep = chunk("303 ", record(2));
    // Wraps the record in 40 nested groups, which the table expects to yield 0.
    for (int i = 0; i < 40; ++i) deep = group({deep});
    // A CAT chunk whose size field claims 0xffffffff bytes while only 8 follow.
    Bytes selfSized = chunk("CAT ", Bytes(8, 0), 0xffffffffu);
    const struct {
        const char* what;
        Bytes song;
        int capacity;
        int want;
    } cases[] = {
        {"empty file", Bytes(), 2, 0},
        {"header cut short", Bytes(good.begin(), good.begin() + 10), 2, 0},
        {"record cut short", Bytes(good.begin(), good.begin() + 500), 2, 0},
        {"303 chunk of the wrong size", chunk("303 ", Bytes(200, 1)), 2, 0},
        {"more records than room", cat({good, good, good, good}), 2, 2},
        {"size field beyond the file", selfSized, 2, 0},
        {"group size smaller than its extra bytes", chunk("CAT ", Bytes(4, 0)), 2, 0},
        {"groups nested too deep", deep, 2, 0},
        {"record after a group", cat({group({good}), good}), 4, 2},
        {"trailing garbage", cat({good, Bytes(7, 0xff)}), 2, 1},
        {"zero capacity", good, 0, 0},
    };
    for (const auto& c : cases) {
        // One slot more than the capacity is allocated, and the count must still equal want; for
        // example, four good records with capacity 2 give 2.
        std::vector<rbs303_t> records(size_t(c.capacity) + 1);
        EXPECT_EQ(c.want, import_rbs(write(dir, c.song).c_str(), records.data(), c.capacity)) << c.what;
    }
}
