#pragma once
// A dialog button with a shaded face that lightens while the pointer is
// over it; presses work as the toolkit's text button.
#include "platform/gui/CTextButton.h"

class MyTextButton : public VSTGUI::CTextButton {
public:
    // The face at rest (the look the dialogs give it) and under the pointer.
    static constexpr VSTGUI::CColor kGradientStart{50, 50, 50, 255};
    static constexpr VSTGUI::CColor kGradientEnd{37, 37, 37, 255};
    static constexpr VSTGUI::CColor kHoverGradientStart{55, 55, 55, 255};
    static constexpr VSTGUI::CColor kHoverGradientEnd{40, 40, 40, 255};

    MyTextButton(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, const char* title);
    CLASS_METHODS(MyTextButton, VSTGUI::CTextButton)

    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

private:
    void shade(const VSTGUI::CColor& start, const VSTGUI::CColor& end);
};
