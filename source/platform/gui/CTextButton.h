/*
 * Declares a titled push button with a gradient look and a check box. Each keeps its title, font
 * and colours as fields that draw reads on every paint, and each setter marks the view dirty so
 * the change is repainted.
 */
#pragma once
// A drawn button with a title: kick style (momentary) or on/off style.
#include <string>

#include "platform/gui/CControl.h"
#include "platform/gui/CFontDesc.h"

namespace VSTGUI {

class CTextButton : public CControl {
public:
    // kKickStyle reports only on a release over the button; kOnOffStyle flips and reports on each
    // press.
    enum Style { kKickStyle = 0, kOnOffStyle };

    // A null title becomes empty, and the font starts as a copy of kNormalFont.
    CTextButton(const CRect& size, CControlListener* listener, int tag, const char* title, Style style = kKickStyle);
    CLASS_METHODS(CTextButton, CControl)

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

    // Null becomes an empty title.
    void setTitle(const char* t) { title = t ? t : ""; setDirty(); }
    const std::string& getTitle() const { return title; }

    // The look: a vertical gradient inside a rounded frame, with its own
    // colours while pressed (highlighted). A flat fill is a gradient whose
    // two ends are equal. The view's alpha fades the whole button.
    void setFont(const CFontDesc* f);
    const CFontDesc& getFont() const { return font; }
    void setTextColor(const CColor& c) { textColor = c; setDirty(); }
    void setTextColorHighlighted(const CColor& c) { textColorHighlighted = c; setDirty(); }
    // This sets both gradient ends, giving a flat fill, and changes only the unpressed look.
    void setFillColor(const CColor& c) { gradientStart = gradientEnd = c; setDirty(); }
    void setGradientStartColor(const CColor& c) { gradientStart = c; setDirty(); }
    void setGradientEndColor(const CColor& c) { gradientEnd = c; setDirty(); }
    void setGradientStartColorHighlighted(const CColor& c) { gradientStartHighlighted = c; setDirty(); }
    void setGradientEndColorHighlighted(const CColor& c) { gradientEndHighlighted = c; setDirty(); }
    void setFrameColor(const CColor& c) { frameColor = c; setDirty(); }
    void setFrameColorHighlighted(const CColor& c) { frameColorHighlighted = c; setDirty(); }
    // Negative widths are stored as 0, which turns the frame stroke off in draw.
    void setFrameWidth(CCoord w) { frameWidth = w > 0 ? w : 0; setDirty(); }
    // Negative radii become 0. A zero radius also makes draw use aliased drawing for crisp square
    // edges.
    void setRoundRadius(CCoord r) { roundRadius = r > 0 ? r : 0; setDirty(); }
    CColor getGradientStartColor() const { return gradientStart; }
    CColor getGradientEndColor() const { return gradientEnd; }
    CColor getTextColor() const { return textColor; }
    CColor getFrameColor() const { return frameColor; }
    CCoord getFrameWidth() const { return frameWidth; }
    CCoord getRoundRadius() const { return roundRadius; }

protected:
    std::string title;
    Style style;
    // This is held by value, so setFont copies the name, size and style, and the caller's font may
    // go away afterwards.
    CFontDesc font;
    CColor textColor = kBlackCColor;
    CColor textColorHighlighted = kBlackCColor;
    // The unpressed gradient defaults to flat grey and the pressed one to flat white.
    CColor gradientStart = kGreyCColor;
    CColor gradientEnd = kGreyCColor;
    CColor gradientStartHighlighted = kWhiteCColor;
    CColor gradientEndHighlighted = kWhiteCColor;
    CColor frameColor = kBlackCColor;
    CColor frameColorHighlighted = kBlackCColor;
    // The default is a 1-pixel frame with square corners.
    CCoord frameWidth = 1;
    CCoord roundRadius = 0;
    // The value the button had when the current press began, stored by onMouseDown.
    float valueAtPress = 0;
};

// A box with a check mark and a title; each press toggles. With
// kDrawCrossBox the mark is a cross instead of a tick.
class CCheckBox : public CControl {
public:
    // A bit flag; draw tests only this bit of the style.
    enum Style { kDrawCrossBox = 1 << 1 };

    // A null title becomes empty; the style bits are kept as given.
    CCheckBox(const CRect& size, CControlListener* listener, int tag, const char* title, int style = 0);
    CLASS_METHODS(CCheckBox, CControl)

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    void setTitle(const char* t) { title = t ? t : ""; setDirty(); }
    const std::string& getTitle() const { return title; }
    void setStyle(int s) { style = s; setDirty(); }
    int getStyle() const { return style; }
    void setFont(const CFontDesc* f);
    const CFontDesc& getFont() const { return font; }
    void setFontColor(const CColor& c) { fontColor = c; setDirty(); }
    void setBoxFrameColor(const CColor& c) { boxFrameColor = c; setDirty(); }
    void setBoxFillColor(const CColor& c) { boxFillColor = c; setDirty(); }
    void setCheckMarkColor(const CColor& c) { checkColor = c; setDirty(); }
    CColor getFontColor() const { return fontColor; }
    CColor getBoxFrameColor() const { return boxFrameColor; }
    CColor getBoxFillColor() const { return boxFillColor; }
    CColor getCheckMarkColor() const { return checkColor; }

protected:
    std::string title;
    int style;
    CFontDesc font;
    // Defaults: white text, frame and check mark over a transparent box fill.
    CColor fontColor = kWhiteCColor;
    CColor boxFrameColor = kWhiteCColor;
    CColor boxFillColor = kTransparentCColor;
    CColor checkColor = kWhiteCColor;
};

}  // namespace VSTGUI
