#pragma once
// A momentary button with several looks: its film strip holds a pair of
// frames (released, pressed) for each state 0, 1, 2, ... The listener
// hears the maximum at the press and the minimum at the release.
#include "platform/gui/CKickButton.h"

class CMyButton : public VSTGUI::CKickButton {
public:
    CMyButton(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, VSTGUI::CCoord heightOfOneImage,
              VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));
    CLASS_METHODS(CMyButton, VSTGUI::CKickButton)

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    // Selects the pair of frames shown; redraws only when it changes.
    virtual void setState(int s);
    virtual int getState() const { return state; }

private:
    int state = 0;
};
