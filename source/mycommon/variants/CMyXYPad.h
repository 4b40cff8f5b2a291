#pragma once
// A pad that keeps a point in the unit square, reports X as its value
// while dragged and draws a cross-hair through the point under two
// caption lines.
#include "mycommon/variants/CPadButton.h"

class CMyXYPad : public CPadButton {
public:
    static constexpr std::size_t kCaptionSize = 256;   // including the terminator

    CMyXYPad(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, VSTGUI::CCoord heightOfOneImage,
             VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));
    CLASS_METHODS(CMyXYPad, CPadButton)

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    // Copies a caption in, cut to kCaptionSize - 1 characters.
    void setLabelX(const char* text) { copyCaption(labelX, sizeof labelX, text); invalid(); }
    void setLabelY(const char* text) { copyCaption(labelY, sizeof labelY, text); invalid(); }

    // What the two lines say; the owner may also write them directly.
    char labelX[kCaptionSize];
    char labelY[kCaptionSize];
};
