#pragma once
// Shows a value or a text in a font and colour, with optional frame and
// background fill. Base of the label and the text field.
#include <string>

#include "platform/gui/CControl.h"
#include "platform/gui/CFontDesc.h"

namespace VSTGUI {

class CParamDisplay : public CControl {
public:
    enum Style { kNoFrame = 1 << 0, kNoTextStyle = 1 << 1, kNoDrawStyle = 1 << 2, kShadowText = 1 << 3 };

    CParamDisplay(const CRect& size, CBitmap* background = nullptr, int style = 0);
    CLASS_METHODS(CParamDisplay, CControl)

    void draw(CDrawContext* context) override;

    void setFont(CFontDesc* f);
    const CFontDesc& getFont() const { return font; }
    void setFontColor(const CColor& c) { fontColor = c; setDirty(); }
    CColor getFontColor() const { return fontColor; }
    void setBackColor(const CColor& c) { backColor = c; setDirty(); }
    CColor getBackColor() const { return backColor; }
    void setFrameColor(const CColor& c) { frameColor = c; setDirty(); }
    void setHoriAlign(CHoriTxtAlign a) { horiAlign = a; setDirty(); }
    void setStyle(int s) { style = s; setDirty(); }
    int getStyle() const { return style; }
    void setTransparency(bool t) { transparent = t; setDirty(); }
    void setAntialias(bool a) { antialias = a; }
    // Text drawn for the value when no text is set: "%.2f" of the value.
    virtual std::string getDisplayText() const;

protected:
    void drawText(CDrawContext* context, const std::string& text);

    CFontDesc font;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CHoriTxtAlign horiAlign = kCenterText;
    int style;
    bool transparent = false;
    bool antialias = true;
};

// A fixed text.
class CTextLabel : public CParamDisplay {
public:
    CTextLabel(const CRect& size, const char* text = nullptr, CBitmap* background = nullptr, int style = 0);
    CLASS_METHODS(CTextLabel, CParamDisplay)
    void setText(const char* t);
    const char* getText() const { return text.c_str(); }
    std::string getDisplayText() const override { return text; }

protected:
    std::string text;
};

}  // namespace VSTGUI
