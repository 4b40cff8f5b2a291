/*
 * Tests TarvonPattern's text file form, where each step is one line holding a note name, an octave
 * and three 0/1 digits for gate, slide and accent. The tests check exact saved text, round trips,
 * and how Load handles short, unknown, binary and oversized input. Load writes only steps up to
 * the new length, sets that length, and leaves the header bytes and later steps alone. A failed
 * Load or Save leaves the pattern unchanged.
 */
#include "tarvon2/pattern/TarvonPattern.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDir.h"

namespace {

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A pattern whose bytes differ everywhere from a fresh one, to see what a load overwrites.
TarvonPattern makeBusyPattern() {
    TarvonPattern p;
    // Every step gets note 77 with tie and 0x40, and the length and prescale differ from a fresh
    // pattern, so any byte Load writes shows up as a change.
    for (int i = 0; i < 64; ++i) p.StoreNote(i, step_t(77, step_t::kTie | 0x40));
    p.setLength(40);
    p.setPrescale(2);
    return p;
}

}  // namespace

TEST(PatternFile, SaveWritesOneLinePerStep) {
    testsupport::TempDir dir;
    TarvonPattern p;
    p.setLength(3);
    p.StoreNote(0, step_t(3, step_t::kUp | step_t::kGate | step_t::kAccent));
    p.StoreNote(1, step_t(12, 0));
    p.StoreNote(2, step_t(11, step_t::kDown | step_t::kSlide));
    ASSERT_TRUE(p.Save(dir.file("a.pat").c_str()));
    // Octave 3 is the base: note 3 with up writes "d#4", note 11 with down writes "b-2", and the
    // upper C (note 12) with no flag writes "c-4".
    EXPECT_EQ(readFile(dir.file("a.pat")), "d#4 1 0 1\nc-4 0 0 0\nb-2 0 1 0\n");
}

TEST(PatternFile, RoundTripKeepsEveryRepresentablePitchAndFlag) {
    testsupport::TempDir dir;
    TarvonPattern p;
    p.setLength(64);
    for (int i = 0; i < 64; ++i) {
        // Pitches -12..24 span every pitch a note plus an up or down flag can express.
        const int pitch = i % 37 - 12;  // -12..24
        step_t s(0, static_cast<unsigned char>((i & 1 ? step_t::kGate : 0) | (i & 2 ? step_t::kSlide : 0) |
                                               (i & 4 ? step_t::kAccent : 0)));
        s.setPitch(pitch);
        p.StoreNote(i, s);
    }
    ASSERT_TRUE(p.Save(dir.file("r.pat").c_str()));
    TarvonPattern q = makeBusyPattern();
    // Loading into a busy pattern shows that a 64-line file overwrites pitch and flags of all 64
    // steps.
    ASSERT_TRUE(q.Load(dir.file("r.pat").c_str()));
    EXPECT_EQ(q.getLength(), 64);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(q.getNotePitch(i), p.getNotePitch(i)) << i;
        EXPECT_EQ(q.getNoteFlags(i) & (step_t::kGate | step_t::kSlide | step_t::kAccent),
                  p.getNoteFlags(i) & (step_t::kGate | step_t::kSlide | step_t::kAccent));
    }
}

TEST(PatternFile, UpperCLoadsAsTheSamePitch) {
    testsupport::TempDir dir;
    struct Case { int flags; const char* line; int note; bool up; };
    // Note 12 without up saves as "c-4" and reloads as note 0 with up; with up it saves as "c-5"
    // and reloads as note 12 with up. Both keep the same pitch.
    const Case cases[] = {{0, "c-4 1 0 0\n", 0, true}, {step_t::kUp, "c-5 1 0 0\n", 12, true}};
    for (const auto& c : cases) {
        TarvonPattern p;
        p.setLength(1);
        p.StoreNote(0, step_t(12, static_cast<unsigned char>(c.flags | step_t::kGate)));
        ASSERT_TRUE(p.Save(dir.file("c.pat").c_str()));
        EXPECT_EQ(readFile(dir.file("c.pat")), c.line);
        TarvonPattern q;
        ASSERT_TRUE(q.Load(dir.file("c.pat").c_str()));
        EXPECT_EQ(q.FetchNote(0)->getNote(), c.note);
        EXPECT_EQ(q.FetchNote(0)->hasFlag(step_t::kUp), c.up);
        EXPECT_EQ(q.getNotePitch(0), p.getNotePitch(0));
    }
}

