/*
 * Tests that TarvonPatch saves and loads its sectioned text patch file. The tests cover a full
 * round trip, the exact section layout of a saved file, and how Load treats partial, legacy,
 * oversized and malformed input. Each test writes files into a TempDir, loads them into a fresh
 * TarvonPatch, and compares parameters, states, cords, patterns and patch info with what it
 * expects. Every Save and Load receives the shared kTables. The final table test checks, for every
 * input that loads, that pattern lengths, prescales, parameters and info text stay inside their
 * ranges.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PatchFixtures.h"
#include "PatchTestTables.h"
#include "support/TempDir.h"
#include "tarvon2/patch/TarvonPatch.h"

namespace {

// One tables object shared by all tests, so the sockets written by Save and the cords checked by
// Load come from the same tables.
const PatchTestTables kTables;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Splits on '\n' with getline, so a trailing newline adds no empty entry; the 1275-line count in
// the layout test depends on this.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    std::string line;
    while (std::getline(s, line)) out.push_back(line);
    return out;
}

// Repeats one line count times, each ending in a newline; it gives the hex sections some body
// lines.
std::string hexLines(int count, const char* line) {
    std::string out;
    for (int i = 0; i < count; ++i) out += std::string(line) + "\n";
    return out;
}

// A patch file of the given version whose only content is a cord 4 -> 17
// and MG Amount at 0.3.
std::string mgAmountFile(const char* version) {
    std::string text = std::string("Version: ") + version + "\n[1 Connections]\n4, 17\n";
    std::string parameters = "[32 Parameters]\n";
    // Only entry 31 gets 0.3; the others are filler at 0.5, and the legacy test reads back
    // getParameter(31) alone.
    for (int i = 0; i < 32; ++i) parameters += "\"p\" = " + std::string(i == 31 ? "0.3" : "0.5") + "\n";
    return text + parameters;
}

}  // namespace

TEST(TarvonPatchFile, SaveThenLoadGivesBackThePatch) {
    testsupport::TempDir dir;
    TarvonPatch saved;
    patchtest::fillPatch(saved, 1234);
    // fillPatch with a seed gives a non-default patch that the loaded copy is compared against,
    // section by section.
    ASSERT_TRUE(saved.Save(kTables, dir.file("a.tarv").c_str()));

    TarvonPatch loaded;
    ASSERT_TRUE(loaded.Load(kTables, dir.file("a.tarv").c_str()));
    for (int i = 0; i < 73; ++i) EXPECT_NEAR(saved.getParameter(i), loaded.getParameter(i), 1.5e-8) << i;  // 8 decimals, then float
    patchtest::expectSameStatesAndCords(saved, loaded);
    patchtest::expectSamePatterns(saved, loaded);
    // memcmp over sizeof(TarvonPatchInfo) requires every byte of the info block to survive the
    // round trip, not only its text.
    EXPECT_EQ(0, std::memcmp(saved.getInfo(), loaded.getInfo(), sizeof(TarvonPatchInfo)));
    EXPECT_STREQ("Default", loaded.getProgramPtr()->getName());
}

TEST(TarvonPatchFile, SavedTextHasTheSectionsInOrder) {
    testsupport::TempDir dir;
    TarvonPatch patch;
    patchtest::fillPatch(patch, 7);
    ASSERT_TRUE(patch.Save(kTables, dir.file("a.tarv").c_str()));
    std::vector<std::string> l = lines(readFile(dir.file("a.tarv")));
    // 1275 = 1 version line + 74 parameter lines + 43 socket lines + 5 cord lines + 13 state lines
    // + 1057 pattern lines + 82 patch info lines, each count including its header.
    ASSERT_EQ(1275u, l.size());
    EXPECT_EQ("Version: 1.04", l[0]);
    EXPECT_EQ("[73 Parameters]", l[1]);
    EXPECT_EQ(0u, l[2].rfind("\"Master Tuning\" = 0.", 0));
    EXPECT_EQ("[42 Sockets]", l[75]);
    EXPECT_EQ("Socket 0: \"VCO-1 CV Input\"", l[76]);
    EXPECT_EQ("Socket 41: \"Channel Pressure\"", l[117]);
    EXPECT_EQ("[4 Connections]", l[118]);
    EXPECT_EQ("4, 17", l[119]);
    EXPECT_EQ("[12 States]", l[123]);
    EXPECT_EQ(0u, l[124].rfind("RunStop = ", 0));
    EXPECT_EQ("[128 Patterns]", l[136]);
    // 1056 lines of 32 hex characters make 16896 bytes, which is 128 patterns of 132 bytes each.
    for (size_t i = 137; i < 137 + 1056; ++i) ASSERT_EQ(32u, l[i].size()) << i;
    EXPECT_EQ("[1288 PatchInfo]", l[1193]);
    for (size_t i = 1194; i < 1194 + 80; ++i) ASSERT_EQ(32u, l[i].size()) << i;
    // 80 full lines plus one of 16 characters give 2576 hex characters, which is the 1288 bytes
    // named in the header.
    EXPECT_EQ(16u, l[1274].size());
    EXPECT_EQ(1275u, l.size());
}

TEST(TarvonPatchFile, VersionLineAloneLoadsDefaults) {
    testsupport::TempDir dir;
    writeFile(dir.file("v.tarv"), "Version: 1.04\n");
    TarvonPatch patch;
    ASSERT_TRUE(patch.Load(kTables, dir.file("v.tarv").c_str()));
    // With no sections after the version, these values equal the factory defaults that
    // TarvonPatchModelTest expects.
    EXPECT_FLOAT_EQ(0.75f, patch.getParameter(8));
    EXPECT_EQ(3, patch.getState(TarvonState::FilterMode));
}

TEST(TarvonPatchFile, ParameterValuesAreClamped) {
    testsupport::TempDir dir;
    // The values go above 1, below 0, and in range, and "c" has no spaces around '='; each is read
    // and clamped into 0..1.
    writeFile(dir.file("c.tarv"), "Version: 1.04\n[3 Parameters]\n\"a\" = 1.5\n\"b\" = -0.2\n\"c\"=0.25\n");
    TarvonPatch patch;
    ASSERT_TRUE(patch.Load(kTables, dir.file("c.tarv").c_str()));
    EXPECT_FLOAT_EQ(1.0f, patch.getParameter(0));
    EXPECT_FLOAT_EQ(0.0f, patch.getParameter(1));
    EXPECT_FLOAT_EQ(0.25f, patch.getParameter(2));
}

TEST(TarvonPatchFile, StatesMatchByNameInAnyOrderAndCase) {
    testsupport::TempDir dir;
    std::string text = "Version: 1.04\n[13 States]\n";
    for (int i = 11; i >= 0; --i) {
        std::string name = tarvon::kStateNames[i];
        for (char& c : name) c = char(std::tolower(c));
        text += name + " = " + std::to_string(i + 1) + "\n";
    }
    // The unknown state name is skipped without ending the reading, because the Parameters section
    // after it must still be read.
    text += "NoSuchState = 5\n[2 Parameters]\n\"x\" = 0.125\n\"y\" = 0.5\n";
    writeFile(dir.file("s.tarv"), text);
    TarvonPatch patch;
    ASSERT_TRUE(patch.Load(kTables, dir.file("s.tarv").c_str()));
    for (int i = 0; i < 12; ++i) {
        int want = i + 1;
        if (i == TarvonState::FilterMode) want = 8;  // 8 is out of no range: stays
        EXPECT_EQ(want, patch.getState(i)) << i;
    }
    EXPECT_FLOAT_EQ(0.125f, patch.getParameter(0));  // sections after it are read
}

TEST(TarvonPatchFile, LegacyVersionsRaiseMgAmountWhenItsInputIsPatched) {
    testsupport::TempDir dir;
    struct Case {
        const char* version;
        float want;
    } cases[] = {{"1.00", 1.0f}, {"1.02", 1.0f}, {"1.03", 0.3f}, {"1.04", 0.3f}, {"2.01", 0.3f}};
    for (const Case& c : cases) {
        writeFile(dir.file("l.tarv"), mgAmountFile(c.version));
        TarvonPatch patch;
        ASSERT_TRUE(patch.Load(kTables, dir.file("l.tarv").c_str())) << c.version;
        EXPECT_FLOAT_EQ(c.want, patch.getParameter(31)) << c.version;
        EXPECT_EQ(1, patch.getRouting()->getNumConnections());
    }
}

TEST(TarvonPatchFile, OlderTwoWordPatchInfoHeaderReadsLikeTheNewOne) {
    testsupport::TempDir dir;
    TarvonPatch saved;
    saved.getInfo()->setText("hello");
    // hasInfo is set so that hasPatchInfo on the loaded copy reports true only if the flag was
    // saved and read back.
    saved.getInfo()->hasInfo = 1;
    ASSERT_TRUE(saved.Save(kTables, dir.file("a.tarv").c_str()));
    std::string text = readFile(dir.file("a.tarv"));
    size_t at = text.find("[1288 PatchInfo]");
    ASSERT_NE(std::string::npos, at);
    // The 16 replaced characters are exactly "[1288 PatchInfo]", so only the header word changes
    // to the two-word form.
    text.replace(at, 16, "[1288 Patch Info]");
    writeFile(dir.file("b.tarv"), text);
    TarvonPatch loaded;
    ASSERT_TRUE(loaded.Load(kTables, dir.file("b.tarv").c_str()));
    EXPECT_STREQ("hello", loaded.getInfo()->text);
    EXPECT_TRUE(loaded.getInfo()->hasPatchInfo());
}

TEST(TarvonPatchFile, OversizedPatchInfoClearsItAndEndsTheReading) {
    testsupport::TempDir dir;
    writeFile(dir.file("p.tarv"),
              "Version: 1.04\n[2000 PatchInfo]\n" + hexLines(2, "41414141414141414141414141414141") +
                  "[1 Parameters]\n\"x\" = 0.125\n");
    TarvonPatch patch;
    ASSERT_TRUE(patch.Load(kTables, dir.file("p.tarv").c_str()));
    EXPECT_STREQ("", patch.getInfo()->text);
    EXPECT_FLOAT_EQ(0.5f, patch.getParameter(0));
}

TEST(TarvonPatchFile, UnknownSectionEndsTheReadingAndKeepsWhatCameBefore) {
    testsupport::TempDir dir;
    writeFile(dir.file("u.tarv"),
              "Version: 1.04\n[1 Parameters]\n\"a\" = 0.125\n[5 Mystery]\n1\n2\n3\n4\n5\n"
              "[2 Parameters]\n\"a\" = 0.9\n\"b\" = 0.9\n");
    TarvonPatch patch;
    ASSERT_TRUE(patch.Load(kTables, dir.file("u.tarv").c_str()));
    EXPECT_FLOAT_EQ(0.125f, patch.getParameter(0));
    EXPECT_FLOAT_EQ(0.5f, patch.getParameter(1));
}

TEST(TarvonPatchFile, SaveReportsAnUnwritablePath) {
    testsupport::TempDir dir;
    TarvonPatch patch;
    // A missing parent directory and a null path must both make Save return false.
    EXPECT_FALSE(patch.Save(kTables, (dir.path() / "missing" / "x.tarv").c_str()));
    EXPECT_FALSE(patch.Save(kTables, nullptr));
}

namespace {

// One malformed input, whether Load must succeed, and the cord count and CurrentPattern to expect
// when it does.
struct Malformed {
    const char* what;
    std::string text;
    bool loads;
    // checked on the loaded patch when it loads
    int cords;
    int currentPattern;
};

std::string longText(size_t n, char c) { return std::string(n, c); }

}  // namespace

TEST(TarvonPatchFile, MalformedFilesAreRefusedOrRepaired) {
    testsupport::TempDir dir;
    // 500 cords from socket 4 to targets 0..59, many of them repeats, so the kept count shows how
    // the routing trims and filters them.
    std::string manyCords = "Version: 1.04\n[500 Connections]\n";
    for (int i = 0; i < 500; ++i) manyCords += "4, " + std::to_string(i % 60) + "\n";
    // A file fails when it has neither a usable version line nor a known section, or when its
    // version line has no numbers; a known section with no version still loads.
    const Malformed cases[] = {
        {"empty file", "", false, 0, 0},
        {"binary garbage", std::string("\x00\x01\xff\x7f[\x80", 6), false, 0, 0},
        {"text of another kind", "hello world\nthis is no patch\n", false, 0, 0},
        {"unknown section only", "[3 Foo]\n1\n2\n3\n", false, 0, 0},
        {"header without count", "[ Parameters]\n\"a\" = 0.1\n", false, 0, 0},
        {"no version but a known section", "[1 States]\nCurrentPattern = 7\n", true, 0, 7},
        {"more cords than the routing holds", manyCords, true, 21, 0},
        {"cords out of the socket table",
         "Version: 1.04\n[4 Connections]\n99, 0\n4, -1\n17, 4\n2147483647, 99999999999999\n", true, 0, 0},
        {"count larger than the entries", "Version: 1.04\n[2000000000 Connections]\n4, 17\n", true, 1, 0},
        {"current pattern out of range", "Version: 1.04\n[1 States]\nCurrentPattern = 4000\n", true, 0, 127},
        {"negative current pattern", "Version: 1.04\n[1 States]\nCurrentPattern = -9\n", true, 0, 0},
        {"unterminated quoted name", "Version: 1.04\n[2 Parameters]\n\"abc = 0.5\n", true, 0, 0},
        {"very long quoted name", "Version: 1.04\n[1 Parameters]\n\"" + longText(5000, 'n') + "\" = 0.3\n", true,
         0, 0},
        {"very long word", "Version: 1.04\n[1 States]\n" + longText(5000, 'w') + " = 3\n", true, 0, 0},
        {"very long header word", "Version: 1.04\n[1 " + longText(5000, 'P') + "]\n", true, 0, 0},
        {"very long hex token", "Version: 1.04\n[1 Patterns]\n" + longText(100000, 'f') + "\n", true, 0, 0},
        {"pattern count far too large", "Version: 1.04\n[99999999 Patterns]\n" + hexLines(3, "00") , true, 0, 0},
        {"pattern count past every integer",
         "Version: 1.04\n[99999999999999999999999999 Patterns]\n" + hexLines(3, "00"), true, 0, 0},
        {"negative counts", "Version: 1.04\n[-5 Parameters]\n[-1 Patterns]\n[-7 PatchInfo]\n", true, 0, 0},
        {"huge count digits", "Version: 1.04\n[99999999999999999999999999 Sockets]\n", true, 0, 0},
        {"version without numbers", "Version: abc\n", false, 0, 0},
        {"non-finite parameter", "Version: 1.04\n[2 Parameters]\n\"a\" = nan\n\"b\" = 1e999\n", true, 0, 0},
    };
    // Each case overwrites the same file and loads into a fresh patch, so no state carries over
    // between cases.
    for (const Malformed& c : cases) {
        writeFile(dir.file("m.tarv"), c.text);
        TarvonPatch patch;
        bool loaded = patch.Load(kTables, dir.file("m.tarv").c_str());
        EXPECT_EQ(c.loads, loaded) << c.what;
        if (!loaded) continue;
        EXPECT_EQ(c.cords, patch.getRouting()->getNumConnections()) << c.what;
        EXPECT_EQ(c.currentPattern, patch.getState(TarvonState::CurrentPattern)) << c.what;
        // These range checks run on every successful load whatever its input: pattern length
        // 1..64, prescale at most 3, parameters in 0..1, and info text shorter than kTextSize.
        for (int p = 0; p < TarvonPatch::kNumPatterns; ++p) {
            ASSERT_GE(patch.getPattern(p)->getLength(), 1) << c.what;
            ASSERT_LE(patch.getPattern(p)->getLength(), 64) << c.what;
            ASSERT_LE(patch.getPattern(p)->getPrescale(), 3) << c.what;
        }
        for (int i = 0; i < 73; ++i) {
            ASSERT_GE(patch.getParameter(i), 0.f) << c.what;
            ASSERT_LE(patch.getParameter(i), 1.f) << c.what;
        }
        EXPECT_LT(std::strlen(patch.getInfo()->text), size_t(TarvonPatchInfo::kTextSize)) << c.what;
    }
    TarvonPatch patch;
    // A missing file and a null path must both fail rather than yield a default patch.
    EXPECT_FALSE(patch.Load(kTables, dir.file("does-not-exist.tarv").c_str()));
    EXPECT_FALSE(patch.Load(kTables, nullptr));
}
