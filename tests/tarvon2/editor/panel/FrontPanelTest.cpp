// The front panel as the skin places it, and the engine's values on it.
#include <gtest/gtest.h>

#include "EditorRig.h"
#include "ScriptedProcessRunner.h"
#include "mycommon/controls/CIlluButton.h"
#include "mycommon/controls/CMyKnob.h"
#include "mycommon/controls/CMyMovieBitmap.h"
#include "mycommon/controls/CPitchKeyboard.h"
#include "mycommon/controls/CScrollDigits.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/CKickButton.h"
#include "platform/gui/COnOffButton.h"
#include "platform/gui/CSwitch.h"

namespace {

using editortest::EditorRig;
using editortest::Kind;
using VSTGUI::CControl;
using VSTGUI::CRect;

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

TEST(FrontPanel, EveryControlStandsAtItsSkinRectangle) {
    EditorRig rig;
    testsupport::ScriptedProcessRunner runner;
    ASSERT_TRUE(rig.open());
    const auto elements = editortest::panelElements();
    for (size_t i = 0; i < elements.size(); ++i) {
        const editortest::ElementSpec& e = elements[i];
        CControl* c = rig.editor->getElement(e.id);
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
    EXPECT_EQ(patch->getViewSize(), CRect(460, 350, 600, 366));
    EXPECT_EQ(rig.frame()->getViewSize(), CRect(0, 0, editortest::kPanelWidth, editortest::kPanelHeight));
    EXPECT_TRUE(rig.frame()->renderToPNG(TARVON_BINARY_DIR "/editor-panel-test-skin.png"));
    rig.editor->close();
}

TEST(FrontPanel, ControlsShowTheEnginesValuesAfterOpen) {
    EditorRig rig;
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
    EXPECT_FLOAT_EQ(value(element::VCO1LED16), 0.0f);
    EXPECT_FLOAT_EQ(value(element::VCO1LED8), 1.0f);
    EXPECT_FLOAT_EQ(value(element::VCO1LED4), 0.0f);
    EXPECT_FLOAT_EQ(value(element::TRIGGERSINGLE), 0.0f);
    EXPECT_FLOAT_EQ(value(element::TRIGGERMULTI), 1.0f);
    EXPECT_FLOAT_EQ(value(element::MGVCFLED), 1.0f);
    EXPECT_FLOAT_EQ(value(element::DELAYLED), 0.0f);
    EXPECT_FLOAT_EQ(value(element::MODESWITCH), 1.0f);
    EXPECT_FLOAT_EQ(value(element::OPTIONAUX), 1.0f);
    EXPECT_FLOAT_EQ(value(element::OPTIONCABLES), 1.0f);
    EXPECT_FLOAT_EQ(value(element::STEPSDIGITS), 16.0f);
    EXPECT_FLOAT_EQ(value(element::STEPDISPLAY), 1.0f);
    rig.editor->close();
}

}  // namespace
