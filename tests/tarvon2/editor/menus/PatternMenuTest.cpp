// The pattern menu: every command by its entry, the clipboard, function
// buttons waiting for a command, text pattern files and ReBirth songs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "MenuRig.h"
#include "RebirthSong.h"
#include "tarvon2/pattern/TarvonPattern.h"

namespace {

using menutest::MenuRig;
namespace rs = rebirthsong;

// Helpers for the pattern tests: current() and pattern(n) reach straight into the engine's pattern
// storage, so n must be a valid pattern index (these tests use up to 127), and pick(entry) chooses
// one top-level entry of the pattern menu.
struct PatternRig : MenuRig {
    TarvonPattern& current() { return *engine->getCurrentPatternPtr(); }
    TarvonPattern& pattern(int n) { return engine->getPatternsPtr()[n]; }
    CMyOptionMenu* menu() { return editor->getPatternMenu(); }
    bool pick(int entry) { return choose(menu(), {entry}); }
};

// Sixteen steps of notes and flags that every command changes.
void fill(TarvonPattern& p) {
    // The length is sixteen, yet the loop below writes every one of kMaxSteps steps, so commands
    // that move or copy steps past the length also meet data.
    p.setLength(16);
    for (int i = 0; i < TarvonPattern::kMaxSteps; ++i) {
        unsigned char flags = 0;
        if (i % 2 == 0) flags |= step_t::kGate;
        if (i % 3 == 0) flags |= step_t::kAccent;
        if (i % 4 == 0) flags |= step_t::kSlide;
        if (i % 5 == 0) flags |= step_t::kUp;
        // Step 0 gets gate, accent, slide and up because 0 divides by 2, 3, 4 and 5; step 6 gets
        // gate and accent; the note is i % 13, so step 13 has note 0 again.
        p.StoreNote(i, step_t(static_cast<unsigned char>(i % 13), flags));
    }
}

// Compares what getBytes writes for each pattern, so two patterns count as equal only when their
// whole serialised form matches.
bool sameBytes(const TarvonPattern& a, const TarvonPattern& b) {
    unsigned char x[TarvonPattern::kByteSize], y[TarvonPattern::kByteSize];
    a.getBytes(x);
    b.getBytes(y);
    return std::memcmp(x, y, sizeof x) == 0;
}

TEST(PatternMenu, EveryEntryRunsItsCommandOnTheCurrentPattern) {
    struct Case {
        int entry;
        const char* title;
        std::function<void(TarvonPattern&)> command;
    };
    const Case cases[] = {
        {3, "Transpose +12 semitones", [](TarvonPattern& p) { p.Transpose(12); }},
        {4, "Transpose -12 semitones", [](TarvonPattern& p) { p.Transpose(-12); }},
        {5, "Transpose  +1 semitone", [](TarvonPattern& p) { p.Transpose(1); }},
        {6, "Transpose  -1 semitone", [](TarvonPattern& p) { p.Transpose(-1); }},
        {8, "Expand pattern", [](TarvonPattern& p) { p.Expand(); }},
        {9, "Shrink pattern", [](TarvonPattern& p) { p.Shrink(); }},
        {10, "Duplicate steps", [](TarvonPattern& p) { p.DuplicateSteps(); }},
        {12, "Shift left", [](TarvonPattern& p) { p.Shift(-1); }},
        {13, "Shift right", [](TarvonPattern& p) { p.Shift(1); }},
        {15, "All notes off", [](TarvonPattern& p) { p.NotesOff(); }},
        {16, "All accents off", [](TarvonPattern& p) { p.AccentsOff(); }},
        {17, "All slides off", [](TarvonPattern& p) { p.SlidesOff(); }},
        {19, "Randomize all", [](TarvonPattern& p) { p.Randomize(); }},
        {20, "Randomize pitches", [](TarvonPattern& p) { p.RandomizePitches(); }},
        {21, "Alter pattern", [](TarvonPattern& p) { p.AlterPattern(); }},
    };
    PatternRig rig;
    ASSERT_TRUE(rig.openPanel());
    rig.engine->setCurrentPattern(7);
    rig.engine->setPatternWriteProtect(1);   // guards step programming only
    // Each case refills the current pattern, runs the command on a copy, and then runs it from the
    // menu; the two results must match byte for byte.
    for (const Case& c : cases) {
        EXPECT_EQ(c.title, MenuRig::titles(rig.menu())[static_cast<size_t>(c.entry)]);
        fill(rig.current());
        TarvonPattern expected = rig.current();
        // Seeding the same way before the copy's command and before the menu pick gives the
        // randomizing commands the same sequence of numbers; without this their results would
        // differ.
        std::srand(42);
        c.command(expected);
        std::srand(42);
        ASSERT_TRUE(rig.pick(c.entry)) << c.title;
        EXPECT_TRUE(sameBytes(expected, rig.current())) << c.title;
        // A second filled pattern shows that the command changed something, so a command that does
        // nothing cannot pass just by matching an untouched copy.
        TarvonPattern untouched;
        fill(untouched);
        EXPECT_FALSE(sameBytes(untouched, rig.current())) << c.title << " changed nothing";
    }
}

// Pattern 2, with prescale 1 and length 12, is copied and then pasted onto pattern 9, which has
// prescale 3; length and steps come from the clipboard while the prescale stays 3.
TEST(PatternMenu, CopyAndPasteKeepTheTargetsPrescale) {
    PatternRig rig;
    ASSERT_TRUE(rig.openPanel());
    fill(rig.pattern(2));
    rig.pattern(2).setPrescale(1);
    rig.pattern(2).setLength(12);
    rig.engine->setCurrentPattern(2);
    ASSERT_TRUE(rig.pick(0));   // Copy Pattern
    rig.pattern(9).setPrescale(3);
    rig.engine->setCurrentPattern(9);
    ASSERT_TRUE(rig.pick(1));   // Paste Pattern
    EXPECT_EQ(3, rig.pattern(9).getPrescale());
    EXPECT_EQ(12, rig.pattern(9).getLength());
    for (int s = 0; s < TarvonPattern::kMaxSteps; ++s) {
        EXPECT_EQ(rig.pattern(2).FetchNote(s)->getNote(), rig.pattern(9).FetchNote(s)->getNote());
        EXPECT_EQ(rig.pattern(2).FetchNote(s)->getFlags(), rig.pattern(9).FetchNote(s)->getFlags());
    }

    // The clipboard belongs to the process: another instance pastes it.
    PatternRig other;
    ASSERT_TRUE(other.openPanel());
    other.engine->setCurrentPattern(4);
    // A second rig in the same process pastes into its pattern 4 and gets length 12 and pattern
    // 2's flags.
    ASSERT_TRUE(other.pick(1));
    EXPECT_EQ(12, other.pattern(4).getLength());
    EXPECT_EQ(rig.pattern(2).FetchNote(3)->getFlags(), other.pattern(4).FetchNote(3)->getFlags());
}

TEST(PatternMenu, AWaitingFunctionButtonTakesTheCommandInsteadOfRunningIt) {
    struct Case {
        int button1, button2;
        int want1, want2;
        bool runs;
    };
    // A button set to -2 takes the chosen entry (12) in place of running it; a button set to -1
    // stays as it is; when both are -2 only the first takes it; with 3 and 5 nothing is waiting
    // and the command runs.
    for (const Case& c : {Case{-2, -1, 12, -1, false}, Case{-1, -2, -1, 12, false}, Case{-2, -2, 12, -1, false},
                          Case{3, 5, 3, 5, true}}) {
        PatternRig rig;
        GuiSettings settings;
        settings.functionButton1 = c.button1;
        settings.functionButton2 = c.button2;
        rig.writeSettings(settings);
        ASSERT_TRUE(rig.openPanel());
        fill(rig.current());
        ASSERT_TRUE(rig.pick(12));   // Shift left
        EXPECT_EQ(c.want1, rig.editor->getSettings().functionButton1);
        EXPECT_EQ(c.want2, rig.editor->getSettings().functionButton2);
        // Shift left moves step 1 (note 1) into step 0, so note 1 means the command ran, and note
        // 0 means the pattern kept its filled step 0.
        EXPECT_EQ(c.runs ? 1 : 0, rig.current().FetchNote(0)->getNote());
    }
}

TEST(PatternMenu, TextPatternsExportAndImportThroughFilePanels) {
    PatternRig rig;
    ASSERT_TRUE(rig.openPanel());
    rig.engine->setCurrentPattern(0);
    fill(rig.current());
    rig.current().setLength(8);
    // Export is entry 25 and import is entry 24; each panel answer queued with code 0 returns the
    // file path.
    const std::string file = rig.dir.file("riff.pat");
    rig.runner.answer(0, file + "\n");
    ASSERT_TRUE(rig.pick(25));   // Export pattern
    rig.editor->idle();
    EXPECT_EQ("Export text pattern", MenuRig::argument(rig.runner.calls.back(), "--title="));
    EXPECT_EQ(rig.folder, MenuRig::argument(rig.runner.calls.back(), "--filename="));
    ASSERT_TRUE(std::filesystem::exists(file));

    rig.engine->setCurrentPattern(30);
    rig.runner.answer(0, file + "\n");
    ASSERT_TRUE(rig.pick(24));   // Import pattern
    rig.editor->idle();
    EXPECT_EQ("Import Text Pattern", MenuRig::argument(rig.runner.calls.back(), "--title="));
    EXPECT_EQ(8, rig.pattern(30).getLength());
    EXPECT_EQ(rig.pattern(0).FetchNote(5)->getNote(), rig.pattern(30).FetchNote(5)->getNote());

    // A cancelled panel and a file that does not open leave the pattern.
    TarvonPattern before = rig.pattern(30);
    rig.runner.answer(1);
    ASSERT_TRUE(rig.pick(24));
    rig.editor->idle();
    rig.runner.answer(0, rig.dir.file("missing.pat") + "\n");
    ASSERT_TRUE(rig.pick(24));
    rig.editor->idle();
    EXPECT_TRUE(sameBytes(before, rig.pattern(30)));
}

// A song whose units set knobs, a selected pattern, and steps that show
// every flag; the second unit's patterns carry note 9.
rs::Bytes unit(unsigned char selected, unsigned char note) {
    // Byte 1 holds the selected pattern and bytes 2 to 7 hold six knob values, 127, 107, 87, 67,
    // 47 and 27; every step of every pattern gets the given note.
    rs::Bytes r = rs::emptyRecord();
    r[1] = selected;
    for (int k = 0; k < 6; ++k) r[2 + k] = static_cast<unsigned char>(127 - 20 * k);
    for (int j = 0; j < rbs303_t::kPatternCount; ++j) {
        r[rs::lengthAt(j)] = static_cast<unsigned char>(j == 1 ? 40 : 16);   // a length past the block's room
        for (int s = 0; s < rbs303_t::kSteps; ++s) r[rs::noteAt(j, s)] = note;
    }
    // Pattern 0's steps 1 to 4 get flags in the byte after their note: a rest, slide with accent,
    // up, and down.
    r[rs::noteAt(0, 1) + 1] = rbs303_t::kRest;
    r[rs::noteAt(0, 2) + 1] = rbs303_t::kSlide | rbs303_t::kAccent;
    r[rs::noteAt(0, 3) + 1] = rbs303_t::kUp;
    r[rs::noteAt(0, 4) + 1] = rbs303_t::kDown;
    return r;
}

TEST(PatternMenu, ARebirthSongFillsTheFirstSixtyFourPatterns) {
    PatternRig rig;
    ASSERT_TRUE(rig.openPanel());
    // Note 7 with a tie at step 20 of all 128 patterns marks the steps that the import should
    // leave alone.
    for (int j = 0; j < 128; ++j) rig.pattern(j).StoreNote(20, step_t(7, step_t::kTie));
    const std::string song = rig.dir.file("song.rbs");
    // Two "303 " units: the first fills patterns 0 to 31 with note 2, and the second fills 32 to
    // 63 with note 9.
    rs::writeFile(song, rs::group({rs::chunk("303 ", unit(5, 2)), rs::chunk("303 ", unit(6, 9))}));
    rig.runner.answer(0, song + "\n");
    ASSERT_TRUE(rig.pick(26));
    rig.editor->idle();
    EXPECT_EQ("Import Rebirth RB-338 Song File", MenuRig::argument(rig.runner.calls.back(), "--title="));

    // The current pattern is 5, the first unit's selected byte.
    EXPECT_EQ(5, rig.engine->getCurrentPattern());
    // Knob k sets the parameter with the index at position k; the fifth knob goes to 49, not 4.
    // For example, k = 2 gives 87 / 127.
    const int parameters[6] = {0, 1, 2, 3, 49, 5};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR((127 - 20 * k) / 127.0f, rig.engine->getParameter(parameters[k]), 1e-6);

    const TarvonPattern& p0 = rig.pattern(0);
    EXPECT_EQ(16, p0.getLength());
    EXPECT_EQ(step_t::kGate, p0.FetchNote(0)->getFlags());
    // The rest step has no flags at all, while every other step also carries the gate flag.
    EXPECT_EQ(0, p0.FetchNote(1)->getFlags());
    EXPECT_EQ(step_t::kGate | step_t::kSlide | step_t::kAccent, p0.FetchNote(2)->getFlags());
    EXPECT_EQ(step_t::kGate | step_t::kUp, p0.FetchNote(3)->getFlags());
    EXPECT_EQ(step_t::kGate | step_t::kDown, p0.FetchNote(4)->getFlags());
    EXPECT_EQ(2, p0.FetchNote(4)->getNote());
    EXPECT_EQ(40, rig.pattern(1).getLength());   // steps past 16 keep what they had
    EXPECT_EQ(7, rig.pattern(1).FetchNote(20)->getNote());
    EXPECT_EQ(9, rig.pattern(32).FetchNote(0)->getNote());
    EXPECT_EQ(9, rig.pattern(63).FetchNote(15)->getNote());
    EXPECT_EQ(7, rig.pattern(64).FetchNote(20)->getNote());   // past pattern 63 nothing changes
    EXPECT_EQ(step_t::kTie, rig.pattern(64).FetchNote(20)->getFlags());
}

// A single unit fills only patterns 0 to 31: pattern 31 gets note 2, and the filled pattern 40
// stays byte for byte.
TEST(PatternMenu, ASongWithOneUnitFillsOnlyItsOwnPatterns) {
    PatternRig rig;
    ASSERT_TRUE(rig.openPanel());
    fill(rig.pattern(40));
    const TarvonPattern before = rig.pattern(40);
    const std::string song = rig.dir.file("one.rbs");
    rs::writeFile(song, rs::group({rs::chunk("303 ", unit(3, 2))}));
    rig.runner.answer(0, song + "\n");
    ASSERT_TRUE(rig.pick(26));
    rig.editor->idle();
    EXPECT_EQ(2, rig.pattern(31).FetchNote(0)->getNote());
    EXPECT_TRUE(sameBytes(before, rig.pattern(40)));
}

TEST(PatternMenu, ASongWithoutUnitsOrACancelledPanelChangesNothing) {
    PatternRig rig;
    ASSERT_TRUE(rig.openPanel());
    rig.engine->setCurrentPattern(11);
    const float cutoff = rig.engine->getParameter(1);
    const std::string song = rig.dir.file("none.rbs");
    // The group has only a "DEVL" chunk, so there is no 303 unit to import.
    rs::writeFile(song, rs::group({rs::chunk("DEVL", rs::Bytes(6, 1))}));
    rig.runner.answer(0, song + "\n");
    ASSERT_TRUE(rig.pick(26));
    rig.editor->idle();
    rig.runner.answer(1);
    ASSERT_TRUE(rig.pick(26));
    rig.editor->idle();
    EXPECT_EQ(11, rig.engine->getCurrentPattern());
    EXPECT_EQ(cutoff, rig.engine->getParameter(1));
    // One panel call per pick, whether the song had nothing to import or the panel was cancelled.
    EXPECT_EQ(2u, rig.runner.calls.size());
}

}  // namespace
