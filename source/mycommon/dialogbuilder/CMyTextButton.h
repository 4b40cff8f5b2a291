#pragma once
// A dialog push button that reports both edges: the maximum when pressed
// and the minimum when released, wherever the pointer is let go, so a
// dialog can act on the press and on the release alike.
#include "platform/gui/CTextButton.h"

class CMyTextButton : public VSTGUI::CTextButton {
public:
    CMyTextButton(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, const char* title);
    CLASS_METHODS(CMyTextButton, VSTGUI::CTextButton)

    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
};
