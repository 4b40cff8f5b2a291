#pragma once
// An on/off button that flips with any mouse button and reports the flip
// as one complete edit.
#include "platform/gui/COnOffButton.h"

class CMyOnOffButton : public VSTGUI::COnOffButton {
public:
    CMyOnOffButton(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, VSTGUI::CBitmap* background,
                   int style = 0);
    CLASS_METHODS(CMyOnOffButton, VSTGUI::COnOffButton)

    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    // Returns the button state it is given; a hook for derived buttons.
    virtual int mouse(VSTGUI::CDrawContext* context, VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons);
};
