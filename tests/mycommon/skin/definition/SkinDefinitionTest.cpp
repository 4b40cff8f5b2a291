/*
 * Covers SkinDefinition, which parses the text skin format into skin_entry_t rows together with
 * skin-wide settings. SkinFiles writes main.skn, and any other files, into a temporary folder and
 * parses main.skn with a five-row token table. expectEntries compares every field of every row in
 * order, and also expects resourceId 0 and type -1 on each parsed row. The cases cover statement
 * syntax, settings, Reset, INCLUDE resolution and its limits, malformed lines, capacity,
 * unreadable files, binary junk, token lookup and copying rows in with setSkin.
 */
#include "mycommon/skin/definition/SkinDefinition.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FileText.h"
#include "TempDir.h"

namespace {

using testsupport::TempDir;
using testsupport::writeText;

// A few rows shaped like the editor's table.
const skin_token_t kTokens[] = {
    {"BACKGROUND", 0}, {"CUTOFFKNOB", 202}, {"RESONANCEKNOB", 203}, {"SOCKET1", 610}, {"MIDILED", 101},
};

// Parses `text` written as main.skn in a fresh folder (with `others` beside it).
class SkinFiles {
public:
    // Writes the text under the given name in the folder and returns the full path. The name may
    // contain a subfolder, as in parts/inner.skn.
    std::string write(const std::string& name, const std::string& text) {
        writeText(dir.path() / name, text);
        return dir.file(name);
    }
    int parse(SkinDefinition& skin, const std::string& text) {
        // The table is set on every parse, so each skin sees exactly these five rows.
        skin.set_token_tab(kTokens, sizeof kTokens / sizeof kTokens[0]);
        return skin.Parse(write("main.skn", text).c_str());
    }
    TempDir dir;
};

// Holds the expected values of one row, in the order the test cases list them.
struct Entry {
    int id;
    const char* name;
    const char* bitmap;
    int x, y, w, h;
    int p1, p2, p3;
};

// If the count differs, the ASSERT returns before any row is read, which avoids reading rows that
// do not exist.
void expectEntries(const SkinDefinition& skin, const std::vector<Entry>& want, const std::string& what) {
    ASSERT_EQ(skin.getSkinEntryCount(), static_cast<int>(want.size())) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        const skin_entry_t* e = skin.getSkinEntry(static_cast<int>(i));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->id, want[i].id) << what << " entry " << i;
        EXPECT_STREQ(e->name, want[i].name) << what << " entry " << i;
        EXPECT_STREQ(e->bitmap, want[i].bitmap) << what << " entry " << i;
        EXPECT_EQ(e->x, want[i].x) << what << " entry " << i;
        EXPECT_EQ(e->y, want[i].y) << what << " entry " << i;
        EXPECT_EQ(e->width, want[i].w) << what << " entry " << i;
        EXPECT_EQ(e->height, want[i].h) << what << " entry " << i;
        EXPECT_EQ(e->p1, want[i].p1) << what << " entry " << i;
        EXPECT_EQ(e->p2, want[i].p2) << what << " entry " << i;
        EXPECT_EQ(e->p3, want[i].p3) << what << " entry " << i;
        EXPECT_EQ(e->resourceId, 0);
        EXPECT_EQ(e->type, -1);
    }
}

