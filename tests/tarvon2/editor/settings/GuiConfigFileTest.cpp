// Gui.ini: what the reader takes from hand-written files, what the writer
// produces, and that the two agree.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "tarvon2/editor/settings/GuiConfigFile.h"

namespace {

// Each Folder owns its own temporary directory, and its path ends in a slash, which is the form
// every call here uses to hand a folder over.
struct Folder {
    testsupport::TempDir dir;
    std::string path() const { return dir.path().string() + "/"; }
    // Binary mode writes the line feeds exactly as given, and the stream truncates, so a second
    // write replaces the whole file, as the skin path test relies on.
    void write(const std::string& text) const { std::ofstream(dir.file("Gui.ini"), std::ios::binary) << text; }
    std::string read() const {
        std::ifstream in(dir.file("Gui.ini"), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// Gives each test its own copy of the default rows (row 0 'q', row 2 'w', row 14 'a'), so results
// are checked against known defaults.
struct Keymap {
    keymap_entry_t rows[keymapsize];
    Keymap() {
        resetKeymap();
        std::memcpy(rows, keymap, sizeof rows);
    }
};

// A missing file returns false, and a field set beforehand to 7 keeps that value.
TEST(GuiConfigFile, MissingFileIsAFailureThatChangesNothing) {
    Folder folder;
    GuiSettings s;
    s.clearConfirm = 7;
    Keymap map;
    EXPECT_FALSE(ReadGuiConfig(folder.path().c_str(), s, map.rows));
    EXPECT_EQ(s.clearConfirm, 7);
}

TEST(GuiConfigFile, EmptyFileKeepsEveryDefault) {
    Folder folder;
    folder.write("");
    GuiSettings s;
    Keymap map;
    ASSERT_TRUE(ReadGuiConfig(folder.path().c_str(), s, map.rows));
    const GuiSettings defaults;
    // Checks byte by byte that an empty file leaves the settings equal to a default-built
    // GuiSettings.
    EXPECT_EQ(std::memcmp(&s, &defaults, sizeof s), 0);
    EXPECT_EQ(map.rows[0].character, 'q');
}

// Each case writes one line into a fresh folder and reads one field through a member pointer. The
// flags keep only the lowest bit, so DisplayCables 4 gives 0 and ProgrammingMode 5 gives 1.
// SkinShowDialog defaults to 1 yet reads 0 from "abc", and "42abc" gives 42, so it is set from the
// number's leading digits.
TEST(GuiConfigFile, ValuesFollowTheirKeysRules) {
    struct Case {
        const char* line;
        int GuiSettings::*field;
        int expected;
    };
    const Case cases[] = {
        {"UseKeyboard = 3", &GuiSettings::useKeyboard, 1},        // lowest bit
        {"UseKeyboard = 2", &GuiSettings::useKeyboard, 0},
        {"usekeyboard = 1", &GuiSettings::useKeyboard, 1},        // any case
        {"UseKeyboard=1", &GuiSettings::useKeyboard, 0},          // one word: no key
        {"UseKeyboard = on", &GuiSettings::useKeyboard, 0},       // not a number: not taken
        {"ClearConfirm = 3", &GuiSettings::clearConfirm, 3},      // kept whole
        {"FunctionButton1 = -2", &GuiSettings::functionButton1, -2},
        {"FunctionButton2 = 12", &GuiSettings::functionButton2, 12},
        {"FloatingDisplay = 0", &GuiSettings::floatingDisplay, 0},
        {"DisplayCables = 4", &GuiSettings::displayCables, 0},
        {"SkinShowDialog = 42abc", &GuiSettings::skinShowDialog, 42},
        {"SkinShowDialog = abc", &GuiSettings::skinShowDialog, 0},
        {"AntiAliasing = 1", &GuiSettings::antiAliasing, 1},
        {"ProgrammingMode = 5", &GuiSettings::programmingMode, 1},
        {"FrameRateLimit = 30", &GuiSettings::frameRateLimit, 30},
        {"; ClearConfirm = 3", &GuiSettings::clearConfirm, 0},    // comment
        {"Bogus = ClearConfirm = 5", &GuiSettings::clearConfirm, 5},   // an unknown key's value is the next key
    };
    for (const Case& c : cases) {
        Folder folder;
        folder.write(std::string(c.line) + "\n");
        GuiSettings s;
        Keymap map;
        ASSERT_TRUE(ReadGuiConfig(folder.path().c_str(), s, map.rows)) << c.line;
        EXPECT_EQ(s.*c.field, c.expected) << c.line;
    }
}

TEST(GuiConfigFile, CableTensionIsKeptWithinZeroToTwo) {
    // Values above 2 drop to 2 and below 0 rise to 0. Text that is not a number leaves the default
    // of 1, and a last line with no line feed is still read.
    const std::pair<const char*, float> cases[] = {{"5", 2.0f}, {"-1", 0.0f}, {"0.25", 0.25f}, {"x", 1.0f}};
    for (const auto& [text, expected] : cases) {
        Folder folder;
        folder.write(std::string("CableTension = ") + text);   // last line without a line feed
        GuiSettings s;
        Keymap map;
        ASSERT_TRUE(ReadGuiConfig(folder.path().c_str(), s, map.rows));
        EXPECT_FLOAT_EQ(s.cableTension, expected) << text;
    }
}

// A quoted path keeps its inner space.
TEST(GuiConfigFile, SkinPathIsQuotedAndBounded) {
    Folder folder;
    GuiSettings s;
    Keymap map;
    folder.write("Skin = \"/home/user/skins/My Skin.skn\"\n");
    ASSERT_TRUE(ReadGuiConfig(folder.path().c_str(), s, map.rows));
    EXPECT_STREQ(s.skinPath, "/home/user/skins/My Skin.skn");

    // A path longer than the field leaves the one read before.
    folder.write("Skin = \"" + std::string(400, 'a') + "\"\nClearConfirm = 1\n");
    ASSERT_TRUE(ReadGuiConfig(folder.path().c_str(), s, map.rows));
    EXPECT_STREQ(s.skinPath, "/home/user/skins/My Skin.skn");
    EXPECT_EQ(s.clearConfirm, 1);

    // Empty quotes clear the path set by the earlier reads of the same settings.
    folder.write("Skin = \"\"\n");
    ASSERT_TRUE(ReadGuiConfig(folder.path().c_str(), s, map.rows));
    EXPECT_STREQ(s.skinPath, "");
}

// Key names are read in any case. "tab" sets virtual key 2 and clears the character, and "Return"
// does the same for runstop (row 13) with key 4. -1 unassigns both fields, two quoted characters
// leave the row alone, and F1 is not a valid name.
TEST(GuiConfigFile, KeymapRowsTakeCharactersKeyNamesOrNothing) {
    Folder folder;
    folder.write(
        "keymap.NOTE1 = tab\n"
        "Keymap.note2 = -1\n"
        "Keymap.note3 = 'ab'\n"
        "Keymap.note4 = 'z'\n"
        "Keymap.runstop = Return\n"
        "Keymap.down = F1\n");
    GuiSettings s;
    Keymap map;
    ASSERT_TRUE(ReadGuiConfig(folder.path().c_str(), s, map.rows));
    EXPECT_EQ(map.rows[0].character, -1);
    EXPECT_EQ(map.rows[0].virtualKey, 2);
    EXPECT_EQ(map.rows[1].character, -1);
    EXPECT_EQ(map.rows[1].virtualKey, -1);
    EXPECT_EQ(map.rows[2].character, 'w');   // unchanged
    EXPECT_EQ(map.rows[3].character, 'z');
    EXPECT_EQ(map.rows[3].virtualKey, -1);
    EXPECT_EQ(map.rows[13].virtualKey, 4);
    EXPECT_EQ(map.rows[13].character, -1);
    EXPECT_EQ(map.rows[14].character, 'a');  // unknown key name: unchanged
}

// ProgrammingMode is set to 1 only to show that the writer never writes it. The header, settings,
// keymap rows, a lone ";" and then the two function buttons come in fixed order, and the tension
// is printed with six decimals.
TEST(GuiConfigFile, WritesItsLinesInOrder) {
    Folder folder;
    GuiSettings s;
    s.programmingMode = 1;
    Keymap map;
    ASSERT_TRUE(WriteGuiConfig(folder.path().c_str(), s, map.rows));
    const std::string text = folder.read();
    const std::string head =
        "; Tarvon GUI configuration\n"
        "; Remember to Save and Reload Configuration when changing values manually.\n"
        "; Value of \"\" means the default skin, Tarvon.skn in this folder, which the installation puts\n"
        "; here; without it, or without this file, the editor does not open\n"
        "Skin = \"\"\n"
        "SkinShowDialog = 1\n"
        "ClearConfirm = 0\n"
        "StickToValue = 1\n"
        "UseKeyboard = 0\n"
        "FloatingDisplay = 1\n"
        "SoftShadows = 0\n"
        "AntiAliasing = 0\n"
        "DisplayCables = 1\n"
        "ShowPatchInfo = 1\n"
        "CableTension = 1.000000\n"
        "FrameRateLimit = 0\n"
        "ShowSplashSequence = 0\n"
        "; Valid keycodes are SPACE,RETURN,BACK,UP,DOWN,LEFT,RIGHT and TAB\n"
        "; Value of -1 means key is not assigned\n"
        "Keymap.note1 = 'q'\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find("Keymap.runstop = SPACE\n"), std::string::npos);
    EXPECT_NE(text.find("Keymap.pitchmode = TAB\n"), std::string::npos);
    const std::string tail = "Keymap.noteoff = 'm'\n;\nFunctionButton1 = -1\nFunctionButton2 = -1\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(text.find("ProgrammingMode"), std::string::npos);
}

// Every written field moves away from its default, except ProgrammingMode, which the writer leaves
// out, so it stays default on both sides and the byte compare can hold.
TEST(GuiConfigFile, WhatIsWrittenReadsBackTheSame) {
    Folder folder;
    GuiSettings written;
    written.functionButton1 = 3;
    written.functionButton2 = -2;
    written.useKeyboard = 1;
    written.skinShowDialog = 0;
    written.clearConfirm = 1;
    written.stickToValue = 0;
    written.floatingDisplay = 0;
    written.softShadows = 1;
    written.displayCables = 0;
    written.showPatchInfo = 0;
    written.frameRateLimit = 25;
    written.antiAliasing = 1;
    written.cableTension = 1.5f;
    written.showSplashSequence = 2;
    std::strcpy(written.skinPath, "/skins/Dark Panel.skn");
    Keymap writtenMap;
    // Row 0 gets virtual key 13, row 5 is unassigned in both fields, and row 13 trades its SPACE
    // key name for the character 'g'.
    writtenMap.rows[0].character = -1;
    writtenMap.rows[0].virtualKey = 13;
    writtenMap.rows[5].character = -1;
    writtenMap.rows[5].virtualKey = -1;
    writtenMap.rows[13].character = 'g';
    writtenMap.rows[13].virtualKey = -1;
    ASSERT_TRUE(WriteGuiConfig(folder.path().c_str(), written, writtenMap.rows));

    GuiSettings read;
    Keymap readMap;
    ASSERT_TRUE(ReadGuiConfig(folder.path().c_str(), read, readMap.rows));
    EXPECT_EQ(std::memcmp(&read, &written, sizeof read), 0);
    for (int i = 0; i < keymapsize; ++i) {
        EXPECT_EQ(readMap.rows[i].character, writtenMap.rows[i].character) << i;
        EXPECT_EQ(readMap.rows[i].virtualKey, writtenMap.rows[i].virtualKey) << i;
    }
}

TEST(GuiConfigFile, WriteIntoAMissingFolderFails) {
    Folder folder;
    GuiSettings s;
    Keymap map;
    // The writer fails when the folder it is given does not exist.
    EXPECT_FALSE(WriteGuiConfig((folder.path() + "no/such/").c_str(), s, map.rows));
}

}  // namespace
