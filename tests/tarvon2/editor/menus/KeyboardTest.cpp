// The computer keyboard: every binding of the key map, the Ctrl shortcuts,
// what keeps the map out of the way, and a key map kept in Gui.ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "FileText.h"
#include "MenuRig.h"
#include "platform/gui/CTextEdit.h"
#include "tarvon2/editor/settings/KeyMap.h"
#include "tarvon2/pattern/TarvonPattern.h"

namespace {

using menutest::MenuRig;

constexpr unsigned char kShift = 1, kAlt = 2, kCtrl = 8;
constexpr unsigned char kBack = 1, kTab = 2, kReturn = 4, kSpace = 7;

VstKeyCode character(int c, unsigned char modifier = 0) { return VstKeyCode{c, 0, modifier}; }
VstKeyCode virtualKey(unsigned char v) { return VstKeyCode{v == kSpace ? ' ' : 0, v, 0}; }

struct KeyRig : MenuRig {
    explicit KeyRig(int useKeyboard = 1) {
        resetKeymap();
        GuiSettings settings;
        settings.useKeyboard = useKeyboard;
        writeSettings(settings);
    }
    ~KeyRig() { resetKeymap(); }
    bool press(VstKeyCode key) { return editor->onKeyDown(key); }
    TarvonPattern& pattern() { return *engine->getCurrentPatternPtr(); }
    const step_t& edited() { return *pattern().FetchNote(engine->getEditNote()); }
};

TEST(Keyboard, EveryBindingDrivesTheStepProgrammer) {
    KeyRig rig;
    ASSERT_TRUE(rig.openPanel());
    rig.engine->setPatternWriteProtect(0);
    rig.engine->setPitchMode(0);

    // The note keys: a piano octave on q..i with the black keys above.
    const char notes[] = {'q', '2', 'w', '3', 'e', 'r', '5', 't', '6', 'y', '7', 'u', 'i'};
    for (int n = 0; n < 13; ++n) {
        ASSERT_TRUE(rig.press(character(notes[n]))) << notes[n];
        EXPECT_EQ(n, rig.edited().getNote()) << notes[n];
    }

    // Step flags of the edited step.
    struct Flag {
        char key;
        unsigned char bit;
    };
    for (const Flag& f : {Flag{'a', step_t::kDown}, Flag{'s', step_t::kUp}, Flag{'d', step_t::kAccent},
                          Flag{'f', step_t::kSlide}, Flag{'p', step_t::kGate}}) {
        const bool before = rig.edited().hasFlag(f.bit);
        ASSERT_TRUE(rig.press(character(f.key)));
        EXPECT_NE(before, rig.edited().hasFlag(f.bit)) << f.key;
    }

    // Edit position: return moves on and wraps at the length, backspace moves back and wraps.
    rig.pattern().setLength(16);
    rig.engine->setEditNote(15);
    ASSERT_TRUE(rig.press(virtualKey(kReturn)));
    EXPECT_EQ(0, rig.engine->getEditNote());
    ASSERT_TRUE(rig.press(virtualKey(kBack)));
    EXPECT_EQ(15, rig.engine->getEditNote());

    // Tab: step-edit advance; a note then moves the edit position on.
    ASSERT_TRUE(rig.press(virtualKey(kTab)));
    EXPECT_EQ(1, rig.engine->getPitchMode());
    rig.engine->setEditNote(3);
    ASSERT_TRUE(rig.press(character('e')));
    EXPECT_EQ(4, rig.pattern().FetchNote(3)->getNote());
    EXPECT_EQ(4, rig.engine->getEditNote());

    // Space runs and stops the sequencer.
    const int running = rig.engine->getRunStop();
    ASSERT_TRUE(rig.press(virtualKey(kSpace)));
    EXPECT_EQ(1 - running, rig.engine->getRunStop());
    ASSERT_TRUE(rig.press(virtualKey(kSpace)));
    EXPECT_EQ(running, rig.engine->getRunStop());

    // b, n and m are taken, and change nothing of the pattern.
    TarvonPattern before = rig.pattern();
    for (char c : {'b', 'n', 'm'}) EXPECT_TRUE(rig.press(character(c))) << c;
    unsigned char a[TarvonPattern::kByteSize], b[TarvonPattern::kByteSize];
    before.getBytes(a);
    rig.pattern().getBytes(b);
    EXPECT_EQ(0, std::memcmp(a, b, sizeof a));

    // x clears the pattern and returns to the first step.
    ASSERT_TRUE(rig.press(character('x')));
    EXPECT_EQ(0, rig.engine->getEditNote());
    EXPECT_EQ(0, rig.pattern().FetchNote(3)->getNote());
}

TEST(Keyboard, ModifiersAndAnOffSwitchKeepTheMapOutOfTheWay) {
    for (int useKeyboard : {0, 1}) {
        KeyRig rig(useKeyboard);
        ASSERT_TRUE(rig.openPanel());
        rig.engine->setPatternWriteProtect(0);
        rig.pattern().StoreNote(rig.engine->getEditNote(), step_t(9, 0));
        const VstKeyCode blocked[] = {character('q', kShift), character('Q', kShift), character('q', kAlt),
                                      character('q', kCtrl)};
        for (VstKeyCode key : blocked) EXPECT_FALSE(rig.press(key));
        EXPECT_EQ(useKeyboard == 1, rig.press(character('q')));
        EXPECT_EQ(useKeyboard ? 0 : 9, rig.edited().getNote());
        EXPECT_FALSE(rig.press(character('z')));   // bound to nothing

        // Ctrl+L works either way.
        const bool cables = rig.editor->getDisplayCables();
        EXPECT_TRUE(rig.press(character('l', kCtrl)));
        EXPECT_EQ(!cables, rig.editor->getDisplayCables());
        EXPECT_TRUE(rig.press(character('L', kCtrl | kShift)));
        EXPECT_EQ(cables, rig.editor->getDisplayCables());
    }
}

TEST(Keyboard, CtrlOpensAndSavesPatches) {
    KeyRig rig;
    const std::string patch = rig.writePatch("k.tarv", 0.3f);
    rig.engine->setCurrentPatchFilename("");
    ASSERT_TRUE(rig.openPanel());

    // Ctrl+S without a current file asks for a name; cancelled, nothing is written.
    rig.runner.answer(1);
    EXPECT_TRUE(rig.press(character('s', kCtrl)));
    rig.editor->idle();
    ASSERT_EQ(1u, rig.runner.calls.size());
    EXPECT_EQ("Save Tarvon Patch", MenuRig::argument(rig.runner.calls[0], "--title="));

    rig.runner.answer(0, patch + "\n");
    EXPECT_TRUE(rig.press(character('o', kCtrl)));
    rig.editor->idle();
    EXPECT_EQ("Open Tarvon Patch", MenuRig::argument(rig.runner.calls[1], "--title="));
    EXPECT_EQ(patch, rig.currentFile());
    EXPECT_NEAR(0.3f, rig.cutoff(), 1e-6);
    EXPECT_EQ("Open Patch (now k)", MenuRig::titles(rig.editor->getPatchMenu())[0]);

    // Ctrl+S now saves under that name without a panel.
    rig.engine->setParameter(menutest::kCutoff, 0.8f);
    EXPECT_TRUE(rig.press(character('s', kCtrl)));
    rig.editor->idle();
    EXPECT_EQ(2u, rig.runner.calls.size());
    rig.engine->setParameter(menutest::kCutoff, 0.0f);
    ASSERT_TRUE(rig.engine->loadPatch(patch.c_str()));
    EXPECT_NEAR(0.8f, rig.cutoff(), 1e-6);

    // Ctrl+Shift+S always asks, and only that.
    const std::string copy = rig.patchFolder() + "copy.tarv";
    rig.runner.answer(0, copy + "\n");
    EXPECT_TRUE(rig.press(character('S', kCtrl | kShift)));
    rig.editor->idle();
    ASSERT_EQ(3u, rig.runner.calls.size());
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(copy, rig.currentFile());
}

TEST(Keyboard, ATextFieldBeingEditedTypesBeforeTheMap) {
    KeyRig rig;
    ASSERT_TRUE(rig.openPanel());
    auto* field = new VSTGUI::CTextEdit(VSTGUI::CRect(0, 0, 80, 16), nullptr, 0, "");
    rig.frame()->addView(field);
    field->takeFocus();
    rig.pattern().StoreNote(rig.engine->getEditNote(), step_t(9, 0));
    EXPECT_TRUE(rig.press(character('q')));
    EXPECT_EQ("q", std::string(field->getText()));
    EXPECT_EQ(9, rig.edited().getNote());
}

TEST(Keyboard, AKeyMapInGuiIniBindsKeysAndIsWrittenBack) {
    KeyRig rig;
    testsupport::writeText(rig.folder + "Gui.ini",
                           "UseKeyboard = 1\nKeymap.NOTE1 = tab\nKeymap.runstop = 'r'\nKeymap.note6 = -1\n");
    ASSERT_TRUE(rig.openPanel());
    rig.engine->setPatternWriteProtect(0);
    rig.engine->setPitchMode(0);

    // The note row comes first in the table and wins the tab key.
    rig.pattern().StoreNote(rig.engine->getEditNote(), step_t(9, 0));
    EXPECT_TRUE(rig.press(virtualKey(kTab)));
    EXPECT_EQ(0, rig.edited().getNote());
    EXPECT_EQ(0, rig.engine->getPitchMode());
    const int running = rig.engine->getRunStop();
    EXPECT_TRUE(rig.press(character('r')));
    EXPECT_EQ(1 - running, rig.engine->getRunStop());
    EXPECT_FALSE(rig.press(virtualKey(kSpace)));

    rig.editor->close();
    const std::string written = testsupport::readText(rig.folder + "Gui.ini");
    EXPECT_NE(std::string::npos, written.find("Keymap.note1 = TAB\n"));
    EXPECT_NE(std::string::npos, written.find("Keymap.runstop = 'r'\n"));
    EXPECT_NE(std::string::npos, written.find("Keymap.note6 = -1\n"));

    // Read back, the file gives the same map.
    keymap_entry_t before[keymapsize];
    std::copy(std::begin(keymap), std::end(keymap), before);
    resetKeymap();
    GuiSettings settings;
    ASSERT_TRUE(ReadGuiConfig(rig.folder.c_str(), settings));
    for (int i = 0; i < keymapsize; ++i) {
        EXPECT_EQ(before[i].character, keymap[i].character) << keymap[i].name;
        EXPECT_EQ(before[i].virtualKey, keymap[i].virtualKey) << keymap[i].name;
    }
}

}  // namespace
