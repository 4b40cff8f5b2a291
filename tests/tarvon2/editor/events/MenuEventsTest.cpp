// The buttons that step through the patch folder and open the menus: the
// next and previous patch follow the folder's listing past its folders,
// a function button runs the pattern menu's entry it keeps, and a button
// that opened a menu does not stay held after the menu took its release.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PanelRig.h"
#include "mycommon/files/dirEntry.h"
#include "mycommon/files/dirList.h"
#include "mycommon/menus/CMyOptionMenu.h"
#include "platform/gui/CKickButton.h"

namespace {

using paneltest::PanelOptions;
using paneltest::PanelRig;

// The patch files of the patch folder in the order the panel walks them
// (folders are entries of the listing too; their files follow them).
std::vector<std::string> walkOrder(const std::string& patchFolder) {
    dirList list;
    list.setDirectory(patchFolder.c_str());
    list.setExtensionFilter("tarv");
    list.refresh();
    std::vector<std::string> files;
    for (int i = 0; const dirEntry* e = list.getEntry(i); ++i) {
        if (e->isDirectory()) continue;
        files.push_back(std::string(e->getPath()) + "/" + e->getFilename());
    }
    return files;
}

struct PatchFolder {
    std::string folder;   // the patch folder, no closing slash
    std::vector<std::string> files;
};

// Four patches, two of them in sub-folders, each with its own cutoff.
PatchFolder writePatches(PanelRig& rig) {
    namespace fs = std::filesystem;
    PatchFolder p;
    p.folder = rig.folder + "Tarvon Patches";
    fs::create_directories(p.folder + "/bank one");
    fs::create_directories(p.folder + "/bank two");
    const char* names[] = {"first.tarv", "bank one/second.tarv", "bank two/third.tarv", "last.tarv"};
    float cutoff = 0.1f;
    for (const char* name : names) {
        rig.engine->setParameter(1, cutoff);
        cutoff += 0.2f;
        EXPECT_TRUE(rig.engine->savePatch((p.folder + "/" + name).c_str()));
    }
    p.files = walkOrder(p.folder);
    EXPECT_EQ(p.files.size(), 4u);
    return p;
}

TEST(PatchButtons, NextAndPreviousWalkThePatchFilesPastTheFolders) {
    PanelRig rig;
    const PatchFolder patches = writePatches(rig);
    ASSERT_TRUE(rig.reopen());   // the panel lists the folder as it opens

    ASSERT_TRUE(rig.editor->loadPatch(patches.files[0].c_str()));
    for (size_t i = 1; i < patches.files.size(); ++i) {
        rig.click(element::NEXTPATCHBUTTON);
        EXPECT_EQ(std::string(rig.engine->getCurrentPatchFilename()), patches.files[i]);
    }
    rig.click(element::NEXTPATCHBUTTON);   // after the last: stays
    EXPECT_EQ(std::string(rig.engine->getCurrentPatchFilename()), patches.files.back());
    for (size_t i = patches.files.size() - 1; i-- > 0;) {
        rig.click(element::PREVPATCHBUTTON);
        EXPECT_EQ(std::string(rig.engine->getCurrentPatchFilename()), patches.files[i]);
    }
    // The knob shows what the loaded patch brought.
    EXPECT_FLOAT_EQ(rig.element(element::CUTOFFKNOB)->getValue(), rig.engine->getParameter(1));
}

TEST(PatchButtons, OutsideThePatchFolderNextLoadsTheFirstPatchAndPreviousNothing) {
    PanelRig rig;
    const PatchFolder patches = writePatches(rig);
    ASSERT_TRUE(rig.engine->savePatch((rig.folder + "elsewhere.tarv").c_str()));
    ASSERT_TRUE(rig.reopen());
    rig.click(element::PREVPATCHBUTTON);
    EXPECT_EQ(std::string(rig.engine->getCurrentPatchFilename()), rig.folder + "elsewhere.tarv");
    rig.click(element::NEXTPATCHBUTTON);
    EXPECT_EQ(std::string(rig.engine->getCurrentPatchFilename()), patches.files[0]);
}

TEST(MenuButtons, AButtonThatOpenedAMenuIsReleasedWhenTheMenuCloses) {
    PanelRig rig;
    for (int tag : {element::PATTERNMENU, element::OPTIONMENU, element::PATCHBUTTON}) {
        CMyOptionMenu* menu = rig.editor->getMenu(tag == element::PATTERNMENU ? element::PATTERN_MENU
                                                  : tag == element::OPTIONMENU ? element::OPTION_MENU
                                                                               : element::PATCH_MENU);
        if (menu->getNbEntries() == 0) menu->addEntry("entry");   // a menu pops up only with entries to show
        rig.menus.script.push_back({});
        // The menu's own loop takes the release: no release reaches the button.
        rig.down(rig.centre(tag));
        EXPECT_TRUE(rig.menus.script.empty()) << tag;   // it popped up
        EXPECT_EQ(rig.editor->getEditedTag(), -1) << tag;
        EXPECT_FLOAT_EQ(rig.element(tag)->getValue(), 0.0f) << tag;
        rig.up(rig.centre(tag));   // a late release changes nothing
        EXPECT_EQ(rig.editor->getEditedTag(), -1) << tag;
    }
}

TEST(MenuButtons, AFunctionButtonRunsThePatternMenuEntryItKeeps) {
    PanelOptions options;
    options.settings.functionButton1 = 3;
    PanelRig rig(options);
    CMyOptionMenu* patternMenu = rig.editor->getMenu(element::PATTERN_MENU);
    patternMenu->removeAllEntry();
    for (const char* entry : {"Copy Pattern", "Paste Pattern", "-", "Transpose +12 semitones"}) patternMenu->addEntry(entry);
    // The panel builds no function button; any control with its tag acts as one.
    auto* button = new VSTGUI::CKickButton(VSTGUI::CRect(700, 500, 710, 510), rig.editor, element::FUNCTIONBUTTON1,
                                           VSTGUI::CCoord(10), nullptr);
    rig.frame()->addView(button);
    rig.click(VSTGUI::CPoint(705, 505));
    EXPECT_EQ(patternMenu->getCurrentIndex(), 3);
}

}  // namespace
