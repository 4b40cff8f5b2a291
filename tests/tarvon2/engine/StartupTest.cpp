// The start-up sequence on a fresh data folder: every file present, none
// present, and each one corrupt; and what destruction leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <sys/stat.h>

#include "support/FileText.h"
#include "support/LinkFan.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"
#include "tarvon2/dsp/tables/LookupTables.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/patch/TarvonPatch.h"

namespace {

// Bytes that no reader can make sense of: NULs, control characters,
// unbalanced quotes and brackets, high bytes.
std::string garbage() {
    // Builds the bytes with a fixed-seed linear congruential step, so every run writes the same
    // garbage and a failure can be repeated; each byte is bits 16 to 23 of the state.
    std::string text;
    unsigned state = 12345u;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        text.push_back(static_cast<char>((state >> 16) & 0xff));
    }
    // A short tail of quote, bracket and control byte is added after the 3000 pseudo-random bytes.
    return text + "\"[\x01\x00=";
}

// Each test gets a fresh temporary data folder and points TARVON_DATA_DIR at it; the engine's
// start-up reads its files from there and its destruction writes some back, so the variable must
// be set before start() and cleared in TearDown.
class Startup : public testing::Test {
protected:
    void SetUp() override { setenv("TARVON_DATA_DIR", dir.path().c_str(), 1); }
    void TearDown() override { unsetenv("TARVON_DATA_DIR"); }

    std::filesystem::path file(const std::string& name) const { return dir.path() / name; }

    // Constructing the engine runs the whole start-up sequence against the data folder; resetting
    // the pointer runs the destruction writes that later tests check.
    std::unique_ptr<Tarvon> start() { return std::make_unique<Tarvon>(nullptr); }

    // The complete set of files, each with values other than the defaults.
    void writeEveryFile() {
        // MaxPolyphony is given in hex (0x0c reads back as 12), MidiOutputChannel 3 reads back as
        // 2, and FilterMode 5 stays only when no start-up patch replaces it; the StartupPatch line
        // here is expected to be ignored.
        testsupport::writeText(file("Config.ini"),
                  "; Tarvon Configuration\nMaxPolyphony = 0x0c\nFilterMode = 5\nAutoRun = 0\nTuningMode = 0\n"
                  "BassBoost = 0.5\nMidiOutputChannel = 3\nTuning = \"" +
                      file("fifths.scl").string() + "\"\nStartupPatch = \"Other/Unused.tarv\"\n");
        // A scale of two degrees, 3/2 and 2/1, so the tuning table is easy to check note by note.
        testsupport::writeText(file("fifths.scl"), "! fifths.scl\nfifths\n 2\n3/2\n2/1\n");
        // Output_Variable appears twice: the first line binds kOutputVariable1 and the second
        // kOutputVariable2, as the checks after start-up expect.
        testsupport::writeText(file("MidiCC.ini"),
                  ";Value of -1 means not assigned\nMidiCC.Filter_Cutoff = 20\nMidiCC.Output_Variable = 21\n"
                  "MidiCC.Output_Variable = 22\n");
        // Names the patch relative to the patch folder; the patch saved below must sit at exactly
        // that path.
        testsupport::writeText(file("StartupPatch.ini"), "\"Bass/Acid.tarv\"");
        // This engine's own start-up already reads the files written above, which does no harm
        // since only its patch tables are used.
        auto engine = std::make_unique<Tarvon>(nullptr);  // only for its tables
        auto patch = std::make_unique<TarvonPatch>();
        // Cutoff 0.25, filter mode 2 and a pattern length of 7 all differ from the defaults and
        // from Config.ini, so each one proves the patch was loaded.
        patch->setParameter(tarvon::kFilterCutoff, 0.25f);
        patch->setState(tarvon::kStateFilterMode, 2);
        patch->getPattern(0)->setLength(7);
        std::filesystem::create_directories(file("Tarvon Patches/Bass"));
        ASSERT_TRUE(patch->Save(engine->getPatchTables(), file("Tarvon Patches/Bass/Acid.tarv").c_str()));
        engine.reset();
        // That engine wrote its own files at destruction; put ours back.
        testsupport::writeText(file("MidiCC.ini"),
                  ";Value of -1 means not assigned\nMidiCC.Filter_Cutoff = 20\nMidiCC.Output_Variable = 21\n"
                  "MidiCC.Output_Variable = 22\n");
        // Removes the patch file the engine wrote at destruction, so a test starts without it and
        // can see whether its own engine writes one.
        std::filesystem::remove(file("Tarvon Patch.tarv"));
    }

