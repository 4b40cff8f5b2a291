/*
 * Builds the patch-name field as the toolkit's text field unchanged, adding only a click handler
 * that hands the button flags back.
 */
#include "mycommon/controls/CTextDisplay.h"

using namespace VSTGUI;

CTextDisplay::CTextDisplay(const CRect& size, CControlListener* listener, int tag, const char* text,
                           CBitmap* background, int style)
    : CTextEdit(size, listener, tag, text, background, style) {}

int CTextDisplay::mouse(CDrawContext*, CPoint&, int buttons) { return buttons; }
