// The option menu's commands by entry, its labels after a panel refresh,
// the about box it opens, and the filter menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "FileText.h"
#include "MenuRig.h"
#include "mycommon/sprites/CMySplashScreen.h"
#include "tarvon2/Dialogs/PatchInfoHandler.h"
#include "tarvon2/Dialogs/PreferencesHandler.h"
#include "tarvon2/Dialogs/RandomHandler.h"
#include "tarvon2/patch/TarvonPatchInfo.h"
#include "tarvon2/pattern/TarvonPattern.h"

namespace {

using menutest::MenuRig;

// Wraps the option menu. `label` indexes the menu's titles directly, so the entry number must be
// below the menu's entry count.
struct OptionRig : MenuRig {
    CMyOptionMenu* menu() { return editor->getOptionMenu(); }
    bool pick(int entry) { return choose(menu(), {entry}); }
    std::string label(int entry) { return MenuRig::titles(menu())[static_cast<size_t>(entry)]; }
};

// Opening the panel refreshes the menu, so the labels already reflect engine state: filter mode 0
// reads "Filter: TB-303 24dB" and the skin entry names the rig's "Test" skin.
TEST(OptionMenu, EntriesInTheirOrder) {
    OptionRig rig;
    rig.engine->setFilterMode(0);
    ASSERT_TRUE(rig.openPanel());
    const std::vector<std::string> built = MenuRig::titles(rig.menu());
    // Copying the first 19 titles needs at least 19 entries. Entries after 18 are not pinned,
    // except the last, which must be the about entry.
    const std::vector<std::string> first19(built.begin(), built.begin() + 19);
    // The refresh at open has already named the states.
    EXPECT_EQ((std::vector<std::string>{"Activate Midi learn", "-", "Show Patch Cables", "-", "Enable Aux Input",
                                        "Filter: TB-303 24dB", "MG/Delay BPM sync: Off", "-", "Load MidiCC map",
                                        "Save MidiCC map", "View Configuration files", "-", "Select Skin [now Test]",
                                        "Set Default Skin", "-", "Show Patch Info", "Preferences...", "-",
                                        "Check for update"}),
              first19);
    EXPECT_EQ("About Tarvon...", built.back());
    // The command-to-entry lookup must agree with the title list: entry 12 is "Select Skin [now
    // Test]" and entry 18 is "Check for update".
    EXPECT_EQ(12, rig.editor->getOptionEntry(menucommand::SelectSkin));
    EXPECT_EQ(18, rig.editor->getOptionEntry(menucommand::CheckForUpdate));
}

// Each pick goes through the scripted presenter, and the toggled entry's label is read back
// straight after the command.
TEST(OptionMenu, SwitchesToggleTheEngineAndTheirLabelsFollow) {
    OptionRig rig;
    ASSERT_TRUE(rig.openPanel());
    ASSERT_TRUE(rig.pick(0));
    EXPECT_EQ(1, rig.engine->getMidiLearn());
    EXPECT_EQ("Deactivate Midi learn", rig.label(0));
    ASSERT_TRUE(rig.pick(0));
    EXPECT_EQ(0, rig.engine->getMidiLearn());
    EXPECT_EQ("Activate Midi learn", rig.label(0));

    ASSERT_TRUE(rig.pick(4));
    EXPECT_EQ(1, rig.engine->getAuxInput());
    EXPECT_EQ("Disable Aux input", rig.label(4));

    // Reading the sync state first lets the test pass whichever value the engine starts with. If
    // it was 1, one pick makes it 0 and the label reads "Off".
    const int sync = rig.engine->getDelaySync();
    ASSERT_TRUE(rig.pick(6));
    EXPECT_EQ(1 - sync, rig.engine->getDelaySync());
    EXPECT_EQ(sync ? "MG/Delay BPM sync: Off" : "MG/Delay BPM sync: On", rig.label(6));

    const bool cables = rig.editor->getDisplayCables();
    ASSERT_TRUE(rig.pick(2));
    EXPECT_EQ(!cables, rig.editor->getDisplayCables());

    // States changed elsewhere show at the next refresh.
    rig.engine->setAuxInput(0);
    // These changes bypass the menu, so the labels only change once UpdateGUI refreshes the panel.
    rig.engine->setMidiLearn(1);
    rig.editor->UpdateGUI();
    EXPECT_EQ("Enable Aux Input", rig.label(4));
    EXPECT_EQ("Deactivate Midi learn", rig.label(0));
}

// Entry 5 cycles modes 2, 3 and 5 in turn. Modes 0, 1 and 4 stay as they are, mode 7 becomes 0,
// and each result gets the matching label.
TEST(OptionMenu, FilterModelStepsThroughItsThreeModels) {
    struct Case {
        int before, after;
        const char* label;
    };
    OptionRig rig;
    ASSERT_TRUE(rig.openPanel());
    // Example: before 5, one pick gives mode 2, labelled "Filter: 18dB/octave". The last case, 7,
    // lands on 0, which leaves the label at "Filter: TB-303 24dB" for the next check.
    for (const Case& c : {Case{2, 3, "Filter: 24dBSO/octave"}, Case{3, 5, "Filter: 24dBSO/octave 2x oversampled"},
                          Case{5, 2, "Filter: 18dB/octave"}, Case{0, 0, "Filter: TB-303 24dB"},
                          Case{1, 1, "Filter: TB-303 18dB"}, Case{4, 4, "Filter: Euler"},
                          Case{7, 0, "Filter: TB-303 24dB"}}) {
        rig.engine->setFilterMode(c.before);
        ASSERT_TRUE(rig.pick(5));
        EXPECT_EQ(c.after, rig.engine->getFilterMode()) << c.before;
        EXPECT_EQ(c.label, rig.label(5)) << c.before;
    }
    // A mode past the six names keeps the label it had.
    rig.engine->setFilterMode(8);
    // Mode 8 has no name, so the refresh keeps the label set by the loop's last case (mode 0).
    rig.editor->UpdateGUI();
    EXPECT_EQ("Filter: TB-303 24dB", rig.label(5));
}

// Saving happens at the idle after the panel's scripted answer, not inside the pick. The recorded
// call's --title argument identifies which panel was shown.
TEST(OptionMenu, ControllerMapsLoadAndSaveThroughFilePanels) {
    OptionRig rig;
    ASSERT_TRUE(rig.openPanel());
    rig.engine->ReplaceCC(74, 1);
    const std::string map = rig.dir.file("knobs.map");
    rig.runner.answer(0, map + "\n");
    ASSERT_TRUE(rig.pick(9));
    rig.editor->idle();
    EXPECT_EQ("Save MidiCC map", MenuRig::argument(rig.runner.calls.back(), "--title="));
    ASSERT_TRUE(std::filesystem::exists(map));

    // Remapping controller 1 before the load means only the saved file can bring back 74.
    rig.engine->ReplaceCC(20, 1);
    ASSERT_NE(74, rig.engine->LookupCC(1));
    rig.runner.answer(0, map + "\n");
    ASSERT_TRUE(rig.pick(8));
    rig.editor->idle();
    EXPECT_EQ("Select MidiCC map", MenuRig::argument(rig.runner.calls.back(), "--title="));
    // The load panel starts in the data folder, which is passed as --filename.
    EXPECT_EQ(rig.folder, MenuRig::argument(rig.runner.calls.back(), "--filename="));
    EXPECT_EQ(74, rig.engine->LookupCC(1));

    // Answer 1 stands for a cancelled panel, so the 21 set just below must survive the idle.
    rig.runner.answer(1);   // cancelled: the map stays
    rig.engine->ReplaceCC(21, 1);
    ASSERT_TRUE(rig.pick(8));
    rig.editor->idle();
    EXPECT_EQ(21, rig.engine->LookupCC(1));
}

// Entry 10 makes three desktop-open calls, one per configuration file in this order. The update
// entry then makes a fourth call whose last argument carries the version query.
TEST(OptionMenu, ConfigurationFilesAndTheUpdatePageOpenOnTheDesktop) {
    OptionRig rig;
    ASSERT_TRUE(rig.openPanel());
    ASSERT_TRUE(rig.pick(10));
    ASSERT_EQ(3u, rig.runner.calls.size());
    const char* names[] = {"Gui.ini", "Config.ini", "MidiCC.ini"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ("xdg-open", rig.runner.calls[i].front());
        EXPECT_EQ(rig.folder + names[i], rig.runner.calls[i].back());
    }
    ASSERT_TRUE(rig.pick(18));
    ASSERT_EQ(4u, rig.runner.calls.size());
    EXPECT_NE(std::string::npos, rig.runner.calls[3].back().find("version=TARVON2.0.0.0X"));
}

// The skin chosen is stored in the settings, and its NAME line shows in the label only after a
// refresh.
TEST(OptionMenu, SkinsAreChosenForTheNextOpening) {
    OptionRig rig;
    ASSERT_TRUE(rig.openPanel());
    rig.skin.fileName = "Other.skn";
    rig.skin.extraLines = "NAME \"Other\"\n";
    rig.skin.write();
    const std::string other = rig.folder + "Other.skn";
    rig.runner.answer(0, other + "\n");
    ASSERT_TRUE(rig.pick(12));
    rig.editor->idle();
    EXPECT_EQ("Select GUI skin", MenuRig::argument(rig.runner.calls.back(), "--title="));
    EXPECT_EQ(other, rig.editor->getSettings().skinPath);
    rig.editor->UpdateGUI();
    EXPECT_EQ("Select Skin [now Other]", rig.label(12));

    // A file that is no skin: the default skin, and nothing remembered.
    const std::string text = rig.dir.file("readme.txt");
    // A plain text file is not taken as a skin, so the stored path falls back to empty, meaning
    // the default skin.
    std::ofstream(text) << "hello\n";
    rig.runner.answer(0, text + "\n");
    ASSERT_TRUE(rig.pick(12));
    rig.editor->idle();
    EXPECT_STREQ("", rig.editor->getSettings().skinPath);

    rig.runner.answer(0, other + "\n");
    ASSERT_TRUE(rig.pick(12));
    rig.editor->idle();
    // Choosing the skin again first proves that Set Default Skin does the clearing. Closing the
    // editor then writes the empty path to Gui.ini.
    ASSERT_TRUE(rig.pick(13));   // Set Default Skin
    EXPECT_STREQ("", rig.editor->getSettings().skinPath);
    rig.editor->close();
    EXPECT_NE(std::string::npos, testsupport::readText(rig.folder + "Gui.ini").find("Skin = \"\"\n"));
}

// The filter menu has 17 entries. Entries 7 and 14 are separators and are skipped, since choosing
// them means nothing.
TEST(FilterMenu, EntriesChooseTheFilterModesAndTheRestNameNone) {
    MenuRig rig;
    ASSERT_TRUE(rig.openPanel());
    CMyOptionMenu* menu = rig.editor->getFilterMenu();
    ASSERT_EQ(17, menu->getNbEntries());
    // Entry -> mode (separators at 7 and 14 not counted); past the tenth no mode.
    const int modes[17] = {0, 1, 2, 3, 4, 5, 6, -1, 7, 8, 9, -1, -1, -1, -1, -1, -1};
    for (int entry = 0; entry < 17; ++entry) {
        if (entry == 7 || entry == 14) continue;
        // Resetting to 2 each time shows that a disabled entry leaves the mode alone.
        rig.engine->setFilterMode(2);
        const bool chosen = rig.choose(menu, {entry});
        EXPECT_EQ(modes[entry] >= 0, chosen) << entry;   // the others are shown disabled
        EXPECT_EQ(modes[entry] >= 0 ? modes[entry] : 2, rig.engine->getFilterMode()) << entry;
    }
    // The menu marks the engine's mode after a refresh.
    rig.engine->setFilterMode(8);
    rig.editor->UpdateGUI();
    EXPECT_EQ("BP->LP 4-Pole", menu->getCurrent()->getTitle());
}

}  // namespace

