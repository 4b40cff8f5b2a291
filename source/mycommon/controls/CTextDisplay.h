#pragma once
// The patch-name field: the toolkit's text field, clicks, editing and
// drawing included.
#include "platform/gui/CTextEdit.h"

class CTextDisplay : public VSTGUI::CTextEdit {
public:
    CTextDisplay(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, const char* text,
                 VSTGUI::CBitmap* background, int style);
    CLASS_METHODS(CTextDisplay, CTextEdit)

    // A click handler the toolkit never calls: does nothing and answers the flags.
    virtual int mouse(VSTGUI::CDrawContext* context, VSTGUI::CPoint& where, int buttons);
};
