// The panel as users see it: the default skin that tools/skingen draws at
// build time, built into a frame off-screen. The render is kept in the
// build tree (editor-panel.png) for a reviewer to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "EditorRig.h"
#include "ScriptedProcessRunner.h"
#include "mycommon/patchbay/CPatchSocket.h"
#include "mycommon/skin/Skin.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/elements/ParameterTags.h"

namespace {

namespace fs = std::filesystem;
using VSTGUI::CControl;
using VSTGUI::CRect;

// The generated skin copied into the rig's data folder.
void installGeneratedSkin(const editortest::EditorRig& rig) {
    const fs::path built = fs::path(TARVON_BINARY_DIR) / "data";
    fs::copy_file(built / "Tarvon.skn", rig.dir.path() / "Tarvon.skn", fs::copy_options::overwrite_existing);
    fs::copy(built / "Tarvon Skin", rig.dir.path() / "Tarvon Skin",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

TEST(GeneratedSkin, EveryElementOfTheDefaultSkinBecomesItsControl) {
    editortest::EditorRig rig(/*withGuiIni=*/true, /*withSkin=*/false);
    installGeneratedSkin(rig);
    testsupport::ScriptedProcessRunner runner;
    ASSERT_TRUE(rig.open());
    EXPECT_TRUE(runner.calls.empty());   // no alert
    const Skin& skin = *rig.editor->getSkin();
    EXPECT_STREQ(skin.getName(), "Tarvon 2");
    const CRect background = skin.getRect(element::BACKGROUND);
    EXPECT_EQ(rig.frame()->getViewSize(), CRect(0, 0, background.right, background.bottom));

    int controls = 0;
    for (const editortest::ElementSpec& e : editortest::panelElements()) {
        CControl* c = rig.editor->getElement(e.id);
        if (e.optional && !c) continue;
        ASSERT_NE(c, nullptr) << editortest::elementName(e.id);
        CRect expected = skin.getRect(e.id);
        if (e.kind == editortest::Kind::Digits) expected.bottom += 2;
        EXPECT_EQ(c->getViewSize(), expected) << editortest::elementName(e.id);
        ++controls;
    }
    EXPECT_GE(controls, 160);
    for (int s = 0; s < 42; ++s) {
        ASSERT_NE(rig.editor->getSocket(s), nullptr);
        EXPECT_EQ(rig.editor->getSocket(s)->getViewSize(), skin.getRect(element::SOCKET1 + s)) << s;
    }
    // Every registered parameter has its control, showing the engine's value.
    for (const parametertags::Registered& r : parametertags::kRegistered) {
        CControl* c = rig.editor->getElement(r.tag);
        ASSERT_NE(c, nullptr) << r.parameter;
        EXPECT_FLOAT_EQ(c->getValue(), rig.engine->getParameter(r.parameter)) << r.parameter;
    }
    rig.editor->idle();
    EXPECT_TRUE(rig.frame()->renderToPNG(TARVON_BINARY_DIR "/editor-panel.png"));
    rig.editor->close();
}

// A host that sizes its window from the editor's rectangle shows the whole
// panel: what the frame holds beyond it only repeats the last column and row.
TEST(GeneratedSkin, TheWindowHidesNothingOfThePanel) {
    editortest::EditorRig rig(/*withGuiIni=*/true, /*withSkin=*/false);
    installGeneratedSkin(rig);
    testsupport::ScriptedProcessRunner runner;
    ASSERT_TRUE(rig.open());
    ERect* window = nullptr;
    ASSERT_TRUE(rig.editor->getRect(&window));
    const int w = window->right, h = window->bottom;
    const int frameWidth = static_cast<int>(rig.frame()->getWidth()), frameHeight = static_cast<int>(rig.frame()->getHeight());
    ASSERT_GT(frameWidth, w);
    ASSERT_GT(frameHeight, h);
    const guitest::Snapshot shot(rig.frame());
    int hidden = 0;
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth; ++x)
            if ((x >= w || y >= h) && shot.pixel(x, y) != shot.pixel(std::min(x, w - 1), std::min(y, h - 1))) ++hidden;
    EXPECT_EQ(hidden, 0);
    rig.editor->close();
}

}  // namespace