namespace {

// The script is pushed before the control reports a change, because valueChanged pops the menu up
// and the presenter uses up the next path.
TEST(OptionMenu, TheMenuButtonsPopTheirMenusUp) {
    OptionRig rig;
    ASSERT_TRUE(rig.openPanel());
    VSTGUI::CControl* options = rig.editor->getElement(element::OPTIONMENU);
    rig.presenter.script.push_back({0});
    options->setValue(1.0f);
    rig.editor->valueChanged(options);
    EXPECT_EQ(1, rig.engine->getMidiLearn());

    VSTGUI::CControl* patterns = rig.editor->getElement(element::PATTERNMENU);
    // A gated note on step 1 lets "Shift left" be checked: its note must arrive on step 0. The
    // presenter's shownTitles confirms "Shift right" sits next to it.
    rig.engine->getCurrentPatternPtr()->StoreNote(1, step_t(5, step_t::kGate));
    rig.presenter.script.push_back({12});   // Shift left
    patterns->setValue(1.0f);
    rig.editor->valueChanged(patterns);
    EXPECT_EQ(5, rig.engine->getCurrentPatternPtr()->FetchNote(0)->getNote());
    EXPECT_EQ("Shift right", rig.presenter.shownTitles[13]);
}

}  // namespace

namespace {

// Patch info and preferences are option entries 15 and 16. Advanced Random lives in the pattern
// menu at 22.
TEST(OptionMenu, DialogEntriesOpenTheirDialogs) {
    OptionRig rig;
    ASSERT_TRUE(rig.openPanel());
    ASSERT_TRUE(rig.pick(15));
    EXPECT_TRUE(rig.editor->getPatchInfoHandler()->isOpen());
    ASSERT_TRUE(rig.pick(16));
    EXPECT_TRUE(rig.editor->getPreferencesHandler()->isOpen());
    ASSERT_TRUE(rig.choose(rig.editor->getPatternMenu(), {22}));   // Advanced Random...
    EXPECT_TRUE(rig.editor->getRandomHandler()->isOpen());
}

// The info flag is cleared before the second save, so only the first file carries the text.
TEST(OptionMenu, OpeningAPatchThatCarriesInfoShowsIt) {
    OptionRig rig;
    rig.engine->getPatchInfo()->setText("Play it slow");
    rig.engine->getPatchInfo()->hasInfo = 1;
    const std::string withInfo = rig.writePatch("info.tarv", 0.4f);
    rig.engine->getPatchInfo()->hasInfo = 0;
    const std::string without = rig.writePatch("plain.tarv", 0.5f);
    ASSERT_TRUE(rig.openPanel());
    rig.runner.answer(0, without + "\n");
    // The plain patch is opened first, so the info box cannot already be open when the second open
    // is checked.
    ASSERT_TRUE(rig.choose(rig.editor->getPatchMenu(), {0}));
    rig.editor->idle();
    EXPECT_FALSE(rig.editor->getPatchInfoHandler()->isOpen());
    rig.runner.answer(0, withInfo + "\n");
    ASSERT_TRUE(rig.choose(rig.editor->getPatchMenu(), {0}));
    rig.editor->idle();
    EXPECT_TRUE(rig.editor->getPatchInfoHandler()->isOpen());
}

}  // namespace