// In the OFFSET case, the line before OFFSET keeps 1, 2, while the line after it gets 5 + 10 = 15
// and 5 + 20 = 25. A second OFFSET replaces the first rather than adding to it, giving 2, 3
// instead of 3, 4. At version 1, a leading user name is skipped and p1 to p3 are not read, so they
// stay 0.
TEST(SkinDefinition, ParsesStatementsAsTheFormatSays) {
    // The 1000-character word is longer than any keyword buffer. The 700-character texts are cut
    // to 255 characters.
    const std::string longWord(1000, 'w');
    const std::string longText(700, 't');
    const std::string cutText(255, 't');
    struct Case {
        const char* what;
        std::string text;
        std::vector<Entry> entries;
        const char* name;
    } cases[] = {
        {"comments and blank lines", "; a comment\n\n   \t\r\n;another ; with CUTOFFKNOB \"k.png\", 1, 1, 1, 1\n;", {},
         "Default"},
        {"offset applies to the lines after it",
         "CUTOFFKNOB \"a.png\", 1, 2, 3, 4\nOFFSET 10, 20\nRESONANCEKNOB \"k.png\", 5, 5, 30, 40\n",
         {{202, "", "a.png", 1, 2, 3, 4, 0, 0, 0}, {203, "", "k.png", 15, 25, 30, 40, 0, 0, 0}}, "Default"},
        {"keywords and names in any case", "offset 1,1\nOffSet 2 , 3\ncutoffKnob \"k.png\" ,0,0,8,9\nname \"Mine\"",
         {{202, "", "k.png", 2, 3, 8, 9, 0, 0, 0}}, "Mine"},
        {"a later line for the same element is kept but never found first",
         "CUTOFFKNOB \"one.png\", 1, 1, 10, 10\nCUTOFFKNOB \"two.png\", 2, 2, 20, 20\n",
         {{202, "", "one.png", 1, 1, 10, 10, 0, 0, 0}, {202, "", "two.png", 2, 2, 20, 20, 0, 0, 0}}, "Default"},
        {"a statement may run over several lines", "CUTOFFKNOB\n\"k.png\"\n,\n1,\n2\n,3,4", {{202, "", "k.png", 1, 2, 3, 4, 0, 0, 0}},
         "Default"},
        {"a comment after a complete statement", "CUTOFFKNOB \"k.png\", 1, 2, 3, 4 ; the knob\nMIDILED \"l.png\", 0,0,5,5",
         {{202, "", "k.png", 1, 2, 3, 4, 0, 0, 0}, {101, "", "l.png", 0, 0, 5, 5, 0, 0, 0}}, "Default"},
        {"a semicolon inside a quoted text is text", "CUTOFFKNOB \"a;b.png\", 1, 2, 3, 4",
         {{202, "", "a;b.png", 1, 2, 3, 4, 0, 0, 0}}, "Default"},
        {"named line at version 2",
         "VERSION 2\nMyKnob CUTOFFKNOB \"k.png\", 1, 2, 3, 4, 5, 6, 7\nRESONANCEKNOB \"r.png\", 0, 0, 9, 9",
         {{202, "MyKnob", "k.png", 1, 2, 3, 4, 5, 6, 7}, {203, "", "r.png", 0, 0, 9, 9, 0, 0, 0}}, "Default"},
        {"named line at version 1 is a plain line", "MyKnob CUTOFFKNOB \"k.png\", 1, 2, 3, 4, 5, 6, 7",
         {{202, "", "k.png", 1, 2, 3, 4, 0, 0, 0}}, "Default"},
        {"version 2: a user name before a word that is no element skips both",
         "VERSION 2\nMyKnob NOTHING\nMIDILED \"l.png\", 1, 1, 2, 2",
         {{101, "", "l.png", 1, 1, 2, 2, 0, 0, 0}}, "Default"},
        {"NAME and CROSSFADE end their statement at version 2",
         "VERSION 2\nNAME \"Two\"\nCROSSFADE 3\nCUTOFFKNOB \"k.png\", 1, 2, 3, 4",
         {{202, "", "k.png", 1, 2, 3, 4, 0, 0, 0}}, "Two"},
        {"an over-long word is one unknown word", longWord + " CUTOFFKNOB \"k.png\", 1, 2, 3, 4",
         {{202, "", "k.png", 1, 2, 3, 4, 0, 0, 0}}, "Default"},
        {"an over-long file name and skin name are cut to their fields",
         "NAME \"" + longText + "\"\nCUTOFFKNOB \"" + longText + "\", 1, 2, 3, 4",
         {{202, "", cutText.c_str(), 1, 2, 3, 4, 0, 0, 0}}, nullptr},
    };
    for (const Case& c : cases) {
        SkinFiles files;
        SkinDefinition skin;
        EXPECT_EQ(files.parse(skin, c.text), 1) << c.what;
        expectEntries(skin, c.entries, c.what);
        // A null expected name stands for the 255 't' characters, which cannot be written as a
        // literal.
        if (c.name) {
            EXPECT_STREQ(skin.getName(), c.name) << c.what;
        } else {
            EXPECT_EQ(std::string(skin.getName()), std::string(255, 't')) << c.what;
        }
    }
}

