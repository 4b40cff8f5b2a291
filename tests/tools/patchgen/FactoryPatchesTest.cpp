/*
 * Tests the pattern notation that turns text into steps and the data folder holding Config.ini,
 * StartupPatch.ini and every factory patch. DataFolderTest writes a fresh folder into a temporary
 * directory before each test; the tests read it back through read_config_file and
 * TarvonPatch::Load and compare it with what each FactoryPatch::build produces. Further checks
 * require each bank's patches to have its feature: accents and slides, cords, or sixteen distinct
 * patterns.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "FactoryPatches.h"
#include "PatternNotation.h"
#include "RegistryTables.h"
#include "support/FileText.h"
#include "support/TempDir.h"
#include "tarvon2/config/ConfigFile.h"
#include "tarvon2/patch/TarvonPatch.h"

namespace {

// Serialises a pattern so whole patterns can be compared, or kept in a set, by their bytes.
std::vector<unsigned char> bytesOf(const TarvonPattern& pattern) {
    std::vector<unsigned char> bytes(TarvonPattern::kByteSize);
    pattern.getBytes(bytes.data());
    return bytes;
}

TEST(PatternNotation, TokensBecomeSteps) {
    TarvonPattern pattern;
    // Eight tokens: a letter is a pitch, ' raises and , lowers an octave, A adds an accent, S a
    // slide, - is a rest and _ a tie; d#, gives 3 - 12 = -9 with a gate.
    ASSERT_TRUE(write_pattern(pattern, "c cA c'S d#, - g,AS _ b"));
    ASSERT_EQ(pattern.getLength(), 8);
    const struct {
        int pitch;
        int flags;
    } expected[] = {
        {0, step_t::kGate},
        {0, step_t::kGate | step_t::kAccent},
        {12, step_t::kGate | step_t::kSlide},
        {3 - 12, step_t::kGate | step_t::kDown},
        {3 - 12, step_t::kDown},  // a rest keeps the pitch it follows
        {7 - 12, step_t::kGate | step_t::kDown | step_t::kAccent | step_t::kSlide},
        {7 - 12, step_t::kTie},
        {11, step_t::kGate},
    };
    // Up and down bits are masked out, so octave shifts are checked through the pitch alone; the
    // tie step's pitch is skipped.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(pattern.getNoteFlags(i) & ~(step_t::kUp | step_t::kDown),
                  expected[i].flags & ~(step_t::kUp | step_t::kDown))
            << i;
        if (i != 6) {
            EXPECT_EQ(pattern.getNotePitch(i), expected[i].pitch) << i;
        }
    }
    set_triplet(pattern, true);
    EXPECT_EQ(pattern.getTriplet(), 1);
    set_triplet(pattern, false);
    EXPECT_EQ(pattern.getTriplet(), 0);
}

TEST(PatternNotation, UnreadableTextIsRefused) {
    std::string tooLong;
    for (int i = 0; i < 65; ++i) tooLong += "c ";
    // Refused are an empty text, a letter that is no note, an unknown suffix and 65 steps; each
    // must also print to stderr.
    for (const std::string& text : {std::string(""), std::string("h"), std::string("cZ"), tooLong}) {
        TarvonPattern pattern;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(write_pattern(pattern, text.c_str())) << text;
        EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    }
}

class DataFolderTest : public testing::Test {
protected:
    // ASSERT in SetUp stops the test when the folder cannot be written.
    void SetUp() override { ASSERT_TRUE(write_data_folder(dir.path().c_str())); }

    // Patch paths are relative to the Tarvon Patches folder inside the data folder.
    std::string patchPath(const char* relative) const { return (dir.path() / "Tarvon Patches" / relative).string(); }

    testsupport::TempDir dir;
    RegistryTables tables;
};

TEST_F(DataFolderTest, HoldsDefaultSettingsAStartupPatchAndEveryFactoryPatch) {
    TarvonSettings read;
    // Set to 1 first, so the equality below depends on the file's value whenever the default
    // differs from 1.
    read.maxPolyphony = 1;
    ASSERT_TRUE(read_config_file(dir.file("Config.ini").c_str(), read));
    const TarvonSettings defaults;
    EXPECT_EQ(read.maxPolyphony, defaults.maxPolyphony);
    EXPECT_EQ(read.filterMode, defaults.filterMode);
    EXPECT_EQ(read.parameterSmoothing, defaults.parameterSmoothing);
    EXPECT_STREQ(read.tuning, "");

    const std::string startup = testsupport::readText(dir.file("StartupPatch.ini"));
    // StartupPatch.ini holds only the startup patch path in double quotes.
    EXPECT_EQ(startup, std::string("\"") + kStartupPatchPath + "\"");
    EXPECT_TRUE(std::filesystem::is_regular_file(patchPath(kStartupPatchPath)));

    std::set<std::string> banks;
    for (int i = 0; i < kNumFactoryPatches; ++i) {
        EXPECT_TRUE(std::filesystem::is_regular_file(patchPath(kFactoryPatches[i].path))) << kFactoryPatches[i].path;
        // A bank is the folder part of a patch path, so at least 3 distinct folders are required.
        banks.insert(std::filesystem::path(kFactoryPatches[i].path).parent_path().string());
    }
    EXPECT_GE(kNumFactoryPatches, 5);
    EXPECT_GE(banks.size(), 3u);
}

TEST_F(DataFolderTest, EveryPatchLoadsBackAsBuiltAndPlaysItsOwnSequence) {
    for (int i = 0; i < kNumFactoryPatches; ++i) {
        const FactoryPatch& factory = kFactoryPatches[i];
        SCOPED_TRACE(factory.path);
        auto built = std::make_unique<TarvonPatch>();
        // Each patch is built in memory and loaded from disk, and the two must agree on
        // parameters, states, cords, patterns and info.
        ASSERT_TRUE(factory.build(*built));
        auto loaded = std::make_unique<TarvonPatch>();
        ASSERT_TRUE(loaded->Load(tables, patchPath(factory.path).c_str()));

        for (int p = 0; p < tables.getNumParameters(); ++p) {
            EXPECT_GE(built->getParameter(p), 0.0f) << p;
            EXPECT_LE(built->getParameter(p), 1.0f) << p;
            // Parameters stay within 0..1 and survive the file within 1e-8.
            EXPECT_NEAR(loaded->getParameter(p), built->getParameter(p), 1e-8) << p;
        }
        for (int s = 0; s < tables.getNumStates(); ++s) EXPECT_EQ(loaded->getState(s), built->getState(s)) << s;
        EXPECT_EQ(loaded->getState(0), 1);  // RunStop: the sequencer plays at load
        EXPECT_EQ(loaded->getState(4), 0);  // MidiMode 0: the sequencer drives the voice

        const TarvonRouting* cords = loaded->getRouting();
        ASSERT_EQ(cords->count, built->getRouting()->count);
        for (int c = 0; c < cords->count; ++c) {
            // Each cord must run from an output socket to an input socket.
            EXPECT_EQ(tables.getSocketKind(cords->connection[c].output), SocketKinds::Output);
            EXPECT_EQ(tables.getSocketKind(cords->connection[c].input), SocketKinds::Input);
        }
        for (int p = 0; p < TarvonPatch::kNumPatterns; ++p) {
            EXPECT_EQ(bytesOf(*loaded->getPattern(p)), bytesOf(*built->getPattern(p))) << p;
        }
        int gates = 0;
        const TarvonPattern& first = *loaded->getPattern(0);
        for (int s = 0; s < first.getLength(); ++s) gates += (first.getNoteFlags(s) & step_t::kGate) != 0;
        // At least a third of the first pattern's steps must be gated; integer division makes that
        // 5 for 16 steps.
        EXPECT_GE(gates, first.getLength() / 3);
        EXPECT_NE(loaded->getInfo()->text[0], '\0');
    }
}

TEST_F(DataFolderTest, AcidLinesAccentAndSlidePatchBaySoundsUseCordsAndTheBankHoldsManyPatterns) {
    // Counts the steps within the pattern length that have the given flag bit.
    auto flagsIn = [](const TarvonPattern& pattern, int bit) {
        int n = 0;
        for (int s = 0; s < pattern.getLength(); ++s) n += (pattern.getNoteFlags(s) & bit) != 0;
        return n;
    };
    for (int i = 0; i < kNumFactoryPatches; ++i) {
        const std::string path = kFactoryPatches[i].path;
        auto patch = std::make_unique<TarvonPatch>();
        ASSERT_TRUE(patch->Load(tables, patchPath(path.c_str()).c_str()));
        // rfind from position 0 matches only at the start, so this tests whether the path begins
        // with the bank folder.
        if (path.rfind("Acid Lines/", 0) == 0) {
            EXPECT_GE(flagsIn(*patch->getPattern(0), step_t::kAccent), 2) << path;
            EXPECT_GE(flagsIn(*patch->getPattern(0), step_t::kSlide), 2) << path;
        }
        if (path.rfind("Patch Bay/", 0) == 0) {
            EXPECT_GE(patch->getRouting()->count, 1) << path;
        }
        if (path.rfind("Pattern Banks/", 0) == 0) {
            // The set drops duplicates, so 16 entries mean the first 16 patterns all differ byte
            // for byte.
            std::set<std::vector<unsigned char>> distinct;
            for (int p = 0; p < 16; ++p) distinct.insert(bytesOf(*patch->getPattern(p)));
            EXPECT_EQ(distinct.size(), 16u);
            EXPECT_EQ(patch->getPattern(5)->getPrescale(), 1);
            EXPECT_EQ(patch->getPattern(6)->getTriplet(), 1);
            EXPECT_EQ(patch->getPattern(7)->getLength(), 32);
        }
    }
}

}  // namespace
