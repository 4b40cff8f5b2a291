#pragma once
// A number of up to seven digits, each with its own rectangle and its own
// strip of the images 0 to 9, the first digit the most significant. Dragged
// and turned like CScrollDigits (see DigitDrag), a quarter unit per pixel.
#include "mycommon/controls/DigitDrag.h"
#include "platform/gui/CControl.h"

class CScrollMultipleDigits : public VSTGUI::CControl {
public:
    static constexpr int kMaxDigits = 7;

    // Rectangles are in the parent's coordinates; a digit without a bitmap
    // is not drawn. Missing arrays count as zeros and no bitmaps. The
    // value runs from 0 to 10^digits - 1.
    CScrollMultipleDigits(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, int value,
                          int digits, int* xpos, int* ypos, int* widths, int* heights, VSTGUI::CBitmap** bitmaps);
    CScrollMultipleDigits(const CScrollMultipleDigits& other);
    ~CScrollMultipleDigits() override;
    CLASS_METHODS(CScrollMultipleDigits, CControl)

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    using CControl::onWheel;
    bool onWheel(const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    // Marks the display for redrawing when the value changes.
    void setValue(float v) override;

    int getDigits() const { return digits; }

private:
    int digits;
    int xpos[kMaxDigits] = {};
    int ypos[kMaxDigits] = {};
    int widths[kMaxDigits] = {};
    int heights[kMaxDigits] = {};
    VSTGUI::CBitmap* bitmaps[kMaxDigits] = {};
    DigitDrag drag{0.25f};
};