// Settings values are reduced to their low byte. TRANSPARENTCOLOR 256, 513, -1 gives 0, 1, 255,
// and the tint 300 gives 44.
TEST(SkinDefinition, SkinWideSettings) {
    SkinFiles files;
    SkinDefinition skin;
    ASSERT_EQ(files.parse(skin,
                          "TRANSPARENTCOLOR 256, 513, -1\nCABLETYPE 3\nCABLETINT 10, 20, 300\nBLENDMODE 2\n"
                          "LEDCOLOR 5, 0.5, 0.25, 1e0\nLEDCOLOR 256, 1, 1, 1\nLEDCOLOR -1, 1, 1, 1\n"
                          "LEDCOLOR 6, 1e999, 1, 1\nVERSION 7\n"),
              1);
    EXPECT_EQ(skin.getTransparentRgb().r, 0);
    EXPECT_EQ(skin.getTransparentRgb().g, 1);
    EXPECT_EQ(skin.getTransparentRgb().b, 255);
    EXPECT_EQ(skin.getCableType(), 3);
    EXPECT_EQ(skin.getCableTintRgb().r, 10);
    EXPECT_EQ(skin.getCableTintRgb().g, 20);
    EXPECT_EQ(skin.getCableTintRgb().b, 44);
    EXPECT_EQ(skin.getBlendMode(), 2);
    EXPECT_EQ(skin.getVersion(), 7);
    float r = -1, g = -1, b = -1;
    // 1e0 is read as a plain 1.0 for blue.
    skin.getColor(5, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.5f);
    EXPECT_FLOAT_EQ(g, 0.25f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    // Index 256 and -1 change nothing; a colour too large to be finite is refused.
    skin.getColor(255, &r, &g, &b);
    EXPECT_EQ(r + g + b, 0.0f);
    // The LEDCOLOR line with 1e999 is refused as a whole, so index 6 stays zero.
    skin.getColor(6, &r, &g, &b);
    EXPECT_EQ(r + g + b, 0.0f);
    r = 9;
    // An index out of range writes nothing, so the null g and b pointers are not used and r keeps
    // its 9.
    skin.getColor(256, &r, nullptr, nullptr);
    EXPECT_EQ(r, 9.0f);
}

TEST(SkinDefinition, ResetKeepsVersionColoursAndCableButNotNameOffsetOrBlend) {
    SkinFiles files;
    SkinDefinition skin;
    files.parse(skin, "NAME \"A\"\nOFFSET 5, 5\nBLENDMODE 4\nVERSION 2\nCABLETINT 1, 2, 3\nCUTOFFKNOB \"k.png\", 0,0,1,1");
    // Reset clears the rows, name, offset and blend mode but keeps the version and the cable tint,
    // as the checks below show.
    skin.Reset();
    EXPECT_EQ(skin.getSkinEntryCount(), 0);
    EXPECT_STREQ(skin.getName(), "Default");
    EXPECT_EQ(skin.getOffsetX(), 0);
    EXPECT_EQ(skin.getBlendMode(), 0);
    EXPECT_EQ(skin.getVersion(), 2);
    EXPECT_EQ(skin.getCableTintRgb().b, 3);
}

// The include path uses a backslash and is resolved from main.skn's folder. Including clears what
// came before, so the outer knob and the name Outer are gone. The inner OFFSET 100, 0 remains
// after the include returns, turning x = 1 into 101 for both later rows.
TEST(SkinDefinition, IncludeResetsAndIsTakenFromTheIncludingFilesFolder) {
    SkinFiles files;
    files.write("parts/inner.skn", "NAME \"Inner\"\nOFFSET 100, 0\nMIDILED \"led.png\", 1, 1, 4, 4\n");
    // The host's working folder must not matter.
    const std::string before = std::filesystem::current_path().string();
    // With the working folder at the root, a lookup made relative to the working folder would not
    // find parts/inner.skn.
    ASSERT_EQ(chdir("/"), 0);
    SkinDefinition skin;
    EXPECT_EQ(files.parse(skin, "NAME \"Outer\"\nCUTOFFKNOB \"k.png\", 1, 2, 3, 4\nINCLUDE \"parts\\inner.skn\"\n"
                                "RESONANCEKNOB \"r.png\", 1, 1, 2, 2\n"),
              1);
    // The parse above is checked with EXPECT, which does not return early, so the working folder
    // is always restored here.
    ASSERT_EQ(chdir(before.c_str()), 0);
    expectEntries(skin, {{101, "", "led.png", 101, 1, 4, 4, 0, 0, 0}, {203, "", "r.png", 101, 1, 2, 2, 0, 0, 0}},
                  "include");
    EXPECT_STREQ(skin.getName(), "Inner");
}

TEST(SkinDefinition, SelfIncludeAndIncludeStormsEnd) {
    SkinFiles files;
    {
        SkinDefinition skin;
        // The self-include must end. The knob may be added more than once, but the first copy is
        // at index 0.
        EXPECT_EQ(files.parse(skin, "INCLUDE \"main.skn\"\nCUTOFFKNOB \"k.png\", 1, 2, 3, 4\n"), 1);
        EXPECT_GE(skin.getSkinEntryCount(), 1);
        EXPECT_EQ(skin.findSkinIndex(202), 0);
    }
    {
        // Every level including itself ten times would be 10^8 parses without a budget.
        std::string text;
        for (int i = 0; i < 10; ++i) text += "INCLUDE \"main.skn\"\n";
        text += "CUTOFFKNOB \"k.png\", 1, 2, 3, 4\n";
        SkinDefinition skin;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(files.parse(skin, text), 1);
        // The ten-second bound fails only if the repeated includes are not cut short.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(skin.findSkinIndex(202), 0);
    }
    {
        // A chain deeper than the limit stops at the limit: the far end is never read.
        for (int i = 0; i < 12; ++i)
            files.write("c" + std::to_string(i) + ".skn",
                        "INCLUDE \"c" + std::to_string(i + 1) + ".skn\"\nMIDILED \"l" + std::to_string(i) + ".png\", 0,0,1,1\n");
        files.write("c12.skn", "CUTOFFKNOB \"far.png\", 0,0,1,1\n");
        SkinDefinition skin;
        EXPECT_EQ(files.parse(skin, "INCLUDE \"c0.skn\"\n"), 1);
        EXPECT_EQ(skin.findSkinIndex(202), -1);
        ASSERT_GE(skin.getSkinEntryCount(), 1);
        // Every file's INCLUDE runs before its MIDILED line, so rows are added from the deepest
        // file read outward. A first row of l7.png therefore means c7 was the deepest file read,
        // and c12's knob, id 202, is absent.
        EXPECT_STREQ(skin.getSkinEntry(0)->bitmap, "l7.png");
    }
}

// A rejected line is dropped while parsing goes on with the next line. An unterminated quote,
// however, swallows the MIDILED line too. The coordinate bound behaves as a signed 16-bit range:
// 32000 + 1000 = 33000 and 30000 + 5000 = 35000 are refused, while -32768 is kept.
TEST(SkinDefinition, MalformedElementLinesCountAsMissing) {
    struct Case {
        const char* what;
        const char* line;
        bool kept;
        bool nextLineRead;
    } cases[] = {
        {"a missing number", "CUTOFFKNOB \"k.png\", 1, 2, 3", false, true},
        {"a number that is no number", "CUTOFFKNOB \"k.png\", 1, 2, x, 4", false, true},
        {"a missing comma", "CUTOFFKNOB \"k.png\", 1, 2 3, 4", false, true},
        {"zero width", "CUTOFFKNOB \"k.png\", 1, 2, 0, 4", false, true},
        {"negative height", "CUTOFFKNOB \"k.png\", 1, 2, 3, -4", false, true},
        {"x beyond 16 bits", "CUTOFFKNOB \"k.png\", 40000, 2, 3, 4", false, true},
        {"width beyond 16 bits", "CUTOFFKNOB \"k.png\", 1, 2, 70000, 4", false, true},
        {"right edge beyond 16 bits", "CUTOFFKNOB \"k.png\", 32000, 2, 1000, 4", false, true},
        {"offset pushes y beyond 16 bits", "OFFSET 0, 30000\nCUTOFFKNOB \"k.png\", 1, 5000, 3, 4", false, true},
        {"a number beyond 32 bits", "CUTOFFKNOB \"k.png\", 99999999999, 2, 3, 4", false, true},
        {"negative coordinates that fit", "CUTOFFKNOB \"k.png\", -32768, -5, 3, 4", true, true},
        {"missing opening quote: the character is taken, no image", "CUTOFFKNOB x, 1, 2, 3, 4", true, true},
        {"unterminated quote runs to the end", "CUTOFFKNOB \"k.png, 1, 2, 3, 4", false, false},
    };
    for (const Case& c : cases) {
        SkinFiles files;
        SkinDefinition skin;
        files.parse(skin, std::string(c.line) + "\nMIDILED \"l.png\", 1, 1, 2, 2\n");
        EXPECT_EQ(skin.findSkinIndex(202) >= 0, c.kept) << c.what;
        EXPECT_EQ(skin.findSkinIndex(101) >= 0, c.nextLineRead) << c.what;
    }
    SkinFiles files;
    SkinDefinition skin;
    files.parse(skin, "CUTOFFKNOB x, 1, 2, 3, 4");
    ASSERT_EQ(skin.getSkinEntryCount(), 1);
    // Without an opening quote, the row is kept with an empty image name.
    EXPECT_STREQ(skin.getSkinEntry(0)->bitmap, "");
}

TEST(SkinDefinition, KeepsAtMostTheEntryCapacity) {
    std::string text;
    // Writes 50 more element lines than the capacity, each with its index as x.
    for (int i = 0; i < SkinDefinition::kMaxEntries + 50; ++i) text += "MIDILED \"l.png\", " + std::to_string(i) + ", 0, 1, 1\n";
    text += "NAME \"Still read\"\n";
    SkinFiles files;
    SkinDefinition skin;
    EXPECT_EQ(files.parse(skin, text), 1);
    // Only the first kMaxEntries rows are kept, the last one having x = kMaxEntries - 1. The NAME
    // statement after the overflow is still read.
    EXPECT_EQ(skin.getSkinEntryCount(), SkinDefinition::kMaxEntries);
    EXPECT_EQ(skin.getSkinEntry(SkinDefinition::kMaxEntries - 1)->x, SkinDefinition::kMaxEntries - 1);
    EXPECT_STREQ(skin.getName(), "Still read");
}

TEST(SkinDefinition, FilesThatCannotBeReadGiveZero) {
    SkinFiles files;
    SkinDefinition skin;
    files.parse(skin, "NAME \"Old\"\nCUTOFFKNOB \"k.png\", 1, 2, 3, 4");
    // A failed parse returns 0 and also clears what the earlier parse left, as the next two checks
    // show.
    EXPECT_EQ(skin.Parse(files.dir.file("missing.skn").c_str()), 0);
    EXPECT_EQ(skin.getSkinEntryCount(), 0);
    EXPECT_STREQ(skin.getName(), "Default");
    // A folder, an empty path and a null path each give 0.
    EXPECT_EQ(skin.Parse(files.dir.path().c_str()), 0);   // a folder
    EXPECT_EQ(skin.Parse(""), 0);
    EXPECT_EQ(skin.Parse(nullptr), 0);
    // A pipe nobody writes to is refused instead of waited on.
    const std::string fifo = files.dir.file("pipe.skn");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening the FIFO read-write gives it a writer, so a blocked open cannot explain a failure.
    // The parse must refuse the FIFO because it is not a regular file.
    const int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);   // keeps fopen from blocking
    EXPECT_EQ(skin.Parse(fifo.c_str()), 0);
    close(writer);
}

