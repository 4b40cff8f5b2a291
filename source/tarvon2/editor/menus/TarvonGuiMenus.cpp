// The panel's pop-up menus, made with the panel. The patch menu pops up at
// the patch name, the socket menu at a socket, the pattern, option and
// filter menus at their drop-down rectangles. A menu's commands are found
// by the entry numbers recorded here while the menu is built.
#include <cstdio>

#include "mycommon/menus/CMyOptionMenu.h"
#include "mycommon/skin/Skin.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/registry/FilterModeNames.h"

using namespace VSTGUI;
using menucommand::Entry;

namespace {

constexpr int kPopupStyle = 512;
constexpr int kCheckStyle = 1024;

constexpr Entry kPatternMenu[] = {
    {"Copy Pattern", menucommand::CopyPattern},
    {"Paste Pattern", menucommand::PastePattern},
    {"-", -1},
    {"Transpose +12 semitones", menucommand::TransposeOctaveUp},
    {"Transpose -12 semitones", menucommand::TransposeOctaveDown},
    {"Transpose  +1 semitone", menucommand::TransposeUp},
    {"Transpose  -1 semitone", menucommand::TransposeDown},
    {"-", -1},
    {"Expand pattern", menucommand::ExpandPattern},
    {"Shrink pattern", menucommand::ShrinkPattern},
    {"Duplicate steps", menucommand::DuplicateSteps},
    {"-", -1},
    {"Shift left", menucommand::ShiftLeft},
    {"Shift right", menucommand::ShiftRight},
    {"-", -1},
    {"All notes off", menucommand::AllNotesOff},
    {"All accents off", menucommand::AllAccentsOff},
    {"All slides off", menucommand::AllSlidesOff},
    {"-", -1},
    {"Randomize all", menucommand::RandomizeAll},
    {"Randomize pitches", menucommand::RandomizePitches},
    {"Alter pattern", menucommand::AlterPattern},
    {"Advanced Random...", menucommand::AdvancedRandom},
    {"-", -1},
    {"Import pattern", menucommand::ImportPattern},
    {"Export pattern", menucommand::ExportPattern},
    {"Import Rebirth 338 Patterns", menucommand::ImportRebirth},
};

// The skin entry's text is filled in with the skin's name when built.
constexpr const char* kSkinEntry = "Select Skin [now %s]";

constexpr Entry kOptionMenu[] = {
    {"Activate MIDI learn", menucommand::MidiLearn},
    {"-", -1},
    {"Show Patch Cables", menucommand::ShowCables},
    {"-", -1},
    {"Enable Aux input", menucommand::AuxInput},
    {"Switch to 24dB filter", menucommand::FilterModel},
    {"MG/Delay BPM sync: On", menucommand::BpmSync},
    {"-", -1},
    {"Load MidiCC map", menucommand::LoadMidiCCMap},
    {"Save MidiCC map", menucommand::SaveMidiCCMap},
    {"View Configuration files", menucommand::ViewConfigFiles},
    {"-", -1},
    {kSkinEntry, menucommand::SelectSkin},
    {"Set Default Skin", menucommand::DefaultSkin},
    {"-", -1},
    {"Show Patch Info", menucommand::ShowPatchInfo},
    {"Preferences...", menucommand::Preferences},
    {"-", -1},
    {"Check for update", menucommand::CheckForUpdate},
    // The about box opens from the panel's logo too; the entry comes last
    // so that every entry above keeps its number.
    {"-", -1},
    {"About Tarvon...", menucommand::About},
};

// Adds the rows to the menu and records each command's entry number.
template <size_t N>
void fillMenu(CMyOptionMenu* menu, const Entry (&rows)[N], int* entries, int commandCount, const char* skinName) {
    for (int c = 0; c < commandCount; ++c) entries[c] = -1;
    for (const Entry& row : rows) {
        const int number = menu->getNbEntries();
        char text[320];   // a skin name is at most 255 characters
        if (row.text == kSkinEntry)
            std::snprintf(text, sizeof text, kSkinEntry, skinName);
        else
            std::snprintf(text, sizeof text, "%s", row.text);
        if (menu->addEntry(text) && row.command >= 0) entries[row.command] = number;
    }
}

}  // namespace

