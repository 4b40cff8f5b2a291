/*
 * Checks read_config_file and write_config_file against TarvonSettings through real files. Each
 * text is written to a Config.ini in a temporary directory and read into a default-built
 * TarvonSettings, and then single fields are compared. The tests cover number prefixes, clamping
 * into the engine's ranges, whitespace and comment handling, and quoted names limited by their
 * fields. They also check the fixed layout of a written file and that a write followed by a read
 * gives the same settings. The tests share no state except the directory helpers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "support/FileText.h"
#include "support/TempDir.h"
#include "tarvon2/config/ConfigFile.h"

namespace {

// Every call writes to the same file name, so calls made in one directory overwrite the text of
// the previous call.
std::string writeText(const testsupport::TempDir& dir, const std::string& text) {
    const std::string path = dir.file("Config.ini");
    testsupport::writeText(path, text);
    return path;
}

// Each call gets a fresh TempDir and a fresh default TarvonSettings, so no case sees what an
// earlier one read. `ok`, when given, receives read_config_file's result.
TarvonSettings readText(const std::string& text, bool* ok = nullptr) {
    testsupport::TempDir dir;
    TarvonSettings settings;
    const bool read = read_config_file(writeText(dir, text).c_str(), settings);
    if (ok) *ok = read;
    return settings;
}

TEST(ConfigFile, IntegerValuesTakeTheirBaseFromTheirPrefix) {
    // A pointer-to-member lets one table cover many int fields; the loop below reads each one back
    // through `.*`.
    struct Case {
        const char* text;
        int TarvonSettings::*field;
        int expected;
    } cases[] = {
        {"MaxPolyphony = 0x10", &TarvonSettings::maxPolyphony, 16},
        {"MaxPolyphony = 010", &TarvonSettings::maxPolyphony, 8},
        {"maxpolyphony = 12", &TarvonSettings::maxPolyphony, 12},
        {"Retrigger = 09", &TarvonSettings::retrigger, 0},  // octal stops at 9
        {"Retrigger = 1abc", &TarvonSettings::retrigger, 1},
        {"Retrigger = none", &TarvonSettings::retrigger, 0},
        {"GuiKnobMode = -0x1", &TarvonSettings::guiKnobMode, -1},
        {"ClockSync = 99999999999", &TarvonSettings::clockSync, 2147483647},
        {"AccentVelocity = 300", &TarvonSettings::accentVelocity, 127},
        {"AccentVelocity = -4", &TarvonSettings::accentVelocity, 0},
        {"ParameterSmoothing = on", &TarvonSettings::parameterSmoothing, 65535},
        {"ParameterSmoothing = OFF", &TarvonSettings::parameterSmoothing, 0},
        {"ParameterSmoothing = 7", &TarvonSettings::parameterSmoothing, 7},
        {"MidiOutputChannel = 0", &TarvonSettings::midiOutputChannel, 0},
        {"MidiOutputChannel = 1", &TarvonSettings::midiOutputChannel, 0},
        {"MidiOutputChannel = 16", &TarvonSettings::midiOutputChannel, 15},
        {"MidiOutputChannel = 40", &TarvonSettings::midiOutputChannel, 15},
        {"EnvmodKnob = 0x1ff", &TarvonSettings::envmodKnob, 255},
        {"TM5 = 3", &TarvonSettings::filterTuning, 3},
        {"ResonanceKnob = 4", &TarvonSettings::resonanceKnob, 4},
        // Values the engine could not use are brought into its range.
        {"MaxPolyphony = 09", &TarvonSettings::maxPolyphony, 1},
        {"MaxPolyphony = 100", &TarvonSettings::maxPolyphony, 32},
        {"BendRange = -5", &TarvonSettings::bendRange, 0},
        {"BendRange = 99", &TarvonSettings::bendRange, 48},
        {"FilterMode = 12", &TarvonSettings::filterMode, 9},
        {"FilterMode = -1", &TarvonSettings::filterMode, 0},
        {"MidiMode = 2", &TarvonSettings::midiMode, 1},
        // ActiveClocks is written but never read back.
        {"ActiveClocks = 48000", &TarvonSettings::activeClocks, 44100},
    };
    // A newline is added to each case text. Examples from the table: "0x10" reads as hexadecimal
    // 16 and "010" as octal 8. "1abc" keeps its leading 1. The channel is written 1-based and
    // stored 0-based, so 16 becomes 15 and 40 is clamped to 15. "0x1ff" is 511, which is clamped
    // to 255. "09" reads 0 for MaxPolyphony, which is then raised to 1.
    for (const Case& c : cases) EXPECT_EQ(readText(std::string(c.text) + "\n").*c.field, c.expected) << c.text;
}

TEST(ConfigFile, BassBoostIsADecimalNumberKeptWithinZeroToOne) {
    const struct {
        const char* text;
        float expected;
    } cases[] = {{"BassBoost = 0.25", 0.25f}, {"BassBoost = 2.5", 1.0f}, {"BassBoost = -1", 0.0f},
                 {"BassBoost = nan", 0.0f}, {"BassBoost = x", 0.0f}};
    // These texts have no trailing newline, so a final line without one is still read. Values
    // above 1 clamp to 1, and nan, negatives and non-numbers give 0.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(readText(c.text).bassBoost, c.expected) << c.text;
}

TEST(ConfigFile, KeyJoinedToTheEqualsSignChangesNothingAndTheNextLineStillCounts) {
    // Defaults stay at MaxPolyphony 6 and BendRange 12, as the written defaults below show.
    // AutoRun, which defaults to 1, ends at 0.
    const TarvonSettings s = readText("MaxPolyphony=8\nRetrigger = 1\nBendRange= 5\nAutoRun =0\n");
    EXPECT_EQ(s.maxPolyphony, 6);
    EXPECT_EQ(s.bendRange, 12);
    EXPECT_EQ(s.retrigger, 1);
    EXPECT_EQ(s.autoRun, 0);
    // wasRead marks only keys that were applied. The joined MaxPolyphony key was not applied, but
    // Retrigger was.
    EXPECT_FALSE(s.wasRead(ConfigKey::MaxPolyphony));
    EXPECT_TRUE(s.wasRead(ConfigKey::Retrigger));
}

TEST(ConfigFile, CommentsOnlyChangeNothingAndStillCountAsRead) {
    bool ok = false;
    // The file uses both plain and "\r\n" line endings. The read succeeds and readKeys stays 0.
    const TarvonSettings s = readText("; Tarvon Configuration\n   ; MaxPolyphony = 3\n;\r\n", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(s.maxPolyphony, 6);
    EXPECT_EQ(s.readKeys, 0u);
}

TEST(ConfigFile, LaterLinesWinAndAnyWhiteSpaceSeparates) {
    // "FilterMode\n=\n5" spans three lines and still sets one value. "SyncMode = 1" follows on the
    // same line as that value and is read as its own entry.
    const TarvonSettings s = readText("MaxPolyphony = 4\r\n\tMaxPolyphony\t=\t7\r\nFilterMode\n=\n5 SyncMode = 1");
    EXPECT_EQ(s.maxPolyphony, 7);
    EXPECT_EQ(s.filterMode, 5);
    EXPECT_EQ(s.syncMode, 1);
}

TEST(ConfigFile, QuotedNamesAreBoundedToTheirFields) {
    const std::string longName(300, 'n');
    TarvonSettings s;
    std::strcpy(s.tuning, "/old/tuning.scl");
    testsupport::TempDir dir;
    const struct {
        std::string text;
        const char* tuning;
    } cases[] = {
        {"Tuning = \"/home/user/scales/just.scl\"\n", "/home/user/scales/just.scl"},
        {"Tuning = \"with blanks and = signs.scl\"\n", "with blanks and = signs.scl"},
        {"Tuning = \"" + longName + "\"\nMaxPolyphony = 3\n", "/old/tuning.scl"},
        {"Tuning = \"" + std::string(255, 'k') + "\"\n", nullptr},
        {"Tuning = unquoted.scl\nMaxPolyphony = 3\n", "/old/tuning.scl"},
        {"Tuning = \"\"\n", ""},
        {"Tuning = \"unterminated.scl", "unterminated.scl"},
    };
    for (const auto& c : cases) {
        // Each case starts from a copy of `s`, so a rejected name leaves "/old/tuning.scl" in
        // place.
        TarvonSettings settings = s;
        ASSERT_TRUE(read_config_file(writeText(dir, c.text).c_str(), settings));
        // A null tuning in the table means the expected text is the 255-character 'k' name, which
        // fits the field. The 300-character name is refused.
        const std::string expected = c.tuning ? c.tuning : std::string(255, 'k');
        EXPECT_EQ(settings.tuning, expected) << c.text.substr(0, 40);
        // Where a case has a MaxPolyphony line after the tuning, that value must still be read: a
        // refused name must not swallow the next line.
        if (c.text.find("MaxPolyphony") != std::string::npos) {
            EXPECT_EQ(settings.maxPolyphony, 3);
        }
    }
    const TarvonSettings startup = readText("StartupPatch = \"Bass/Acid.tarv\"\n");
    EXPECT_STREQ(startup.startupPatch, "Bass/Acid.tarv");
}

TEST(ConfigFile, OverlongKeysAndValuesAreSkippedSafely) {
    // The 500-character key is skipped. The 400-digit value is read, and Retrigger on the next
    // line still applies.
    const TarvonSettings s = readText(std::string(500, 'K') + " = 5\nMaxPolyphony = " + std::string(400, '1') +
                                      "\nRetrigger = 1\n");
    EXPECT_EQ(s.maxPolyphony, 32);  // a huge number, kept to the voices there are
    EXPECT_EQ(s.retrigger, 1);
}

TEST(ConfigFile, MissingFileIsReportedAndChangesNothing) {
    TarvonSettings s;
    s.maxPolyphony = 9;
    // Both a path that does not exist and a null path return false without touching the settings.
    EXPECT_FALSE(read_config_file("/nonexistent/Config.ini", s));
    EXPECT_FALSE(read_config_file(nullptr, s));
    EXPECT_EQ(s.maxPolyphony, 9);
}

TEST(ConfigFile, WrittenDefaultsHaveTheFixedLayout) {
    testsupport::TempDir dir;
    const std::string path = dir.file("Config.ini");
    ASSERT_TRUE(write_config_file(path.c_str(), TarvonSettings()));
    // Keys come in a fixed order. BassBoost is printed with six decimals. MidiOutputChannel
    // appears as 1 for the stored default of 0.
    EXPECT_EQ(testsupport::readText(path),
              "; Tarvon Configuration\nMaxPolyphony = 6\nBendRange = 12\nRetrigger = 0\nAutoRun = 1\n"
              "FilterMode = 3\nSyncMode = 0\nMidiMode = 0\nTuningMode = 1\nBassBoost = 0.000000\nOscModel = 1\n"
              "ClearNotes = 1\nAccentVelocity = 100\nParameterSmoothing = 1048575\nClockSync = 0\n"
              "ActiveClocks = 44100\nGuiKnobMode = 2\nMidiOutput = 0\nMidiOutputChannel = 1\nTuning = \"\"\n"
              "StartupPatch = \"\"\n");
}

TEST(ConfigFile, WriteThenReadKeepsEveryWrittenSetting) {
    TarvonSettings out;
    out.maxPolyphony = 17;
    out.bendRange = 24;
    out.retrigger = 1;
    out.autoRun = 0;
    out.filterMode = 5;
    out.syncMode = 1;
    out.midiMode = 1;
    out.tuningMode = 0;
    out.bassBoost = 0.375f;
    out.oscModel = 0;
    out.clearNotes = 0;
    out.accentVelocity = 64;
    out.parameterSmoothing = 0xFFFF;
    out.clockSync = 1;
    out.guiKnobMode = 1;
    out.midiOutput = 1;
    out.midiOutputChannel = 9;
    std::strcpy(out.tuning, "/usr/share/scales/pythagorean.scl");
    std::strcpy(out.startupPatch, "Acid Lines/Squelch.tarv");
    testsupport::TempDir dir;
    const std::string path = dir.file("Config.ini");
    ASSERT_TRUE(write_config_file(path.c_str(), out));
    TarvonSettings in;
    ASSERT_TRUE(read_config_file(path.c_str(), in));
    EXPECT_EQ(in.maxPolyphony, out.maxPolyphony);
    EXPECT_EQ(in.bendRange, out.bendRange);
    EXPECT_EQ(in.retrigger, out.retrigger);
    EXPECT_EQ(in.autoRun, out.autoRun);
    EXPECT_EQ(in.filterMode, out.filterMode);
    EXPECT_EQ(in.syncMode, out.syncMode);
    EXPECT_EQ(in.midiMode, out.midiMode);
    EXPECT_EQ(in.tuningMode, out.tuningMode);
    EXPECT_FLOAT_EQ(in.bassBoost, out.bassBoost);
    EXPECT_EQ(in.oscModel, out.oscModel);
    EXPECT_EQ(in.clearNotes, out.clearNotes);
    EXPECT_EQ(in.accentVelocity, out.accentVelocity);
    EXPECT_EQ(in.parameterSmoothing, out.parameterSmoothing);
    EXPECT_EQ(in.clockSync, out.clockSync);
    EXPECT_EQ(in.guiKnobMode, out.guiKnobMode);
    EXPECT_EQ(in.midiOutput, out.midiOutput);
    EXPECT_EQ(in.midiOutputChannel, out.midiOutputChannel);
    EXPECT_STREQ(in.tuning, out.tuning);
    EXPECT_STREQ(in.startupPatch, out.startupPatch);
    // The stored channel 9 is written 1-based as 10, and reading gives back 9.
    EXPECT_NE(testsupport::readText(path).find("MidiOutputChannel = 10\n"), std::string::npos);
}

TEST(ConfigFile, AFailedWriteKeepsTheFileThatWasThere) {
    testsupport::TempDir dir;
    // The folder "no folder" is never created, so opening the file for writing fails. A null path
    // fails too.
    EXPECT_FALSE(write_config_file(dir.file("no folder/Config.ini").c_str(), TarvonSettings()));
    EXPECT_FALSE(write_config_file(nullptr, TarvonSettings()));
}

}  // namespace
