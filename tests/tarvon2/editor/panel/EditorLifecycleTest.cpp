// Opening and closing the editor's panel: the three ways an open fails and
// what the user is told, the skin's choice and size, open/close/open, and
// Gui.ini through it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "EditorRig.h"
#include "FileText.h"
#include "ScriptedProcessRunner.h"
#include "mycommon/skin/Skin.h"
#include "platform/gui/CFrame.h"

namespace {

using editortest::EditorRig;
using testsupport::ScriptedProcessRunner;

// The alerts shown so far, as "heading | text" from the desktop program's arguments.
std::vector<std::string> alerts(const ScriptedProcessRunner& runner) {
    std::vector<std::string> out;
    for (const auto& argv : runner.calls)
        for (const std::string& a : argv)
            if (a.rfind("--text=", 0) == 0) out.push_back(a.substr(7));
    return out;
}

std::string guiIni(const EditorRig& rig) { return testsupport::readText(rig.dir.path() / "Gui.ini"); }

TEST(EditorLifecycle, WithoutGuiIniTheOpenFailsAndTheCloseWritesOne) {
    EditorRig rig(/*withGuiIni=*/false);
    ScriptedProcessRunner runner;
    EXPECT_FALSE(rig.open());
    EXPECT_EQ(rig.frame(), nullptr);
    EXPECT_FALSE(rig.editor->isOpened());
    ASSERT_EQ(alerts(runner).size(), 1u);
    EXPECT_EQ(alerts(runner)[0],
              "Quintessonic Tarvon\n\nThis plug-in needs to be reinstalled for this user account");

    rig.editor->close();
    EXPECT_NE(guiIni(rig).find("Skin = \"\"\n"), std::string::npos);
    EXPECT_TRUE(rig.open());   // the file the close wrote lets the next open proceed
    EXPECT_EQ(alerts(runner).size(), 1u);
    rig.editor->close();
}

TEST(EditorLifecycle, WithoutASkinFileTheOpenFailsWithOneAlert) {
    EditorRig rig(/*withGuiIni=*/true, /*withSkin=*/false);
    ScriptedProcessRunner runner;
    EXPECT_FALSE(rig.open());
    EXPECT_EQ(rig.frame(), nullptr);
    EXPECT_FALSE(rig.editor->isSkinValid());
    const auto shown = alerts(runner);
    ASSERT_EQ(shown.size(), 1u);   // skin selection and open do not both tell
    EXPECT_EQ(shown[0], std::string("Tarvon Error\n\nThere is a problem locating some of the files needed to run Tarvon. "
                                    "Please try reinstalling, or contact support@quintessonic.example for assistance."));
    rig.editor->close();
}

// A skin lacking an image the panel cannot do without: the open fails with
// the skin alert, the choice of skin is forgotten, the next open uses the
// default skin.
TEST(EditorLifecycle, ASkinLackingAMandatoryImageIsAbandoned) {
    for (int missing : {element::BACKGROUND, element::CUTOFFKNOB, element::STEPSDIGITS, element::VCO2LED8,
                        element::SOCKET1, element::VCKNOB3, element::DISPBACKGROUND}) {
        EditorRig rig;
        editortest::TestSkin broken = rig.skin;
        broken.fileName = "Broken.skn";
        broken.withoutImage = {missing};
        broken.write();
        GuiSettings s;
        std::snprintf(s.skinPath, sizeof s.skinPath, "%sBroken.skn", rig.folder.c_str());
        WriteGuiConfig(rig.folder.c_str(), s);

        ScriptedProcessRunner runner;
        EXPECT_FALSE(rig.open()) << missing;
        const auto shown = alerts(runner);
        ASSERT_EQ(shown.size(), 1u) << missing;
        EXPECT_EQ(shown[0],
                  "Tarvon Error\n\nThere is a problem with the skin definition. Reverting to Default Skin. \n"
                  "Try closing/reopening the window, or restarting the plug-in. ")
            << missing;
        EXPECT_FALSE(rig.editor->isSkinValid());
        if (missing == element::CUTOFFKNOB) {
            // The build stopped right after the first knob.
            EXPECT_NE(rig.editor->getElement(element::TUNINGKNOB), nullptr);
            EXPECT_EQ(rig.editor->getElement(element::CUTOFFKNOB), nullptr);
            EXPECT_EQ(rig.editor->getElement(element::RESONANCEKNOB), nullptr);
        }
        rig.editor->close();
        EXPECT_NE(guiIni(rig).find("Skin = \"\"\n"), std::string::npos) << missing;

        ASSERT_TRUE(rig.open()) << missing;
        EXPECT_TRUE(rig.editor->isSkinValid()) << missing;
        EXPECT_NE(rig.editor->getElement(element::VCKNOB3), nullptr) << missing;
        rig.editor->close();
    }
}

// An open that fails leaves no editor to look in on its alert, and a host
// may close the editor or the plug-in at once: the alert goes on on its own
// and stays up when the editor goes.
TEST(EditorLifecycle, TheAlertOfAFailedOpenOutlivesTheEditor) {
    struct Case {
        const char* name;
        bool withGuiIni, withSkin;
        int missingImage;   // -1: none
    } cases[] = {{"no Gui.ini", false, true, -1},
                 {"no skin file", true, false, -1},
                 {"no panel image", true, true, element::BACKGROUND},
                 {"no knob image", true, true, element::CUTOFFKNOB}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedProcessRunner runner;
        {
            EditorRig rig(c.withGuiIni, c.withSkin);
            if (c.missingImage >= 0) {
                editortest::TestSkin broken = rig.skin;
                broken.fileName = "Broken.skn";
                broken.withoutImage = {c.missingImage};
                broken.write();
                GuiSettings s;
                std::snprintf(s.skinPath, sizeof s.skinPath, "%sBroken.skn", rig.folder.c_str());
                WriteGuiConfig(rig.folder.c_str(), s);
            }
            EXPECT_FALSE(rig.open());
            ASSERT_EQ(alerts(runner).size(), 1u);
            EXPECT_TRUE(runner.lastOptions.detach);
            rig.editor->close();
        }
        EXPECT_EQ(runner.killed(), 0);
        EXPECT_EQ(runner.running(), 0);
    }
}

constexpr const char* kSkinAlert =
    "Tarvon Error\n\nThere is a problem with the skin definition. Reverting to Default Skin. \n"
    "Try closing/reopening the window, or restarting the plug-in. ";

// Gui.ini names a skin "Chosen.skn": the test skin with another BACKGROUND line.
void chooseSkinWithBackground(EditorRig& rig, const std::string& backgroundLine) {
    editortest::TestSkin chosen = rig.skin;
    chosen.fileName = "Chosen.skn";
    chosen.without = {element::BACKGROUND};
    chosen.extraLines = backgroundLine;
    chosen.write();
    GuiSettings s;
    std::snprintf(s.skinPath, sizeof s.skinPath, "%sChosen.skn", rig.folder.c_str());
    WriteGuiConfig(rig.folder.c_str(), s);
}

// A skin asking for a window larger than any panel needs (the window comes
// from the BACKGROUND's right and bottom edges) is refused with the skin
// alert for the default skin, and the setting forgets it.
TEST(EditorLifecycle, ASkinAskingForAnOversizedWindowIsRefused) {
    struct Case {
        const char* background;
        bool refused;
        int width, height;   // of the window, when the chosen skin is used
    } cases[] = {
        {"BACKGROUND \"background.png\", 0, 0, 32767, 32767\n", true, 0, 0},
        {"BACKGROUND \"background.png\", 30000, 30000, 10, 10\n", true, 0, 0},
        {"BACKGROUND \"background.png\", 0, 0, 4099, 525\n", true, 0, 0},
        {"BACKGROUND \"background.png\", 0, 0, 722, 4098\n", true, 0, 0},
        {"BACKGROUND \"background.png\", 0, 0, 4098, 4097\n", false, 4096, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        EditorRig rig;
        chooseSkinWithBackground(rig, c.background);
        ScriptedProcessRunner runner;
        ASSERT_TRUE(rig.open());
        ERect* r = nullptr;
        ASSERT_TRUE(rig.editor->getRect(&r));
        if (c.refused) {
            EXPECT_EQ(alerts(runner), std::vector<std::string>{kSkinAlert});
            EXPECT_EQ(r->right, editortest::kPanelWidth - 2);   // the default skin's window
            EXPECT_EQ(r->bottom, editortest::kPanelHeight - 1);
            EXPECT_EQ(rig.frame()->getViewSize(), VSTGUI::CRect(0, 0, editortest::kPanelWidth, editortest::kPanelHeight));
        } else {
            EXPECT_TRUE(alerts(runner).empty());
            EXPECT_EQ(r->right, c.width);
            EXPECT_EQ(r->bottom, c.height);
        }
        rig.editor->close();
        EXPECT_EQ(guiIni(rig).find("Chosen.skn") == std::string::npos, c.refused);
    }
}

// A skin picture larger than any panel needs, or a small file declaring
// such a picture in its header, is not decoded: the skin goes as for a
// missing image, and the next open uses the default skin.
TEST(EditorLifecycle, ASkinPictureBeyondTheSizeBoundsIsAbandoned) {
    EditorRig rig;
    ASSERT_TRUE(guitest::writeStripPng(rig.folder + "wide.png", {0x303840}, 16385, 1));
    // The header of a 2 x 2 picture made to declare 20000 x 20000 pixels.
    ASSERT_TRUE(guitest::writeStripPng(rig.folder + "liar.png", {0x303840}, 2, 2));
    std::string liar = testsupport::readText(rig.folder + "liar.png");
    ASSERT_GT(liar.size(), 24u);
    liar.replace(16, 8, std::string("\0\0\x4e\x20\0\0\x4e\x20", 8));
    testsupport::writeText(rig.folder + "liar.png", liar);
    for (const char* picture : {"wide.png", "liar.png"}) {
        SCOPED_TRACE(picture);
        chooseSkinWithBackground(rig, std::string("BACKGROUND \"") + picture + "\", 0, 0, 722, 525\n");
        ScriptedProcessRunner runner;
        EXPECT_FALSE(rig.open());
        EXPECT_EQ(alerts(runner), std::vector<std::string>{kSkinAlert});
        rig.editor->close();
        EXPECT_NE(guiIni(rig).find("Skin = \"\"\n"), std::string::npos);
        ASSERT_TRUE(rig.open());
        EXPECT_TRUE(rig.editor->isSkinValid());
        rig.editor->close();
    }
}

// An element whose height is zero is no element: mandatory ones abandon the
// skin, and nothing divides by the height.
TEST(EditorLifecycle, AnElementWithoutHeightIsMissing) {
    EditorRig rig;
    rig.skin.extraLines = "CUTOFFKNOB \"knob.png\", 10, 10, 30, 0\n";
    rig.skin.without = {element::CUTOFFKNOB};
    rig.skin.write();
    ScriptedProcessRunner runner;
    EXPECT_FALSE(rig.open());
    EXPECT_EQ(alerts(runner).size(), 1u);
    rig.editor->close();
}

TEST(EditorLifecycle, OptionalElementsMayBeLeftOut) {
    EditorRig rig;
    rig.skin.without = {element::MIDILED, element::DISTORTIONSWITCH, element::TRIPLETBUTTON, element::PITCHKEYBOARD};
    rig.skin.write();
    ScriptedProcessRunner runner;
    ASSERT_TRUE(rig.open());
    EXPECT_TRUE(alerts(runner).empty());
    for (int id : rig.skin.without) EXPECT_EQ(rig.editor->getElement(id), nullptr) << id;
    EXPECT_NE(rig.editor->getElement(element::VOLUMEKNOB), nullptr);
    rig.editor->setMidiLed(true);   // no light to light
    rig.editor->close();
}

// The panel table says how the builder treats each element: the elements
// this skin gives the panel are built from, the optional ones among them
// may go without their image (all at once, too), and an element built
// without a check abandons the skin as a mandatory one does.
TEST(EditorLifecycle, TheBuilderTreatsEachElementAsThePanelTableSays) {
    for (const editortest::ElementSpec& e : editortest::panelElements()) {
        const ElementUse use = elementUse(e.id);
        if (e.optional)
            EXPECT_EQ(use, ElementUse::Optional) << editortest::elementName(e.id);
        else
            EXPECT_TRUE(use == ElementUse::Mandatory || use == ElementUse::Unchecked) << editortest::elementName(e.id);
    }
    {
        EditorRig rig;
        for (const skin_token_t& row : token_tab)
            if (elementUse(row.id) == ElementUse::Optional) rig.skin.withoutImage.insert(row.id);
        ASSERT_EQ(rig.skin.withoutImage.size(), 5u);
        rig.skin.write();
        ScriptedProcessRunner runner;
        ASSERT_TRUE(rig.open());
        EXPECT_TRUE(alerts(runner).empty());
        for (int id : rig.skin.withoutImage) EXPECT_EQ(rig.editor->getElement(id), nullptr) << id;
        rig.editor->close();
    }
    for (int unchecked : {element::NEXTPATCHBUTTON, element::PRESCALESWITCH, element::NOTESWITCH}) {
        EditorRig rig;
        rig.skin.withoutImage = {unchecked};
        rig.skin.write();
        ScriptedProcessRunner runner;
        EXPECT_FALSE(rig.open()) << unchecked;
        EXPECT_EQ(alerts(runner).size(), 1u) << unchecked;
        EXPECT_FALSE(rig.editor->isSkinValid()) << unchecked;
        rig.editor->close();
    }
}

TEST(EditorLifecycle, OpenCloseOpenBuildsANewPanelEachTime) {
    EditorRig rig;
    ScriptedProcessRunner runner;
    EXPECT_TRUE(rig.open());
    VSTGUI::CControl* first = rig.editor->getElement(element::CUTOFFKNOB);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(rig.editor->isOpened());
    rig.editor->close();
    EXPECT_FALSE(rig.editor->isOpened());
    EXPECT_EQ(rig.frame(), nullptr);
    EXPECT_EQ(rig.editor->getElement(element::CUTOFFKNOB), nullptr);
    EXPECT_EQ(rig.editor->getSkin(), nullptr);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(rig.open());
        EXPECT_NE(rig.editor->getElement(element::CUTOFFKNOB), nullptr);
        EXPECT_EQ(rig.editor->getEditedTag(), -1);
        rig.editor->idle();
        rig.editor->close();
    }
    EXPECT_TRUE(alerts(runner).empty());
}

TEST(EditorLifecycle, TwoInstancesOpenAtOnce) {
    EditorRig a;
    EditorRig b;
    ScriptedProcessRunner runner;
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(b.open());
    a.engine->setParameter(1, 0.25f);
    b.engine->setParameter(1, 0.75f);
    EXPECT_FLOAT_EQ(a.editor->getElement(element::CUTOFFKNOB)->getValue(), 0.25f);
    EXPECT_FLOAT_EQ(b.editor->getElement(element::CUTOFFKNOB)->getValue(), 0.75f);
    a.editor->close();
    b.editor->idle();
    b.editor->close();
}

TEST(EditorLifecycle, TheWindowAndPanelTakeTheirSizeFromTheBackground) {
    EditorRig rig;
    ERect* r = nullptr;
    ASSERT_TRUE(rig.editor->getRect(&r));
    EXPECT_EQ(r->right - r->left, 722);   // before any skin
    EXPECT_EQ(r->bottom - r->top, 525);
    ScriptedProcessRunner runner;
    ASSERT_TRUE(rig.open());
    EXPECT_EQ(r->right, editortest::kPanelWidth - 2);
    EXPECT_EQ(r->bottom, editortest::kPanelHeight - 1);
    EXPECT_EQ(rig.frame()->getViewSize(), VSTGUI::CRect(0, 0, editortest::kPanelWidth, editortest::kPanelHeight));
    EXPECT_EQ(rig.editor->getPanelWidth(), editortest::kPanelWidth);
    EXPECT_EQ(rig.editor->getPanelHeight(), editortest::kPanelHeight);
    rig.editor->close();
}

TEST(EditorLifecycle, CordStyleComesFromAChosenSkinOnly) {
    EditorRig rig;
    rig.skin.extraLines = "CABLETYPE 2\n";
    rig.skin.write();   // the default skin says 2 as well
    editortest::TestSkin chosen = rig.skin;
    chosen.fileName = "Chosen.skn";
    chosen.write();
    ScriptedProcessRunner runner;
    ASSERT_TRUE(rig.open());
    EXPECT_EQ(rig.editor->getCableType(), 0);
    rig.editor->close();

    GuiSettings s;
    std::snprintf(s.skinPath, sizeof s.skinPath, "%sChosen.skn", rig.folder.c_str());
    WriteGuiConfig(rig.folder.c_str(), s);
    ASSERT_TRUE(rig.open());
    EXPECT_EQ(rig.editor->getCableType(), 2);
    rig.editor->close();
    EXPECT_NE(guiIni(rig).find("Chosen.skn"), std::string::npos);   // the choice is kept
}

TEST(EditorLifecycle, AChosenSkinThatIsNoSkinFallsBackToTheDefaultQuietly) {
    EditorRig rig;
    for (const char* name : {"NoSuchFile.skn", "Gui.ini"}) {
        GuiSettings s;
        std::snprintf(s.skinPath, sizeof s.skinPath, "%s%s", rig.folder.c_str(), name);
        WriteGuiConfig(rig.folder.c_str(), s);
        ScriptedProcessRunner runner;
        ASSERT_TRUE(rig.open()) << name;
        EXPECT_TRUE(alerts(runner).empty()) << name;
        EXPECT_STREQ(rig.editor->getSkin()->getName(), "Test");
        rig.editor->close();
    }
}

TEST(EditorLifecycle, AntiAliasingAndTheSplashAreSwitchedOffByOpen) {
    EditorRig rig;
    GuiSettings s;
    s.antiAliasing = 1;
    s.showSplashSequence = 3;
    s.clearConfirm = 1;
    WriteGuiConfig(rig.folder.c_str(), s);
    ScriptedProcessRunner runner;
    ASSERT_TRUE(rig.open());
    EXPECT_EQ(rig.editor->getAntiAliasing(), 0);
    EXPECT_EQ(rig.editor->getSettings().clearConfirm, 1);
    rig.editor->close();
    const std::string ini = guiIni(rig);
    EXPECT_NE(ini.find("AntiAliasing = 0\n"), std::string::npos);
    EXPECT_NE(ini.find("ShowSplashSequence = 0\n"), std::string::npos);
    EXPECT_NE(ini.find("ClearConfirm = 1\n"), std::string::npos);
}

// Destroying the plug-in with its panel open releases the panel and still
// keeps the user's settings.
TEST(EditorLifecycle, DestructionWhileOpen) {
    ScriptedProcessRunner runner;
    EditorRig rig;
    ASSERT_TRUE(rig.open());
    std::filesystem::remove(rig.dir.path() / "Gui.ini");
    delete rig.engine;
    rig.engine = nullptr;
    EXPECT_NE(guiIni(rig).find("; Tarvon GUI configuration"), std::string::npos);
}

}  // namespace
