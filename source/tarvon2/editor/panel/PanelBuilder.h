#pragma once
// Makes the front panel's controls from skin elements: each at its
// element's rectangle, drawing the element's image, tagged with the
// element's identifier, reporting to the editor, added to the frame and
// recorded in the editor's table of element controls.
//
// The panel table says how each element is treated (elementUse): an
// optional element without an image is left out and the build goes on;
// any other element without one abandons the skin (the builder then
// builds nothing more and failed() holds). An element whose rectangle has
// no height or width counts as missing.
#include "platform/gui/GuiTypes.h"

class CIlluButton;
class CMyKnob;
class CMyMovieBitmap;
class CPitchKeyboard;
class CScrollDigits;
class Skin;

namespace VSTGUI {
class CBitmap;
class CControl;
class CControlListener;
class CFrame;
class CHorizontalSwitch;
class CKickButton;
class COnOffButton;
class CRockerSwitch;
class CVerticalSwitch;
}  // namespace VSTGUI

class PanelBuilder {
public:
    PanelBuilder(const Skin& skin, VSTGUI::CControlListener* listener, VSTGUI::CFrame* frame,
                 VSTGUI::CControl** elements, int elementCount);

    // True once a mandatory element lacked its image; nothing is built after that.
    bool failed() const { return abandoned; }
    // The element that lacked its image, -1 while none did.
    int failedElement() const { return missingElement; }

    // The element's image and rectangle; null (and, unless the element is
    // optional, the build abandoned) when it has none.
    VSTGUI::CBitmap* image(int id);
    VSTGUI::CRect rect(int id) const;

    // Film-strip knob: frames = image height / element height.
    CMyKnob* knob(int id);
    // Two images, half the image height each.
    VSTGUI::CKickButton* kickButton(int id);
    CMyMovieBitmap* led(int id);
    VSTGUI::COnOffButton* onOffButton(int id);
    VSTGUI::CVerticalSwitch* twoWaySwitch(int id);
    // Four positions, a quarter of the image height each.
    VSTGUI::CHorizontalSwitch* prescaleSwitch(int id);
    // Three images, a third of the image height each; vertical halves.
    VSTGUI::CRockerSwitch* rocker(int id);
    // Digits side by side from a column of the ten digit images; the
    // control is 2 pixels taller than its element.
    CScrollDigits* digits(int id, int count);
    CIlluButton* litButton(int id);
    CPitchKeyboard* keyboard(int id);

    // Records and adds a view made elsewhere (tag = element id when it is one).
    void add(VSTGUI::CControl* control, int id);

private:
    const Skin& skin;
    VSTGUI::CControlListener* listener;
    VSTGUI::CFrame* frame;
    VSTGUI::CControl** elements;
    int elementCount;
    bool abandoned = false;
    int missingElement = -1;
};
