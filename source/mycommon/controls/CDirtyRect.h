#pragma once
// An invisible view that makes the frame repaint a chosen rectangle: setRect
// covers the rectangle and asks for its redraw; the view's own draw paints
// nothing and shrinks it back to the empty rectangle. The editor keeps a
// ring of them below every other view, one per pending rectangle. It never
// takes the mouse from the views below.
#include "platform/gui/CControl.h"

class CDirtyRect : public VSTGUI::CControl {
public:
    CDirtyRect(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, VSTGUI::CBitmap* background);
    CLASS_METHODS(CDirtyRect, CControl)

    void draw(VSTGUI::CDrawContext* context) override;
    virtual void setRect(VSTGUI::CRect rect);
};