void TarvonGui::makePatchMenu(CFrame* target) {
    // An empty rectangle 3 left of and 20 below the patch name's corner:
    // the menu pops up there.
    CRect r = skin->getRect(element::PATCHBUTTON);
    r.offset(-3, 20);
    r.right = r.left;
    r.bottom = r.top;
    patchMenu = new CMyOptionMenu(r, this, element::PATCH_MENU, nullptr, nullptr, kPopupStyle);
    patchMenu->setCurrent(0, false);
    patchMenu->setStyle(kCheckStyle);
    patchMenu->setFont(kNormalFontSmaller);
    patchMenu->addDependent(this);
    // A new panel starts without a bank: program changes wait for a choice.
    bankMenu = nullptr;
    bankPath[0] = 0;
    refreshPatchMenu(patchMenu, nullptr, 0);
    target->addView(patchMenu);
}

void TarvonGui::makeSocketMenu(CFrame* target) {
    socketMenu = new CMyOptionMenu(CRect(0, 0, 0, 0), this, element::SOCKET_MENU, nullptr, nullptr, kPopupStyle);
    socketMenu->addEntry("Disconnect");
    target->addView(socketMenu);
}

void TarvonGui::makePatternMenu(CFrame* target) {
    patternMenu = new CMyOptionMenu(skin->getRect(element::PATTERNDROPDOWN), this, element::PATTERN_MENU, nullptr,
                                    nullptr, kPopupStyle);
    fillMenu(patternMenu, kPatternMenu, patternEntries, menucommand::kPatternCommands, "");
    target->addView(patternMenu);
}

void TarvonGui::makeFilterMenu(CFrame* target) {
    filterMenu = new CMyOptionMenu(skin->getRect(element::FILTERDROPDOWN), this, element::FILTER_MENU, nullptr,
                                   nullptr, kCheckStyle);
    // The filter's modes in order (separators not counted); the names past
    // them name no mode the filter has.
    for (int mode = 0; mode < tarvon::kFilterMenuNames; ++mode) {
        const tarvon::FilterModeName& names = tarvon::kFilterModeNames[mode];
        if (names.menuGroupStarts) filterMenu->addEntry("-");
        filterMenu->addEntry(names.menuEntry);
        if (mode >= tarvon::kFilterModeCount) filterMenu->getEntry(filterMenu->getNbEntries() - 1)->setEnabled(false);
    }
    target->addView(filterMenu);
}

void TarvonGui::makeOptionMenu(CFrame* target) {
    optionMenu = new CMyOptionMenu(skin->getRect(element::OPTIONDROPDOWN), this, element::OPTION_MENU, nullptr,
                                   nullptr, kPopupStyle);
    fillMenu(optionMenu, kOptionMenu, optionEntries, menucommand::kOptionCommands, skin->getName());
    target->addView(optionMenu);
}

int TarvonGui::getPatternEntry(int command) const {
    return command >= 0 && command < menucommand::kPatternCommands ? patternEntries[command] : -1;
}

int TarvonGui::getOptionEntry(int command) const {
    return command >= 0 && command < menucommand::kOptionCommands ? optionEntries[command] : -1;
}

void TarvonGui::filterMenuEvent() {
    if (!filterMenu || !engine) return;
    // The chosen entry's place among the filter names.
    int mode = -1;
    for (int i = 0; i <= filterMenu->getCurrentIndex(); ++i) {
        CMenuItem* item = filterMenu->getEntry(i);
        if (item && !item->isSeparator()) ++mode;
    }
    if (mode >= 0 && mode < tarvon::kFilterModeCount) engine->setFilterMode(mode);
}
