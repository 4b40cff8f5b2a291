#pragma once
// A value box: dragged and wheeled like the toolkit's knob, but showing a
// text on its background image instead of a knob. The text is the value
// as a whole percentage ("50 %") until setText gives it a fixed one.
#include "platform/gui/CKnob.h"

class CMySpinBox : public VSTGUI::CKnob {
public:
    static constexpr int kTextSize = 256;   // including the terminator

    CMySpinBox(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, VSTGUI::CBitmap* background);
    CLASS_METHODS(CMySpinBox, VSTGUI::CKnob)

    void draw(VSTGUI::CDrawContext* context) override;

    // Shows this text from now on, whatever the value; a longer text is
    // cut to kTextSize - 1 characters, null shows nothing.
    void setText(const char* text);
    // The text shown at the last draw (or set since).
    const char* getText() const { return text; }

private:
    char text[kTextSize];
    bool automaticText = true;
};
