#pragma once
// A digit display whose number is changed by dragging vertically: up
// raises it by half a unit per pixel, measured from where the press began.
#include "platform/gui/CSpecialDigit.h"

class CMyScrollDigits : public VSTGUI::CSpecialDigit {
public:
    CMyScrollDigits(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, long initialValue,
                    long digits, int* xpos, int* ypos, int width, int height, VSTGUI::CBitmap* background);
    CLASS_METHODS(CMyScrollDigits, VSTGUI::CSpecialDigit)

    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

private:
    VSTGUI::CPoint dragStart;
    float startValue = 0;
    float dragFactor = 0.5f;   // value units per pixel
};