TEST(SkinDefinition, BinaryGarbageParsesWithoutHarm) {
    std::string junk;
    // Because 131 is odd, the pattern runs through all 256 byte values in every 256 steps,
    // including NULs, quotes and control characters.
    for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
    // The explicit length keeps the embedded NUL bytes, which a plain C-string constructor would
    // stop at.
    junk += std::string("\0\0CUTOFFKNOB \"k.png\", 1, 2, 3, 4", 33);
    SkinFiles files;
    SkinDefinition skin;
    EXPECT_EQ(files.parse(skin, junk), 1);
    // The junk may swallow the final statement, so the test requires only a successful parse with
    // at most one row.
    EXPECT_LE(skin.getSkinEntryCount(), 1);
}

TEST(SkinDefinition, TokenLookupIgnoresCaseAndKnowsOnlyTheTable) {
    SkinDefinition skin;
    // With no table set, every lookup fails.
    EXPECT_EQ(skin.token_lookup("CUTOFFKNOB"), -1);   // no table yet
    skin.set_token_tab(kTokens, 5);
    EXPECT_EQ(skin.token_lookup("cutoffknob"), 202);
    EXPECT_EQ(skin.token_lookup("Background"), 0);
    // Matching ignores case but must cover the whole word, so a longer word fails. An empty word
    // and a null pointer also fail.
    EXPECT_EQ(skin.token_lookup("CUTOFFKNOBS"), -1);
    EXPECT_EQ(skin.token_lookup(""), -1);
    EXPECT_EQ(skin.token_lookup(nullptr), -1);
    // Only the first two rows count, so SOCKET1, the fourth row, is not found.
    skin.set_token_tab(kTokens, 2);   // only the rows it is given
    EXPECT_EQ(skin.token_lookup("SOCKET1"), -1);
}