    // Compares every setting against a default-constructed TarvonSettings, and the two names as
    // empty strings, so any value read from a file shows up.
    static void expectDefaultSettings(Tarvon& engine) {
        const TarvonSettings s = engine.getSettings();
        const TarvonSettings d;
        EXPECT_EQ(s.maxPolyphony, d.maxPolyphony);
        EXPECT_EQ(s.bendRange, d.bendRange);
        EXPECT_EQ(s.retrigger, d.retrigger);
        EXPECT_EQ(s.autoRun, d.autoRun);
        EXPECT_EQ(s.filterMode, d.filterMode);
        EXPECT_EQ(s.syncMode, d.syncMode);
        EXPECT_EQ(s.midiMode, d.midiMode);
        EXPECT_EQ(s.tuningMode, d.tuningMode);
        EXPECT_EQ(s.bassBoost, d.bassBoost);
        EXPECT_EQ(s.oscModel, d.oscModel);
        EXPECT_EQ(s.clearNotes, d.clearNotes);
        EXPECT_EQ(s.accentVelocity, d.accentVelocity);
        EXPECT_EQ(s.parameterSmoothing, d.parameterSmoothing);
        EXPECT_EQ(s.clockSync, d.clockSync);
        EXPECT_EQ(s.activeClocks, d.activeClocks);
        EXPECT_EQ(s.guiKnobMode, d.guiKnobMode);
        EXPECT_EQ(s.midiOutput, d.midiOutput);
        EXPECT_EQ(s.midiOutputChannel, d.midiOutputChannel);
        EXPECT_STREQ(s.tuning, "");
        EXPECT_STREQ(s.startupPatch, "");
    }

    // All 128 notes must match noteFreqTab exactly, not just nearly.
    static void expectEqualTemperedTuning(Tarvon& engine) {
        for (int k = 0; k < 128; ++k) EXPECT_EQ(engine.getTuningTable()[k], noteFreqTab[k]) << k;
    }

    // The default map binds cutoff to CC 74 and volume to CC 7; -1 means a parameter has no
    // controller.
    static void expectDefaultMap(Tarvon& engine) {
        EXPECT_EQ(engine.LookupCC(tarvon::kFilterCutoff), 74);
        EXPECT_EQ(engine.LookupCC(tarvon::kMasterVolume), 7);
        EXPECT_EQ(engine.LookupCC(tarvon::kOutputVariable1), -1);
        EXPECT_EQ(engine.LookupCC(tarvon::kTempo), -1);
    }

    // Owns the temporary folder; it outlives TearDown, since members are destroyed after it.
    testsupport::TempDir dir;
};

TEST_F(Startup, WithoutAnyFileTheInstrumentStartsOnItsDefaults) {
    auto engine = start();
    expectDefaultSettings(*engine);
    expectEqualTemperedTuning(*engine);
    expectDefaultMap(*engine);
    // The engine reports its folders with a trailing slash.
    const std::string folder = dir.path().string() + "/";
    EXPECT_EQ(std::string(engine->getPlugDir()), folder);
    EXPECT_EQ(std::string(engine->getPatchDir()), folder + "Tarvon Patches/");
    EXPECT_EQ(std::string(engine->getCurrentPatchFilename()), folder + "Tarvon Patches/Tarvon Patch.tarv");
    EXPECT_NEAR(engine->getTempo(), 120.0, 1e-3);
    EXPECT_EQ(engine->getRunStop(), 0);
    EXPECT_EQ(engine->getMidiLearn(), 0);
    // Every pattern cleared with ClearNotes 1: sixteen gated steps of note 0.
    for (int p = 0; p < Tarvon::kNumPatterns; ++p) {
        const TarvonPattern& pattern = engine->getPatternsPtr()[p];
        ASSERT_EQ(pattern.getLength(), 16) << p;
        for (int s = 0; s < 16; ++s) {
            EXPECT_EQ(pattern.getNoteFlags(s), step_t::kGate) << p << " " << s;
            EXPECT_EQ(pattern.getNotePitch(s), 0) << p << " " << s;
        }
    }
}

