// Controls a skin names itself: only entries with a user name that names a
// control class become controls, with the entry's numbers as their settings.
#include <gtest/gtest.h>

#include <fstream>

#include "EditorRig.h"
#include "ScriptedProcessRunner.h"
#include "platform/gui/CFrame.h"

namespace {

// Ten entries go in and seven controls come out: the lowercase class name, Fader and CTextLabel
// entries build nothing, while the rocker whose image is missing is still built.
TEST(SkinBuilder, NamedEntriesBecomeTheControlsTheyName) {
    editortest::EditorRig rig;
    rig.skin.extraLines =
        "VERSION 2\n"
        "COnOffButton ILLUBUTTON1 \"onoff.png\", 10, 400, 30, 30, 0, 0, 0\n"
        "CAnimKnob ILLUBUTTON2 \"knob.png\", 50, 400, 30, 30, 8, 30, 0\n"
        "CVerticalSwitch ILLUBUTTON3 \"twoway.png\", 90, 400, 30, 30, 2, 30, 2\n"
        "CHorizontalSwitch ILLUBUTTON4 \"prescale.png\", 130, 400, 34, 20, 4, 20, 4\n"
        "CMovieBitmap ILLUBUTTON5 \"led.png\", 170, 400, 30, 30, 2, 30, 0\n"
        "CKickButton ILLUBUTTON6 \"kick.png\", 210, 400, 30, 30, 0, 30, 0\n"
        "CRockerSwitch ILLUBUTTON7 \"nosuchimage.png\", 250, 400, 30, 30, 0, 30, 2\n"   // no image: still built
        "ckickbutton ILLUBUTTON8 \"kick.png\", 290, 400, 30, 30, 0, 30, 0\n"          // names compare exactly
        "Fader ILLUBUTTON9 \"kick.png\", 330, 400, 30, 30, 0, 30, 0\n"
        "CTextLabel ILLUBUTTON10 \"kick.png\", 370, 400, 30, 30, 0, 30, 0\n";
    rig.skin.write();
    testsupport::ScriptedProcessRunner runner;
    ASSERT_TRUE(rig.open());
    const int before = rig.frame()->getNbViews();
    ASSERT_TRUE(rig.editor->buildGUI(rig.frame()));
    ASSERT_EQ(rig.editor->getSkinControlCount(), 7);
    // The frame gains exactly one view per built control, so the three skipped entries add nothing
    // to it.
    EXPECT_EQ(rig.frame()->getNbViews(), before + 7);
    // The CMovieBitmap entry comes back as a control whose class name is CMyMovieBitmap.
    const char* classes[7] = {"COnOffButton",    "CAnimKnob",      "CVerticalSwitch", "CHorizontalSwitch",
                              "CMyMovieBitmap", "CKickButton",    "CRockerSwitch"};
    for (int i = 0; i < 7; ++i) {
        VSTGUI::CControl* c = rig.editor->getSkinControl(i);
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->getClassName(), classes[i]);
        EXPECT_EQ(c->getTag(), element::ILLUBUTTON1 + i);
        // Built controls keep the entries' order: tags run on from ILLUBUTTON1, and each x is 40
        // further, so i = 3 is the CHorizontalSwitch at 130.
        EXPECT_EQ(c->getViewSize().left, 10 + 40 * i);
    }
    // Index 6 is the CRockerSwitch naming nosuchimage.png, built without a background.
    EXPECT_EQ(rig.editor->getSkinControl(6)->getBackground(), nullptr);
    // A second run starts the list afresh.
    ASSERT_TRUE(rig.editor->buildGUI(rig.frame()));
    EXPECT_EQ(rig.editor->getSkinControlCount(), 7);
    rig.editor->close();
}

}  // namespace