namespace {

// Searches only the frame's direct child views and returns the first splash screen found, or null
// when there is none.
CMySplashScreen* aboutBoxOf(VSTGUI::CFrame* frame) {
    for (int i = 0; i < frame->getNbViews(); ++i)
        if (auto* box = dynamic_cast<CMySplashScreen*>(frame->getView(i))) return box;
    return nullptr;
}

TEST(OptionMenu, AboutOpensTheAboutBoxAndAClickClosesIt) {
    OptionRig rig;
    ASSERT_TRUE(rig.openPanel());
    CMySplashScreen* about = aboutBoxOf(rig.frame());
    ASSERT_NE(about, nullptr);
    // The closed size, the open rectangle and the panel's colour at the open rectangle's centre
    // are all recorded before opening, to compare against later.
    const VSTGUI::CRect closed = about->getViewSize();
    const VSTGUI::CRect open = about->getOpenRect();
    const VSTGUI::CPoint centre((open.left + open.right) / 2, (open.top + open.bottom) / 2);
    const std::uint32_t panel = guitest::Snapshot(rig.frame()).rgb(static_cast<int>(centre.x), static_cast<int>(centre.y));
    ASSERT_FALSE(about->isWindowOpened());

    // The about entry is found by its title rather than a fixed number, because the option menu's
    // length is not pinned past entry 18.
    const int entry = MenuRig::entryOf(rig.menu(), "About Tarvon...");
    ASSERT_GE(entry, 0);
    ASSERT_TRUE(rig.pick(entry));
    EXPECT_TRUE(about->isWindowOpened());
    // Opening grows the view to its open rectangle, so the centre pixel now comes from the box's
    // picture.
    EXPECT_EQ(about->getViewSize(), open);
    EXPECT_NE(guitest::Snapshot(rig.frame()).rgb(static_cast<int>(centre.x), static_cast<int>(centre.y)), panel)
        << "the about box's picture covers the panel";

    // A full press and release at the centre closes the box. Its size and the panel pixel return
    // to the values recorded before opening.
    VSTGUI::CPoint at = centre;
    rig.frame()->onMouseDown(at, VSTGUI::CButtonState(VSTGUI::kLButton));
    rig.frame()->onMouseUp(at, VSTGUI::CButtonState(VSTGUI::kLButton));
    EXPECT_FALSE(about->isWindowOpened());
    EXPECT_EQ(about->getViewSize(), closed);
    EXPECT_EQ(guitest::Snapshot(rig.frame()).rgb(static_cast<int>(centre.x), static_cast<int>(centre.y)), panel);
}

}  // namespace
