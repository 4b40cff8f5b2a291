#pragma once
// The extended set's film-strip knob: draws and drags exactly as the
// toolkit's film-strip knob.
#include "platform/gui/CAnimKnob.h"

class CMyAnimKnobX : public VSTGUI::CAnimKnob {
public:
    CMyAnimKnobX(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, int subPixmaps,
                 VSTGUI::CCoord heightOfOneImage, VSTGUI::CBitmap* background,
                 const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));
    CLASS_METHODS(CMyAnimKnobX, VSTGUI::CAnimKnob)

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
};
