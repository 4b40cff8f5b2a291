// A small plug-in with an editor for the window tests and for trying the
// host's gui command before the real front panel exists: a knob
// (parameter 0), a button (parameter 1) and a menu with a sub-menu
// with columns (parameter 2) in a frame. A key the host passes on makes it
// pump its window, as an editor does during a long operation. Like the
// instrument's editor it asks the host for its window's size as it opens,
// and a menu choice, a program of sorts, asks the host to update its display.
#include <cstdio>

#include "platform/gui/CFrame.h"
#include "platform/gui/CKnob.h"
#include "platform/gui/COptionMenu.h"
#include "platform/gui/CTextButton.h"
#include "platform/vst/AudioEffectX.h"
#include "platform/x11/AEffGUIEditor.h"

using namespace VSTGUI;

namespace {

enum TestParameter { kKnobParam = 0, kButtonParam, kMenuParam, kNumParams };
// "One", "Two", and in the sub-menu "Three" to "Six" in two columns
constexpr int kMenuChoices = 6;
constexpr short kWidth = 300, kHeight = 160;

class TestEditor : public AEffGUIEditor, public CControlListener {
public:
    explicit TestEditor(AudioEffect* effect) : AEffGUIEditor(effect) { rect = ERect{0, 0, kHeight, kWidth}; }

    bool open(void* parent) override {
        if (!AEffGUIEditor::open(parent)) return false;
        frame = new CFrame(CRect(0, 0, kWidth, kHeight), this);
        frame->setBackgroundColor(CColor(40, 44, 52));

        knob = new CKnob(CRect(20, 20, 120, 120), this, kKnobParam, nullptr, nullptr);
        knob->setColorHandle(CColor(255, 200, 40));
        knob->setValue(effect->getParameter(kKnobParam));
        frame->addView(knob);

        frame->addView(new CTextButton(CRect(150, 20, 280, 50), this, kButtonParam, "Button"));

        auto* menu = new COptionMenu(CRect(150, 80, 280, 110), this, kMenuParam);
        menu->addEntry("One");
        menu->addEntry("Two");
        auto* more = new COptionMenu();
        for (const char* title : {"Three", "Four", "Five", "Six"}) more->addEntry(title);
        more->setNbItemsPerColumn(2);
        menu->addEntry(more, "More");
        more->forget();   // the item keeps its own reference
        frame->addView(menu);

        // The host may have sized its window before it asked for the editor's size.
        static_cast<AudioEffectX*>(effect)->sizeWindow(kWidth, kHeight);
        return true;
    }

    void close() override {
        knob = nullptr;
        AEffGUIEditor::close();
    }

    // As the instrument's editor does (its cords swing when the window
    // moves), the window's place is asked at every idle, before the base
    // idle has pumped the window's events.
    void idle() override {
        long x = 0, y = 0;
        getWindowScreenPosition(x, y);
        AEffGUIEditor::idle();
    }

    bool onKeyDown(::VstKeyCode&) override {
        doIdleStuff();
        return true;
    }

    void valueChanged(CControl* control) override {
        float value = control->getValue();
        if (control->getTag() == kMenuParam) {
            auto* menu = static_cast<COptionMenu*>(control);
            int index = -1;
            COptionMenu* chosen = menu->getLastItemMenu(index);
            const int choice = chosen == menu ? index : 2 + index;
            value = static_cast<float>(choice) / (kMenuChoices - 1);
        }
        auto* fx = static_cast<AudioEffectX*>(effect);
        fx->setParameterAutomated(control->getTag(), value);
        if (control->getTag() == kMenuParam) fx->updateDisplay();
    }

    void setParameter(VstInt32 index, float value) override {
        if (index == kKnobParam && knob && knob->getValue() != value) {
            knob->setValue(value);
            knob->setDirty(true);
        }
    }

private:
    CKnob* knob = nullptr;
};

class TestSynth : public AudioEffectX {
public:
    explicit TestSynth(audioMasterCallback master) : AudioEffectX(master, 1, kNumParams) {
        setUniqueID(vstFourCC('t', 'x', 'e', 'd'));
        setNumInputs(0);
        setNumOutputs(2);
        canProcessReplacing();
        values[kKnobParam] = 0.5f;
        new TestEditor(this);   // hands itself over through setEditor
    }

    void setParameter(VstInt32 index, float value) override {
        if (index < 0 || index >= kNumParams) return;
        values[index] = value;
        if (editor) editor->setParameter(index, value);
    }
    float getParameter(VstInt32 index) override {
        return index >= 0 && index < kNumParams ? values[index] : 0.0f;
    }
    void processReplacing(float**, float** outputs, VstInt32 frames) override {
        for (int c = 0; c < 2; ++c)
            for (VstInt32 i = 0; i < frames; ++i) outputs[c][i] = 0.0f;
    }

private:
    float values[kNumParams] = {};
};

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
    if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    return (new TestSynth(audioMaster))->getAeffect();
}
