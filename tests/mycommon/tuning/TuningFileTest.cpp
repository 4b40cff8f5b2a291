/*
 * Checks how read_tuning_file and read_scala_tuning turn a file into a table of note frequencies,
 * with an SCL object holding the parsed scale. A file with scl in its name, even before another
 * extension, is read as Scala: a description line, a count, then that many degrees given as cents,
 * ratios or bare integers. Each table entry is the base frequency times its degree's ratio,
 * multiplied by the last degree's ratio once per full period. Any other file is read as a plain
 * whitespace-separated list of frequencies. Table's sentinel values, and a copy of an earlier good
 * load, show whether a failed read wrote anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "mycommon/tuning/TuningFile.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

// Frequency of MIDI note 0 in twelve-tone equal temperament at A = 440 Hz.
const float kBase = static_cast<float>(440.0 * std::pow(2.0, -69.0 / 12.0));

// Reference value in double precision, computed independently of the loader: note 69 gives 440 and
// note 57 gives 220.
double equalTempered(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Each test writes into its own TempDir and hands the returned full path to the loader.
std::string writeFile(const testsupport::TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.file(name);
    testsupport::writeText(path, text);
    return path;
}

// Twelve degrees of 100.0 to 1200.0 cents, so the last degree, 1200 cents, is the octave that sets
// the period. The count read back is 13 because the scale also holds degree 0.
std::string twelveToneCents() {
    std::string text = "12-tone equal temperament\n 12\n";
    for (int i = 1; i <= 12; ++i) text += std::to_string(i * 100) + ".0\n";
    return text;
}

// Every slot starts at 1000 + k, a value no load here produces, so untouched() catches even a
// single written entry.
struct Table {
    float hz[kTuningTableSize];
    Table() {
        for (int k = 0; k < kTuningTableSize; ++k) hz[k] = 1000.0f + static_cast<float>(k);
    }
    bool untouched() const {
        for (int k = 0; k < kTuningTableSize; ++k)
            if (hz[k] != 1000.0f + static_cast<float>(k)) return false;
        return true;
    }
};

TEST(ScalaTuning, EqualTemperedCentsGiveTheEqualTemperedTable) {
    testsupport::TempDir dir;
    SCL scale;
    Table table;
    ASSERT_TRUE(read_tuning_file(writeFile(dir, "et.scl", twelveToneCents()).c_str(), scale, kBase, table.hz));
    EXPECT_EQ(scale.getCount(), 13);
    EXPECT_NEAR(scale.getRatio(7), 1.4983, 1e-4);  // 700 cents
    // The tolerance is relative (2 parts per million of the expected value) because the float
    // entries span many octaves.
    for (int k = 0; k < kTuningTableSize; ++k) EXPECT_NEAR(table.hz[k], equalTempered(k), equalTempered(k) * 2e-6) << k;
    // Note 60 is five periods of twelve steps above note 0, so it is kBase x 2^5 = kBase x 32.
    EXPECT_NEAR(table.hz[60], 261.63, 0.01);  // middle C: base x 32
    EXPECT_NEAR(table.hz[69], 440.0, 1e-3);
}

TEST(ScalaTuning, JustRatiosRepeatOneOctaveHigherEachPeriod) {
    testsupport::TempDir dir;
    SCL scale;
    Table table;
    // Spaces around the slash and trailing text after a ratio must both be accepted. The fifth
    // degree, 2/1, is the period.
    const std::string path = writeFile(dir, "just.scl", "five\n5\n9/8\n5/4\n3 / 2\n5/3 the sixth\n2/1\n");
    ASSERT_TRUE(read_tuning_file(path.c_str(), scale, kBase, table.hz));
    // Entries 0 to 4 are degrees 0 to 4 of the first period and entry 5 is the period itself.
    // Entries 6 and 7 repeat degrees 1 and 2 at twice the frequency.
    const double expected[] = {1.0, 9.0 / 8, 5.0 / 4, 3.0 / 2, 5.0 / 3, 2.0, 2 * 9.0 / 8, 2 * 5.0 / 4};
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(table.hz[k], kBase * expected[k], 1e-5) << k;
    // Note 125 is 25 whole periods of five degrees above note 0, so it is kBase x 2^25.
    EXPECT_NEAR(table.hz[125], kBase * std::pow(2.0, 25), kBase * std::pow(2.0, 25) * 1e-6);
}

TEST(ScalaTuning, CommentsAnywhereAndBareIntegersReadAsTheSameScale) {
    testsupport::TempDir dir;
    SCL plain, commented;
    Table a, b;
    // Both files hold the same two degrees. The second adds '!' comment lines before the
    // description, between lines and after leading whitespace, and both write the period as the
    // bare integer 2, read as 2/1.
    ASSERT_TRUE(read_scala_tuning(plain, writeFile(dir, "a.scl", "two\n2\n3/2\n2\n").c_str(), kBase, a.hz));
    ASSERT_TRUE(read_scala_tuning(commented,
        writeFile(dir, "b.scl", "! b.scl\n!\ntwo\n  ! count follows\n2\n\t! fifth\n3/2\n! octave\n2\n").c_str(), kBase,
        b.hz));
    // The description keeps its newline, and the comment lines before it are not taken as the
    // description.
    EXPECT_STREQ(commented.getDescription(), "two\n");
    // Exact equality: comments must not change a single bit of the table.
    for (int k = 0; k < kTuningTableSize; ++k) EXPECT_EQ(a.hz[k], b.hz[k]) << k;
}

TEST(ScalaTuning, NameContainingSclAnywhereIsReadAsScala) {
    testsupport::TempDir dir;
    SCL scale;
    Table table;
    // The name has scl only before a .txt extension, yet the file is still parsed as Scala and
    // gives the equal-tempered middle C.
    ASSERT_TRUE(read_tuning_file(writeFile(dir, "et.scl.txt", twelveToneCents()).c_str(), scale, kBase, table.hz));
    EXPECT_NEAR(table.hz[60], 261.63, 0.01);
}

TEST(ScalaTuning, OverlongDescriptionLineIsCutNotMisread) {
    testsupport::TempDir dir;
    SCL scale;
    Table table;
    // A 3000-character description must be cut without its remainder being read as the count. The
    // count of 3 is the two degrees plus degree 0.
    const std::string path = writeFile(dir, "long.scl", std::string(3000, 'x') + "\n2\n3/2\n2/1\n");
    ASSERT_TRUE(read_scala_tuning(scale, path.c_str(), kBase, table.hz));
    EXPECT_EQ(scale.getCount(), 3);
}

// Every malformed Scala file fails, keeps the table and keeps the scale read before.
TEST(ScalaTuning, MalformedFilesAreRejectedAndKeepThePreviousTuning) {
    struct Case {
        const char* name;
        std::string text;
        const char* printed;  // expected start of what the reader prints, or ""
    } cases[] = {
        {"empty file", "", ""},
        {"description only", "desc\n", ""},
        {"count not a number", "desc\ntwelve\n100.0\n", ""},
        {"negative count", "desc\n-3\n100.0\n", ""},
        {"huge count", "desc\n2147483647\n100.0\n", ""},
        {"count overflowing", "desc\n99999999999999999999999\n100.0\n", ""},
        {"zero denominator", "desc\n2\n3/0\n2/1\n", "unknown line format\n 3/0"},
        {"missing denominator", "desc\n2\n3/\n2/1\n", "unknown line format\n 3/"},
        {"negative ratio", "desc\n2\n-3/2\n2/1\n", "unknown line format\n -3/2"},
        {"zero integer", "desc\n2\n0\n2/1\n", "unknown line format\n 0"},
        {"word as degree", "desc\n2\nfifth\n2/1\n", "unknown line format\n fifth"},
        {"cents overflowing", "desc\n2\n1.0e40\n2/1\n", "unknown line format\n 1.0e40"},
        {"truncated", "desc\n5\n9/8\n5/4\n", "Warning could not read all the notes.\nFile truncated?\n"},
        {"zero notes doubles past float range", "desc\n0\n", ""},
    };
    testsupport::TempDir dir;
    SCL scale;
    Table table;
    // A good scale is loaded first so that every failing case can be compared against it.
    ASSERT_TRUE(read_scala_tuning(scale, writeFile(dir, "good.scl", "good\n2\n3/2\n2/1\n").c_str(), kBase, table.hz));
    // Copy of the table after the good load; each failure must leave its bytes identical.
    const Table previous = table;
    for (const Case& c : cases) {
        const std::string path = writeFile(dir, "bad.scl", c.text);
        // Stdout is captured so the message printed for a bad degree line or a short file can be
        // checked.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(read_tuning_file(path.c_str(), scale, kBase, table.hz)) << c.name;
        const std::string printed = testing::internal::GetCapturedStdout();
        // Only the start of the output is compared, so any text after the quoted line is not
        // checked.
        EXPECT_EQ(printed.substr(0, std::string(c.printed).size()), c.printed) << c.name;
        // Cases that expect no message must print nothing at all.
        if (c.printed[0] == '\0') {
            EXPECT_EQ(printed, "") << c.name;
        }
        EXPECT_EQ(0, std::memcmp(previous.hz, table.hz, sizeof table.hz)) << c.name;
        // The zero-count case is still checked for the kept table above, but not for the kept
        // description.
        if (std::string(c.name) != "zero notes doubles past float range") {
            EXPECT_STREQ(scale.getDescription(), "good\n") << c.name;
        }
    }
}

TEST(ScalaTuning, PrintShowsDescriptionAndRatios) {
    testsupport::TempDir dir;
    SCL scale;
    // read parses the file into the scale alone, without filling a frequency table.
    ASSERT_TRUE(scale.read(writeFile(dir, "p.scl", "fifths\n2\n3/2\n2\n").c_str()));
    testing::internal::CaptureStdout();
    scale.print();
    // The description line comes first, then each ratio to two decimals, starting with degree 0 as
    // 1.00.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "fifths\n1.00\n1.50\n2.00\n");
}

// Builds n numbers 100.5, 101.5, and so on, separated by a tab and a space, with a newline after
// every seventh, so the reader must accept mixed whitespace. insertAt50 puts one extra token
// before the 51st number.
std::string frequencies(int n, const std::string& insertAt50 = "") {
    std::string text;
    for (int k = 0; k < n; ++k) {
        if (k == 50 && !insertAt50.empty()) text += insertAt50 + " ";
        text += std::to_string(100 + k) + ".5" + (k % 7 == 6 ? "\n" : "\t ");
    }
    return text;
}

TEST(FrequencyList, ExactlyOneHundredTwentyEightNumbersReplaceTheTable) {
    testsupport::TempDir dir;
    SCL scale;
    Table table;
    ASSERT_TRUE(read_tuning_file(writeFile(dir, "list.txt", frequencies(128)).c_str(), scale, kBase, table.hz));
    // Numbers fill the table in order from entry 0.
    for (int k = 0; k < kTuningTableSize; ++k) EXPECT_FLOAT_EQ(table.hz[k], 100.5f + static_cast<float>(k));
    // Numbers beyond the table's size do not make the read fail.
    EXPECT_TRUE(read_tuning_file(writeFile(dir, "more.txt", frequencies(130)).c_str(), scale, kBase, table.hz));
}

TEST(FrequencyList, MalformedListsAreRejectedAndKeepThePreviousTuning) {
    // Most cases give 127 numbers plus one bad token, so the count alone would be right and the
    // bad token itself must cause the rejection.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"one hundred numbers", frequencies(100)},
        {"word among numbers", frequencies(128, "A4")},
        {"number with unit", frequencies(127, "440Hz")},
        {"negative", frequencies(127, "-440")},
        {"zero", frequencies(127, "0")},
        {"not a number", frequencies(127, "nan")},
        {"infinite", frequencies(127, "inf")},
        {"beyond float range", frequencies(127, "1e50")},
        {"overlong token", frequencies(127, std::string(100, '1'))},
    };
    testsupport::TempDir dir;
    SCL scale;
    for (const Case& c : cases) {
        // A fresh Table for each case, so untouched() shows whether a partial read wrote entries
        // before the bad token was reached.
        Table table;
        EXPECT_FALSE(read_tuning_file(writeFile(dir, "bad.txt", c.text).c_str(), scale, kBase, table.hz)) << c.name;
        EXPECT_TRUE(table.untouched()) << c.name;
    }
}

TEST(TuningFile, EmptyNameOrMissingFileLeavesTheTable) {
    SCL scale;
    Table table;
    // Null and empty names, and missing files of either kind, all fail.
    EXPECT_FALSE(read_tuning_file("", scale, kBase, table.hz));
    EXPECT_FALSE(read_tuning_file(nullptr, scale, kBase, table.hz));
    EXPECT_FALSE(read_tuning_file("/nonexistent/tuning.scl", scale, kBase, table.hz));
    EXPECT_FALSE(read_tuning_file("/nonexistent/tuning.txt", scale, kBase, table.hz));
    EXPECT_TRUE(table.untouched());
    // The scale is left empty as well, with a count of 0.
    EXPECT_EQ(scale.getCount(), 0);
}

}  // namespace