TEST(PatternFile, LoadKeepsHeaderAndStepsBeyondTheNewLength) {
    testsupport::TempDir dir;
    writeFile(dir.file("h.pat"), "e-3 1 0 0\nf-3 1 1 0\n");
    TarvonPattern p = makeBusyPattern();
    unsigned char before[TarvonPattern::kByteSize];
    p.getBytes(before);
    ASSERT_TRUE(p.Load(dir.file("h.pat").c_str()));
    unsigned char after[TarvonPattern::kByteSize];
    p.getBytes(after);
    EXPECT_EQ(p.getLength(), 2);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    // "e-3" gives pitch 4 because octave 3 adds no offset.
    EXPECT_EQ(p.getNotePitch(0), 4);
    EXPECT_EQ(p.getNoteFlags(1), step_t::kGate | step_t::kSlide);
    // Two header bytes precede length, and each step takes two bytes, so bytes from 4 + 2 * 2 = 8
    // onward belong to steps past the new length.
    for (int b = 4 + 2 * 2; b < TarvonPattern::kByteSize; ++b) EXPECT_EQ(after[b], before[b]) << b;
}

// Untrusted files: each gives a defined pattern or a clear failure, and
// never touches more than the 64 steps.
TEST(PatternFile, MalformedFiles) {
    struct Case {
        const char* name;
        std::string content;
        bool ok;
        int length;          // expected length after the load (-1: unchanged)
        int firstPitch;      // expected pitch of step 0 (when ok)
    };
    std::string seventy;
    for (int i = 0; i < 70; ++i) seventy += "g-3 1 0 0\n";
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131 + 7) & 0xFF);
    std::string hugeLine(100000, 'x');
    const Case cases[] = {
        {"empty", "", false, -1, 0},
        {"only a short line", "xy\n", false, -1, 0},
        {"seventy lines", seventy, true, 64, 7},
        {"unknown first name takes C", "zz3 1 0 0\nd-3 1 0 0\n", true, 2, 0},
        {"unknown name keeps previous note", "a-3 1 0 0\n??4 1 0 1\n", true, 2, 9},
        {"stops at a short line", "c#3 1 0 0\nxy\n", true, 1, 1},
        {"windows line ends", "d-3 1 0 0\r\ne-3 0 1 0\r\n", true, 2, 2},
        {"no separators", "g#3101\na-3000\n", true, 2, 8},
        {"nul bytes", std::string("c-3 1 0 0\n\0\0\0\0\0\0\0", 17), true, 2, 0},
        {"one long line", hugeLine, true, 64, 12},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        writeFile(dir.file("m.pat"), c.content);
        TarvonPattern p = makeBusyPattern();
        const int before = p.getLength();
        EXPECT_EQ(p.Load(dir.file("m.pat").c_str()), c.ok) << c.name;
        // A length of -1 in the table means a failed load must leave the length as it was.
        EXPECT_EQ(p.getLength(), c.length < 0 ? before : c.length) << c.name;
        if (c.ok) {
            EXPECT_EQ(p.getNotePitch(0), c.firstPitch) << c.name;
        }
    }
    // Binary noise loads at most 64 steps with the other bytes untouched.
    writeFile(dir.file("b.pat"), binary);
    TarvonPattern p = makeBusyPattern();
    EXPECT_TRUE(p.Load(dir.file("b.pat").c_str()));
    EXPECT_GE(p.getLength(), 1);
    EXPECT_LE(p.getLength(), 64);
    // Prescale still at 2 shows the header byte was not overwritten by the noise.
    EXPECT_EQ(p.getPrescale(), 2);
}

TEST(PatternFile, MissingOrUnwritableFilesFailAndLeaveThePatternAlone) {
    testsupport::TempDir dir;
    TarvonPattern p = makeBusyPattern();
    unsigned char before[TarvonPattern::kByteSize];
    p.getBytes(before);
    EXPECT_FALSE(p.Load(dir.file("missing.pat").c_str()));
    EXPECT_FALSE(p.Load(nullptr));
    EXPECT_FALSE(p.Save(dir.file("no/such/folder/x.pat").c_str()));
    EXPECT_FALSE(p.Save(nullptr));
    unsigned char after[TarvonPattern::kByteSize];
    p.getBytes(after);
    // Compares all 132 bytes, header and 64 steps, so a failed call may change nothing.
    EXPECT_TRUE(std::equal(before, before + 132, after));
}
