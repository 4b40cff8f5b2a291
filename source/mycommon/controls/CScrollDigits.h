#pragma once
// A number shown in digit images (the toolkit's special digit display)
// whose value is dragged up and down or turned with the wheel (see
// DigitDrag), half a unit per pixel. The panel's pattern number, tempo,
// pattern length and edited step.
#include "mycommon/controls/DigitDrag.h"
#include "platform/gui/CSpecialDigit.h"

class CScrollDigits : public VSTGUI::CSpecialDigit {
public:
    // value: the initial value; digits: how many (at most 7), at the given
    // positions, each width x height, from a strip of the images 0 to 9.
    CScrollDigits(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, int value, int digits,
                  int* xpos, int* ypos, int width, int height, VSTGUI::CBitmap* background);
    CLASS_METHODS(CScrollDigits, CSpecialDigit)

    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    using CSpecialDigit::onWheel;
    bool onWheel(const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;

    // Settings the editor may give; the display's behaviour does not use them.
    virtual void setZoomFactor(float f) { zoomFactor = f; }
    virtual void setRange(float r) { scrollRange = r; }

private:
    float zoomFactor = 10.0f;
    float scrollRange = 1000.0f;
    DigitDrag drag{0.5f};
};