TEST_F(Startup, AMissingDataFolderIsNoError) {
    const std::filesystem::path absent = dir.path() / "absent";
    // Overrides the folder set in SetUp with one that does not exist.
    setenv("TARVON_DATA_DIR", absent.c_str(), 1);
    {
        auto engine = start();
        expectDefaultSettings(*engine);
        expectDefaultMap(*engine);
        EXPECT_EQ(std::string(engine->getPatchDir()), absent.string() + "/Tarvon Patches/");
        EXPECT_EQ(std::string(engine->getCurrentPatchFilename()),
                  absent.string() + "/Tarvon Patches/Tarvon Patch.tarv");
    }
    // Nothing creates the data folder.
    EXPECT_FALSE(std::filesystem::exists(absent));
}

TEST_F(Startup, WithEveryFilePresentEachOneIsApplied) {
    writeEveryFile();
    auto engine = start();
    const TarvonSettings s = engine->getSettings();
    EXPECT_EQ(s.maxPolyphony, 12);
    EXPECT_EQ(s.autoRun, 0);
    EXPECT_EQ(s.tuningMode, 0);
    EXPECT_FLOAT_EQ(s.bassBoost, 0.5f);
    EXPECT_EQ(s.midiOutputChannel, 2);
    // The tuning name comes back as the full path written into Config.ini.
    EXPECT_EQ(std::string(s.tuning), file("fifths.scl").string());
    // Config.ini's start-up patch name is not used; StartupPatch.ini's is.
    EXPECT_STREQ(engine->getStartupPatch(), "Bass/Acid.tarv");

    // Two degrees (1, 3/2) repeating an octave higher each time from note 0.
    const float* table = engine->getTuningTable();
    // Note 0 is the base, note 1 is degree 3/2, note 2 is the period 2/1; with a base of f, note 1
    // sounds at 1.5 f and note 2 at 2 f.
    EXPECT_FLOAT_EQ(table[0], noteFreqTab[0]);
    EXPECT_FLOAT_EQ(table[1], noteFreqTab[0] * 1.5f);
    EXPECT_FLOAT_EQ(table[2], noteFreqTab[0] * 2.0f);

    EXPECT_EQ(engine->LookupCC(tarvon::kFilterCutoff), 20);
    EXPECT_EQ(engine->LookupCC(tarvon::kOutputVariable1), 21);
    EXPECT_EQ(engine->LookupCC(tarvon::kOutputVariable2), 22);
    // Only the controllers the file names change; the rest keep their defaults.
    EXPECT_EQ(engine->LookupCC(tarvon::kMasterVolume), 7);  // not in the file: default kept

    // The start-up patch replaces the states Config.ini set.
    EXPECT_EQ(std::string(engine->getCurrentPatchFilename()),
              dir.path().string() + "/Tarvon Patches/Bass/Acid.tarv");
    // Filter mode 2 from the patch wins over Config.ini's 5.
    EXPECT_EQ(engine->getFilterMode(), 2);
    EXPECT_FLOAT_EQ(engine->getParameter(tarvon::kFilterCutoff), 0.25f);
    EXPECT_EQ(engine->getCurrentPatternPtr()->getLength(), 7);
}

