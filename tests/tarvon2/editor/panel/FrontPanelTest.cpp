// The front panel as the skin places it, and the engine's values on it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "EditorRig.h"
#include "ScriptedProcessRunner.h"
#include "mycommon/controls/CIlluButton.h"
#include "mycommon/controls/CMyKnob.h"
#include "mycommon/controls/CMyMovieBitmap.h"
#include "mycommon/controls/CPitchKeyboard.h"
#include "mycommon/controls/CScrollDigits.h"
#include "mycommon/patchbay/CPatchCord.h"
#include "mycommon/patchbay/CPatchSocket.h"
#include "mycommon/sprites/CMyFX.h"
#include "mycommon/sprites/CMySplashScreen.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/CKickButton.h"
#include "platform/gui/COnOffButton.h"
#include "platform/gui/CSwitch.h"

namespace {

using editortest::EditorRig;
using editortest::Kind;
using VSTGUI::CControl;
using VSTGUI::CRect;

// Each kind is matched by a C++ cast for the mycommon classes, so subclasses also pass, and by the
// isTypeOf class-name check for the platform buttons and switches; a non-null cast result converts
// to true, and any kind not listed gives false, so its element fails the test.
bool isKind(CControl* c, Kind k) {
    switch (k) {
        case Kind::Knob: return dynamic_cast<CMyKnob*>(c);
        case Kind::Kick: return c->isTypeOf("CKickButton");
        case Kind::Led: return dynamic_cast<CMyMovieBitmap*>(c);
        case Kind::OnOff: return c->isTypeOf("COnOffButton");
        case Kind::TwoWay: return c->isTypeOf("CVerticalSwitch");
        case Kind::Prescale: return c->isTypeOf("CHorizontalSwitch");
        case Kind::Rocker: return c->isTypeOf("CRockerSwitch");
        case Kind::Digits: return dynamic_cast<CScrollDigits*>(c);
        case Kind::Lit: return dynamic_cast<CIlluButton*>(c);
        case Kind::Keyboard: return dynamic_cast<CPitchKeyboard*>(c);
        default: return false;
    }
}

// Walks panelElements by index, because testRect(i, kind) gives the rectangle the test skin placed
// element i at; each control must have the element's id as its tag, the right kind, that
// rectangle, and the editor as its listener.
TEST(FrontPanel, EveryControlStandsAtItsSkinRectangle) {
    EditorRig rig;
    testsupport::ScriptedProcessRunner runner;
    ASSERT_TRUE(rig.open());
    const auto elements = editortest::panelElements();
    for (size_t i = 0; i < elements.size(); ++i) {
        const editortest::ElementSpec& e = elements[i];
        CControl* c = rig.editor->getElement(e.id);
        // ASSERT rather than EXPECT: the lines below dereference c, so a missing element must end
        // the test here.
        ASSERT_NE(c, nullptr) << editortest::elementName(e.id);
        EXPECT_EQ(c->getTag(), e.id);
        EXPECT_TRUE(isKind(c, e.kind)) << editortest::elementName(e.id);
        CRect expected = editortest::testRect(static_cast<int>(i), e.kind);
        if (e.kind == Kind::Digits) expected.bottom += 2;   // the digit displays are 2 taller
        EXPECT_EQ(c->getViewSize(), expected) << editortest::elementName(e.id);
        EXPECT_EQ(c->getListener(), rig.editor);
    }
    // The invisible patch button lies over the patch name.
    CControl* patch = rig.editor->getElement(element::PATCHBUTTON);
    ASSERT_NE(patch, nullptr);
    // The patch button is checked against fixed coordinates, not against testRect.
    EXPECT_EQ(patch->getViewSize(), CRect(460, 350, 600, 366));
    EXPECT_EQ(rig.frame()->getViewSize(), CRect(0, 0, editortest::kPanelWidth, editortest::kPanelHeight));
    // Writes the built panel as a PNG into the build tree; the check only needs the render to
    // succeed.
    EXPECT_TRUE(rig.frame()->renderToPNG(TARVON_BINARY_DIR "/editor-panel-test-skin.png"));
    rig.editor->close();
}

TEST(FrontPanel, ControlsShowTheEnginesValuesAfterOpen) {
    EditorRig rig;
    // Every value is set before open(), so the controls can only show them if the panel reads the
    // engine's state while it is built.
    rig.engine->setParameter(1, 0.25f);    // cutoff
    rig.engine->setParameter(16, 0.5f);    // VCO-1 range: the middle light
    rig.engine->setParameter(68, 0.5f);    // trigger mode: multi
    rig.engine->setParameter(35, 1.0f);    // MG to VCF
    rig.engine->setParameter(52, 0.0f);    // no delay
    rig.engine->setMidiMode(1);
    rig.engine->setAuxInput(1);
    testsupport::ScriptedProcessRunner runner;
    ASSERT_TRUE(rig.open());
    auto value = [&](int id) { return rig.editor->getElement(id)->getValue(); };
    EXPECT_FLOAT_EQ(value(element::CUTOFFKNOB), 0.25f);
    // A range value of 0.5 lights only the middle of the three lamps: 16 reads 0, 8 reads 1 and 4
    // reads 0.
    EXPECT_FLOAT_EQ(value(element::VCO1LED16), 0.0f);
    EXPECT_FLOAT_EQ(value(element::VCO1LED8), 1.0f);
    EXPECT_FLOAT_EQ(value(element::VCO1LED4), 0.0f);
    EXPECT_FLOAT_EQ(value(element::TRIGGERSINGLE), 0.0f);
    EXPECT_FLOAT_EQ(value(element::TRIGGERMULTI), 1.0f);
    EXPECT_FLOAT_EQ(value(element::MGVCFLED), 1.0f);
    EXPECT_FLOAT_EQ(value(element::DELAYLED), 0.0f);
    EXPECT_FLOAT_EQ(value(element::MODESWITCH), 1.0f);
    EXPECT_FLOAT_EQ(value(element::OPTIONAUX), 1.0f);
    // The test never sets the cables option, steps digits or step display; these expectations come
    // from the state the rig starts in.
    EXPECT_FLOAT_EQ(value(element::OPTIONCABLES), 1.0f);
    EXPECT_FLOAT_EQ(value(element::STEPSDIGITS), 16.0f);
    EXPECT_FLOAT_EQ(value(element::STEPDISPLAY), 1.0f);
    rig.editor->close();
}

// What one build adds to the frame, by class.
TEST(FrontPanel, OneBuildAddsTheWholeSetOfViews) {
    EditorRig rig;
    testsupport::ScriptedProcessRunner runner;
    ASSERT_TRUE(rig.open());
    std::map<std::string, int> counts;
    // Counts only the frame's direct child views, grouped by getClassName.
    for (int i = 0; i < rig.frame()->getNbViews(); ++i) ++counts[rig.frame()->getView(i)->getClassName()];
    const std::map<std::string, int> expected{
        {"CDirtyRect", 256}, {"CMyKnob", 47},        {"CKickButton", 30},      {"COnOffButton", 10},
        {"CMyMovieBitmap", 66}, {"CScrollDigits", 4}, {"CRockerSwitch", 3},     {"CVerticalSwitch", 3},
        {"CHorizontalSwitch", 1}, {"CIlluButton", 1}, {"CPitchKeyboard", 1},    {"CTextDisplay", 1},
        {"CMyOptionMenu", 5},  {"CPatchSocket", 42}, {"CPatchCord", 64},        {"CFloatingDisplay", 1},
        {"CAnimSprite", 2},    {"CMySplashScreen", 1}, {"CMyFX", 1}};
    // Map equality fails if any class is missing, extra or miscounted; the 64 cords and 42 sockets
    // counted here are the pools that getCord and getSocket index.
    EXPECT_EQ(counts, expected);

    // Sockets carry the engine's socket names and their element's tag;
    // cords are numbered by their place in the pool.
    char name[256];
    rig.engine->getSocketName(17, name);
    ASSERT_NE(rig.editor->getSocket(17), nullptr);
    EXPECT_STREQ(rig.editor->getSocket(17)->getText(), name);
    // The tags are fixed numbers: socket index 17 carries 627 and cord index 5 carries 615.
    EXPECT_EQ(rig.editor->getSocket(17)->getTag(), 627);
    EXPECT_EQ(rig.editor->getCord(5)->getTag(), 615);

    // The about box opens centred on the panel; the intro ripple covers the
    // middle half of its height.
    for (int i = 0; i < rig.frame()->getNbViews(); ++i) {
        VSTGUI::CView* v = rig.frame()->getView(i);
        if (auto* about = dynamic_cast<CMySplashScreen*>(v)) {
            const CRect open = about->getOpenRect();
            // Centred means (panel width − box width) / 2, with the cast done before the division;
            // a panel 800 wide and a box 300 wide give left 250, and an odd difference rounds
            // down.
            EXPECT_EQ(open.left, static_cast<int>(editortest::kPanelWidth - open.width()) / 2);
            EXPECT_EQ(open.top, static_cast<int>(editortest::kPanelHeight - open.height()) / 2);
        }
        if (dynamic_cast<CMyFX*>(v)) {
            // The ripple's rectangle is fixed and does not come from kPanelWidth or kPanelHeight.
            EXPECT_EQ(v->getViewSize(), CRect(0, 131, 722, 393));
        }
    }
    rig.editor->close();
}

// Cords follow the engine's routing, one view per cord in routing order;
// the first 64 are shown and the sockets always are.
TEST(FrontPanel, CordViewsFollowTheRouting) {
    EditorRig rig;
    ASSERT_EQ(rig.engine->MakeConnection(0, 30), 1);   // an output to an input
    testsupport::ScriptedProcessRunner runner;
    ASSERT_TRUE(rig.open());
    const int count = rig.engine->getConnectionCount();
    ASSERT_GE(count, 1);
    // Bounded by both the routing's length and the pool size, so only cords that have a view are
    // checked.
    for (int k = 0; k < count && k < TarvonGui::kCordViews; ++k) {
        const connection_s c = rig.engine->getConnection(k);
        CPatchCord* cord = rig.editor->getCord(k);
        EXPECT_TRUE(cord->isWindowOpened()) << k;
        EXPECT_EQ(cord->getOutputSocket(), c.output);
        EXPECT_EQ(cord->getInputSocket(), c.input);
        const CRect out = rig.editor->getSocket(c.output)->getViewSize();
        // The cord starts at the centre of its output socket; a socket at (10,20)-(30,40) gives
        // the point (20,30), using integer division.
        EXPECT_EQ(cord->getStartPoint(), VSTGUI::CPoint((out.left + out.right) / 2, (out.top + out.bottom) / 2));
    }
    // Cord views past the routing's length must stay closed.
    for (int k = count; k < TarvonGui::kCordViews; ++k) EXPECT_FALSE(rig.editor->getCord(k)->isWindowOpened()) << k;
    for (int s = 0; s < TarvonGui::kSocketCount; ++s) EXPECT_TRUE(rig.editor->getSocket(s)->isWindowOpened());

    // With the cords hidden by the setting, every cord view is hidden.
    rig.editor->setDisplayCables(false);
    // The setting alone is not checked; the test calls UpdateCables(true) after it and before
    // looking at the cords.
    rig.editor->UpdateCables(true);
    for (int k = 0; k < TarvonGui::kCordViews; ++k) EXPECT_FALSE(rig.editor->getCord(k)->isWindowOpened());
    rig.editor->close();
}

}  // namespace
