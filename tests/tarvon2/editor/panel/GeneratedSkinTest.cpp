// The panel as users see it: the default skin that tools/skingen draws at
// build time, built into a frame off-screen. The render is kept in the
// build tree (editor-panel.png) for a reviewer to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "EditorRig.h"
#include "ScriptedProcessRunner.h"
#include "mycommon/patchbay/CPatchSocket.h"
#include "mycommon/skin/Skin.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/elements/ParameterTags.h"
#include "tarvon2/registry/TarvonRegistry.h"
#include "tools/skingen/RangeLamps.h"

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

// The range lamps as a user reads them: opened on each range value, the
// panel lights the one lamp whose label (as the skin's generator prints it)
// names the footage the parameter shows a host, the footage that sounds.
TEST(GeneratedSkin, TheLitRangeLampCarriesTheFootageTheRangeShows) {
    struct Oscillator {
        const char* prefix;
        int parameter;
    };
    const Oscillator oscillators[] = {{"VCO1", tarvon::kVco1Range}, {"VCO2", tarvon::kVco2Range}};
    for (float value : {0.0f, 0.5f, 1.0f}) {
        editortest::EditorRig rig(/*withGuiIni=*/true, /*withSkin=*/false);
        installGeneratedSkin(rig);
        testsupport::ScriptedProcessRunner runner;
        AEffect* effect = rig.engine->getAeffect();
        for (const Oscillator& o : oscillators) effect->setParameter(effect, o.parameter, value);
        ASSERT_TRUE(rig.open());
        rig.editor->idle();
        for (const Oscillator& o : oscillators) {
            char shown[64] = {};
            effect->dispatcher(effect, effGetParamDisplay, o.parameter, 0, shown, 0.0f);
            std::vector<std::string> lit;
            for (const skingen::RangeLamp& lamp : skingen::kRangeLamps) {
                const std::string name = std::string(o.prefix) + lamp.suffix;
                const int id = editortest::elementId(name.c_str());
                CControl* control = rig.editor->getElement(id);
                ASSERT_NE(control, nullptr) << name;
                if (control->getValue() > 0.5f) lit.push_back(lamp.label);
            }
            ASSERT_EQ(lit.size(), 1u) << o.prefix << " at " << value;
            EXPECT_EQ(lit[0], shown) << o.prefix << " at " << value;
        }
        rig.editor->close();
    }
}

}  // namespace