TEST_F(Startup, WithoutAStartupPatchConfigStatesStay) {
    writeEveryFile();
    std::filesystem::remove(file("StartupPatch.ini"));
    auto engine = start();
    // Without StartupPatch.ini no patch loads, so Config.ini's FilterMode 5 stays.
    EXPECT_EQ(engine->getFilterMode(), 5);
    EXPECT_STREQ(engine->getStartupPatch(), "");
}

// Each file corrupt in turn, the others intact: only what the corrupt file
// would have brought falls back to its default.
TEST_F(Startup, EachCorruptFileLeavesItsOwnDefaultsAndTheRestWorks) {
    // Each case names one file and the content that replaces it; the tuning cases use a zero
    // denominator and a scale that claims twelve degrees but gives one.
    const struct {
        const char* name;
        const char* file;
        std::string content;
    } cases[] = {
        {"config", "Config.ini", garbage()},
        {"tuning", "fifths.scl", "fifths\n2\n3/0\n2/1\n"},
        {"truncated tuning", "fifths.scl", "fifths\n12\n100.0\n"},
        {"controller map", "MidiCC.ini", garbage()},
        {"start-up patch name", "StartupPatch.ini", garbage()},
        {"start-up patch name too long", "StartupPatch.ini", "\"" + std::string(400, 'x') + ".tarv\""},
        {"start-up patch", "Tarvon Patches/Bass/Acid.tarv", garbage()},
        {"wavetable", "Tarvon Data/wtsaw.dat", garbage()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is rebuilt from scratch each time, since the previous engine's destruction
        // wrote files into it.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        writeEveryFile();
        testsupport::writeText(file(c.file), c.content);
        auto engine = start();
        const std::string which = c.file;
        // A corrupt Config.ini brings polyphony back to 6 and exact tuning on, and names no tuning
        // file at all.
        if (which == "Config.ini") {
            EXPECT_EQ(engine->getMaxPolyphony(), 6);
            EXPECT_EQ(engine->getTuningExact(), 1);
            expectEqualTemperedTuning(*engine);  // no tuning file named
        } else {
            EXPECT_EQ(engine->getMaxPolyphony(), 12);
        }
        if (which == "fifths.scl") {
            expectEqualTemperedTuning(*engine);
        } else if (which != "Config.ini") {
            // Any other corrupt file leaves the fifths scale in place: note 1 is still 3/2 of note
            // 0.
            EXPECT_FLOAT_EQ(engine->getTuningTable()[1], noteFreqTab[0] * 1.5f);
        }
        if (which == "MidiCC.ini") {
            expectDefaultMap(*engine);
        } else {
            EXPECT_EQ(engine->LookupCC(tarvon::kFilterCutoff), 20);
        }
        // The start-up patch loads unless the file naming it or the patch itself is the corrupt
        // one; the wavetable path contains no ".tarv".
        const bool patchLoads = which != "StartupPatch.ini" && which.find(".tarv") == std::string::npos;
        if (patchLoads) {
            EXPECT_EQ(engine->getFilterMode(), 2);
        } else {
            // When no patch loads, filter mode stays as Config.ini set it, the current patch name
            // is the default one and cutoff sits at its default 0.5.
            EXPECT_EQ(engine->getFilterMode(), which == "Config.ini" ? 3 : 5);
            EXPECT_EQ(std::string(engine->getCurrentPatchFilename()),
                      dir.path().string() + "/Tarvon Patches/Tarvon Patch.tarv");
            EXPECT_FLOAT_EQ(engine->getParameter(tarvon::kFilterCutoff), 0.5f);
        }
    }
}

// Whatever the data folder names, start-up comes to an end: a tuning file
// that never ends or blocks, any file of the folder made a FIFO, a patch
// folder whose links fan out. What cannot be read is left like a missing
// file and the rest works.
TEST_F(Startup, NothingTheDataFolderNamesCanHangStartUp) {
    enum Kind { kFifo, kTuningName, kLinkFan };
    const struct {
        const char* name;
        Kind kind;
        std::string what;   // the file made a FIFO, or the name given as the tuning
    } cases[] = {
        {"tuning /dev/zero", kTuningName, "/dev/zero"},
        {"tuning a FIFO list", kFifo, "tuning.txt"},
        {"tuning a FIFO scale", kFifo, "fifths.scl"},
        {"start-up patch a FIFO", kFifo, "Tarvon Patches/Bass/Acid.tarv"},
        {"Config.ini a FIFO", kFifo, "Config.ini"},
        {"MidiCC.ini a FIFO", kFifo, "MidiCC.ini"},
        {"StartupPatch.ini a FIFO", kFifo, "StartupPatch.ini"},
        {"a wavetable a FIFO", kFifo, "Tarvon Data/wtsaw.dat"},
        {"linked patch folders", kLinkFan, "Tarvon Patches/Links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        writeEveryFile();
        // Names an endless device as the tuning file in place of the scale.
        if (c.kind == kTuningName) {
            testsupport::writeText(file("Config.ini"), "MaxPolyphony = 12\nTuningMode = 0\nTuning = \"" + c.what + "\"\n");
        } else if (c.kind == kFifo) {
            // For this case Config.ini is rewritten to name the FIFO as its tuning file.
            if (c.what == "tuning.txt")
                testsupport::writeText(file("Config.ini"), "MaxPolyphony = 12\nTuning = \"" + file(c.what).string() + "\"\n");
            std::filesystem::create_directories(file(c.what).parent_path());
            // The regular file written a moment ago is removed so mkfifo can make a FIFO under the
            // same name; mkfifo returns 0 on success.
            std::filesystem::remove(file(c.what));
            ASSERT_EQ(mkfifo(file(c.what).c_str(), 0600), 0);
        } else {
            testsupport::makeLinkFan(file(c.what), 12, 5);
        }
        // The watchdog lives until the end of the iteration, so it spans both start() and the
        // reset below.
        testsupport::Watchdog dog(std::string("start-up and shut-down with ") + c.name);
        auto engine = start();
        const std::string which = c.what;
        // Only a FIFO in place of Config.ini loses the polyphony of 12.
        EXPECT_EQ(engine->getMaxPolyphony(), which == "Config.ini" ? 6 : 12);
        // An unreadable tuning, or a Config.ini that names none, leaves equal temperament;
        // otherwise the fifths scale from writeEveryFile holds.
        if (which == "/dev/zero" || which == "tuning.txt" || which == "fifths.scl" || which == "Config.ini")
            expectEqualTemperedTuning(*engine);
        else
            EXPECT_FLOAT_EQ(engine->getTuningTable()[1], noteFreqTab[0] * 1.5f);
        if (which == "MidiCC.ini") expectDefaultMap(*engine);
        const bool patchLoads = which != "StartupPatch.ini" && which.find("Acid.tarv") == std::string::npos;
        EXPECT_FLOAT_EQ(engine->getParameter(tarvon::kFilterCutoff), patchLoads ? 0.25f : 0.5f);
        engine.reset();
        // The destruction writes must leave the FIFO where it was, not replace it with a regular
        // file.
        if (c.kind == kFifo) {
            EXPECT_TRUE(std::filesystem::is_fifo(file(c.what)));   // not replaced at close
        }
    }
}

// A map that is there but cannot be read (here: far too large to be one)
// holds bindings the engine does not know: closing never writes the
// defaults over it.
TEST_F(Startup, AMapThatCannotBeReadIsNeverWrittenOver) {
    const std::string mine = ";Value of -1 means not assigned\nMidiCC.Filter_Cutoff = 20\n";
    testsupport::writeText(file("MidiCC.ini"), mine);
    // resize_file pads the readable text with zero bytes up to 20 MiB.
    std::filesystem::resize_file(file("MidiCC.ini"), 20 * 1024 * 1024);
    {
        auto engine = start();
        // A map too large to read falls back to the defaults while the engine runs.
        expectDefaultMap(*engine);
    }
    // After destruction both the size and the text at its head are unchanged.
    EXPECT_EQ(std::filesystem::file_size(file("MidiCC.ini")), 20u * 1024 * 1024);
    EXPECT_EQ(testsupport::readText(file("MidiCC.ini")).substr(0, mine.size()), mine);
}

TEST_F(Startup, DestructionKeepsTheMapAndThePatchAndALearnedControllerSurvives) {
    {
        auto engine = start();
        // Learning a controller on each output variable in the reverse order checks that the
        // written map keeps the two apart.
        engine->ReplaceCC(30, tarvon::kOutputVariable2);  // learned on the second "Output Variable"
        engine->ReplaceCC(31, tarvon::kOutputVariable1);
        engine->setParameter(tarvon::kFilterResonance, 0.8f);
    }
    const std::string map = testsupport::readText(file("MidiCC.ini"));
    // The written map starts with the same comment line as the files the engine reads, and holds
    // the default cutoff binding.
    EXPECT_EQ(map.rfind(";Value of -1 means not assigned\n", 0), 0u);
    EXPECT_NE(map.find("MidiCC.Filter_Cutoff = 74\n"), std::string::npos);
    ASSERT_TRUE(std::filesystem::is_regular_file(file("Tarvon Patch.tarv")));

    auto engine = start();
    EXPECT_EQ(engine->LookupCC(tarvon::kOutputVariable2), 30);
    EXPECT_EQ(engine->LookupCC(tarvon::kOutputVariable1), 31);
    auto saved = std::make_unique<TarvonPatch>();
    // The patch written at destruction is read with a separate patch object using the engine's
    // tables, so the check does not depend on the start-up loading it.
    ASSERT_TRUE(saved->Load(engine->getPatchTables(), file("Tarvon Patch.tarv").c_str()));
    EXPECT_FLOAT_EQ(saved->getParameter(tarvon::kFilterResonance), 0.8f);
}

TEST_F(Startup, AFailedWriteAtDestructionLosesNothing) {
    // A folder where the files should go: neither write can succeed.
    std::filesystem::create_directories(file("MidiCC.ini"));
    std::filesystem::create_directories(file("Tarvon Patch.tarv"));
    // A file inside the folder shows the folder was not removed and replaced.
    testsupport::writeText(file("MidiCC.ini") / "kept", "kept");
    start().reset();
    EXPECT_TRUE(std::filesystem::is_directory(file("MidiCC.ini")));
    EXPECT_EQ(testsupport::readText(file("MidiCC.ini") / "kept"), "kept");
    EXPECT_TRUE(std::filesystem::is_directory(file("Tarvon Patch.tarv")));
    // No temporary is left behind.
    int entries = 0;
    // Every entry of the data folder is checked for a ".tmp" name.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
        ++entries;
    }
    // At least the two directories made above remain.
    EXPECT_GE(entries, 2);
}

TEST_F(Startup, ConfigWrittenByThePreferencesReadsBackUnchanged) {
    auto engine = start();
    engine->setMaxPolyphony(9);
    engine->setFilterMode(5);
    engine->setBassBoost(0.25f);
    engine->setTuningFilename("/somewhere/else.scl");
    ASSERT_TRUE(engine->WriteConfig());
    // Resets the settings to their defaults, so the read below has something to restore.
    engine->setDefaultConfig();
    EXPECT_EQ(engine->getMaxPolyphony(), 6);
    EXPECT_TRUE(engine->ReadConfig());
    EXPECT_EQ(engine->getMaxPolyphony(), 9);
    EXPECT_EQ(engine->getFilterMode(), 5);
    EXPECT_FLOAT_EQ(engine->getBassBoost(), 0.25f);
    EXPECT_STREQ(engine->getTuningFilename(), "/somewhere/else.scl");
    // A missing file is read without error and leaves the settings as they were.
    EXPECT_TRUE(engine->ReadConfig("missing.ini"));
    EXPECT_EQ(engine->getMaxPolyphony(), 9);
}

}  // namespace
