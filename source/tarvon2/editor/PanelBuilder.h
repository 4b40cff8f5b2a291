#pragma once
// Makes the front panel's controls from skin elements: each at its
// element's rectangle, drawing the element's image, tagged with the
// element's identifier, reporting to the editor, added to the frame and
// recorded in the editor's table of element controls.
//
// An element is mandatory (no image abandons the skin: the builder then
// builds nothing more and failed() holds) or optional (no image: nothing
// is built for it, the build goes on). An element whose rectangle has no
// height or width counts as missing.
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
    enum class Need { Mandatory, Optional };

    PanelBuilder(const Skin& skin, VSTGUI::CControlListener* listener, VSTGUI::CFrame* frame,
                 VSTGUI::CControl** elements, int elementCount);

    // True once a mandatory element lacked its image; nothing is built after that.
    bool failed() const { return abandoned; }
    // The element that lacked its image, -1 while none did.
    int failedElement() const { return missingElement; }

    // The element's image and rectangle; null (and, when mandatory, the
    // build abandoned) when it has none.
    VSTGUI::CBitmap* image(int id, Need need);
    VSTGUI::CRect rect(int id) const;

    // Film-strip knob: frames = image height / element height.
    CMyKnob* knob(int id, Need need = Need::Mandatory);
    // Two images, half the image height each.
    VSTGUI::CKickButton* kickButton(int id, Need need = Need::Mandatory);
    CMyMovieBitmap* led(int id, Need need = Need::Mandatory);
    VSTGUI::COnOffButton* onOffButton(int id, Need need = Need::Mandatory);
    VSTGUI::CVerticalSwitch* twoWaySwitch(int id, Need need = Need::Mandatory);
    // Four positions, a quarter of the image height each.
    VSTGUI::CHorizontalSwitch* prescaleSwitch(int id, Need need = Need::Mandatory);
    // Three images, a third of the image height each; vertical halves.
    VSTGUI::CRockerSwitch* rocker(int id, Need need = Need::Mandatory);
    // Digits side by side from a column of the ten digit images; the
    // control is 2 pixels taller than its element.
    CScrollDigits* digits(int id, int count, Need need = Need::Mandatory);
    CIlluButton* litButton(int id, Need need = Need::Optional);
    CPitchKeyboard* keyboard(int id, Need need = Need::Optional);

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