TEST(SkinDefinition, AccessorsOfAFreshAndAParsedSkin) {
    SkinDefinition skin;
    EXPECT_EQ(skin.getSkinEntryCount(), 0);
    EXPECT_STREQ(skin.getName(), "Default");
    // Given a null pointer, getName returns the skin's own buffer.
    EXPECT_EQ(skin.getName(nullptr), skin.getName());
    EXPECT_EQ(skin.getSkinEntry(0), nullptr);
    EXPECT_EQ(skin.findSkinIndex(202), -1);
    EXPECT_EQ(skin.getType(202), -1);

    SkinFiles files;
    files.parse(skin, "NAME \"Night\"\nCUTOFFKNOB \"k.png\", 1, 2, 3, 4");
    const char* own = skin.getName();
    char copy[256] = "x";
    // Given a buffer, getName copies the name into it and still returns the skin's own buffer.
    EXPECT_EQ(skin.getName(copy), own);
    EXPECT_STREQ(copy, "Night");
    EXPECT_EQ(skin.getSkinEntry(-1), nullptr);
    EXPECT_EQ(skin.getSkinEntry(1), nullptr);
    EXPECT_EQ(skin.getType(202), -1);
    files.parse(skin, "NAME \"Day\"");
    // The pointer returned earlier shows the name from the later parse, so it points to storage
    // inside the skin and not to a snapshot.
    EXPECT_STREQ(own, "Day");   // the skin's own buffer
}

TEST(SkinDefinition, SetSkinCopiesEntriesUpToTheCapacity) {
    std::vector<skin_entry_t> entries(SkinDefinition::kMaxEntries + 3);
    for (size_t i = 0; i < entries.size(); ++i) {
        // Filling every byte with 'z' leaves the text fields unterminated.
        std::memset(&entries[i], 'z', sizeof entries[i]);   // unterminated texts
        entries[i].id = static_cast<int>(i);
        entries[i].type = 4;
    }
    SkinDefinition skin;
    skin.setSkin(entries.data(), static_cast<int>(entries.size()), "Given");
    EXPECT_EQ(skin.getSkinEntryCount(), SkinDefinition::kMaxEntries);
    EXPECT_STREQ(skin.getName(), "Given");
    // The bitmap text is cut to 255 characters plus a terminator. The type 4 from the source row
    // is kept.
    EXPECT_EQ(std::strlen(skin.getSkinEntry(3)->bitmap), 255u);
    EXPECT_EQ(skin.getType(3), 4);
    // A null row pointer leaves the skin with no rows, whatever count is given.
    skin.setSkin(nullptr, 5, "None");
    EXPECT_EQ(skin.getSkinEntryCount(), 0);
}

}  // namespace
