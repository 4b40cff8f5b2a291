/*
 * Tests small C-string and FILE helpers: path separator handling, quoted-string and line readers,
 * extension stripping, time formatting, file length, file-name parsing and bounded copying.
 * TextFile writes the given text into a temporary file and rewinds it, so each reader starts at
 * the first character, and the file closes when the helper goes out of scope.
 */
#include "mycommon/text/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "support/TempDir.h"

namespace {

// A file holding the text, rewound, for the readers.
struct TextFile {
    explicit TextFile(const std::string& text) : file(std::tmpfile()) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::rewind(file);
    }
    ~TextFile() { std::fclose(file); }
    FILE* file;
};

TEST(CheckPath, TurnsBackslashesIntoSlashesAndReturnsTheLength) {
    char path[] = "a\\b\\c.dat";
    // Returns the string length, 9 here, after turning each backslash into a slash in place.
    EXPECT_EQ(check_path(path), 9);
    EXPECT_STREQ(path, "a/b/c.dat");
}

TEST(ReadQuotedString, ReadsTheTextBetweenQuotes) {
    TextFile in("\"abc\" rest");
    char text[16];
    EXPECT_EQ(read_quoted_string(in.file, text), 3);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(std::fgetc(in.file), ' ');  // the closing quote was consumed
}

TEST(ReadQuotedString, EndOfFileInsideTheQuotesKeepsWhatWasRead) {
    TextFile in("\"ab");
    char text[16];
    EXPECT_EQ(read_quoted_string(in.file, text), 2);
    EXPECT_STREQ(text, "ab");
}

TEST(ReadQuotedString, WithoutAnOpeningQuoteLeavesTheTextAndConsumesOneCharacter) {
    TextFile in("xyz");
    char text[8] = "keep";
    EXPECT_EQ(read_quoted_string(in.file, text), 0);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(std::fgetc(in.file), 'y');
}

TEST(ReadQuotedString, AnOverLongStringIsCutToTheBufferAndFullyConsumed) {
    TextFile in("\"0123456789\"!");
    char text[5];
    // Returns the full quoted length 10 even though the 5-byte buffer keeps only four characters
    // and the terminator; reading still goes past the closing quote.
    EXPECT_EQ(read_quoted_string(in.file, text), 10);
    EXPECT_STREQ(text, "0123");
    EXPECT_EQ(std::fgetc(in.file), '!');
}

TEST(StripExtension, CutsAtTheFirstOccurrence) {
    char dst[32];
    char* cut = strip_extension(dst, "bass.tarv.tarv", ".tarv");
    EXPECT_STREQ(dst, "bass");
    // The cut is at the first ".tarv", index 4, so both copies of the extension go. When the
    // extension is absent, dst holds the whole name and nullptr comes back.
    EXPECT_EQ(cut, dst + 4);
    EXPECT_EQ(strip_extension(dst, "bass.pat", ".tarv"), nullptr);
    EXPECT_STREQ(dst, "bass.pat");
}

TEST(StripExtension, ALongerSourceIsCutToTheDestination) {
    char dst[6];
    // Only 5 characters and the terminator fit, and the extension lies beyond that cut, so nullptr
    // is returned.
    EXPECT_EQ(strip_extension(dst, "abcdefgh.tarv", ".tarv"), nullptr);
    EXPECT_STREQ(dst, "abcde");
}

TEST(PathSeparators, LastSlashAndNthFromTheEnd) {
    char path[] = "a/b/c";
    EXPECT_EQ(get_path_seperator(path), path + 3);
    char none[] = "abc";
    EXPECT_EQ(get_path_seperator(none), nullptr);

    EXPECT_EQ(find_path_seperator(path, 1), path + 3);
    EXPECT_EQ(find_path_seperator(path, 2), path + 1);
    // Asking for the 5th separator from the end when only two exist gives the first one, and 0
    // gives nullptr; the mixed case shows a backslash counts as a separator too.
    EXPECT_EQ(find_path_seperator(path, 5), path + 1);
    EXPECT_EQ(find_path_seperator(path, 0), nullptr);
    EXPECT_EQ(find_path_seperator(none, 1), nullptr);
    char mixed[] = "a\\b/c";
    EXPECT_EQ(find_path_seperator(mixed, 2), mixed + 1);
}

TEST(ReplaceChars, ReplacesEveryOccurrence) {
    char text[] = "Filter Cutoff Value";
    replaceChars(text, ' ', '_');
    EXPECT_STREQ(text, "Filter_Cutoff_Value");
}

TEST(TimeUnits, MillisecondsBelowOneSecondSecondsAbove) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{0.5f, "500.0 ms"}, {1.0f, "  1.0 s"}, {0.00012f, "  0.1 ms"}, {54.6f, " 54.6 s"}};
    for (const Case& c : cases) {
        char text[32];
        timeunits(c.seconds, text);
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
}

TEST(GetFileLength, GivesTheLengthAndRewinds) {
    TextFile in("twelve bytes");
    std::fgetc(in.file);
    // Gives all 12 bytes though one was already read, and leaves the file at its start, so 't' is
    // read again.
    EXPECT_EQ(GetFileLength(in.file), 12);
    EXPECT_EQ(std::fgetc(in.file), 't');
}

TEST(MyGets, ReadsOneLineWithoutTerminatorAndReportsTheEnd) {
    TextFile in("ab\ncd");
    char text[81];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(mygets(in.file, text), text);
    EXPECT_EQ(std::string(text, 3), "abx");
    EXPECT_EQ(mygets(in.file, text), nullptr);  // the end of the file comes before a line end
}

TEST(MyGets, StopsAfterEightyCharacters) {
    TextFile in(std::string(100, 'q'));
    char text[81] = {};
    EXPECT_EQ(mygets(in.file, text), text);
    // Eighty characters are taken from the longer line, leaving the 81st byte for the terminator.
    EXPECT_EQ(std::strlen(text), 80u);
}

TEST(ReadFilenameInfo, StepsAndTripletFromTheName) {
    struct Case {
        const char* name;
        int steps;
        int triplet;
    } cases[] = {
        {"bass 16step.pat", 16, 0}, {"step128 triplet", 64, 1}, {"32 steps", 2, 0},
        {"0step", 1, 0},            {"plain.pat", -7, 0},       {"step", -7, 0},
        {"acid triplet", -7, 1},
    };
    for (const Case& c : cases) {
        // steps starts at -7, so the cases that expect -7 show names that leave it unchanged; both
        // names containing "triplet" set triplet to 1.
        int steps = -7, triplet = 0;
        readFilenameInfo(c.name, &steps, &triplet);
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_EQ(triplet, c.triplet) << c.name;
    }
}

TEST(CopyText, BoundsTheCopyAndReportsWhetherItFitted) {
    char small[4];
    // With an array destination the size comes from the array: "abcdef" into 4 bytes keeps "abc"
    // and returns false, and an exact fit returns true.
    EXPECT_FALSE(copy_text(small, "abcdef"));
    EXPECT_STREQ(small, "abc");
    EXPECT_TRUE(copy_text(small, "abc"));
    EXPECT_STREQ(small, "abc");
    // reads no more of the source than the destination could hold
    const char unterminated[4] = {'w', 'x', 'y', 'z'};
    char out[3];
    // The explicit size 3 bounds the read of the unterminated source, giving "wx" and a
    // terminator.
    EXPECT_FALSE(copy_text(out, sizeof out, unterminated));
    EXPECT_STREQ(out, "wx");
}

}  // namespace
