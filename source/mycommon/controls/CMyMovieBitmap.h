#pragma once
// The panel's LEDs: the toolkit's film-strip display, redrawn only when its
// value really changes. The editor's refresh sets every LED on every pass;
// unchanged ones then cost a comparison and no drawing.
#include "platform/gui/CMovieBitmap.h"

class CMyMovieBitmap : public VSTGUI::CMovieBitmap {
public:
    CMyMovieBitmap(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, int subPixmaps,
                   double heightOfOneImage, VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset);
    CLASS_METHODS(CMyMovieBitmap, CMovieBitmap)

    // Marks the view dirty when the value differs (NaN always differs).
    void setValue(float v) override;
};
