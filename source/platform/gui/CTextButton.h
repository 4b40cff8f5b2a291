#pragma once
// A drawn button with a title: kick style (momentary) or on/off style.
#include <string>

#include "platform/gui/CControl.h"
#include "platform/gui/CFontDesc.h"

namespace VSTGUI {

class CTextButton : public CControl {
public:
    enum Style { kKickStyle = 0, kOnOffStyle };

    CTextButton(const CRect& size, CControlListener* listener, int tag, const char* title, Style style = kKickStyle);
    CLASS_METHODS(CTextButton, CControl)

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

    void setTitle(const char* t) { title = t ? t : ""; setDirty(); }
    const std::string& getTitle() const { return title; }
    void setTextColor(const CColor& c) { textColor = c; }
    void setFillColor(const CColor& c) { fillColor = c; }
    void setFrameColor(const CColor& c) { frameColor = c; }

protected:
    std::string title;
    Style style;
    CFontDesc font;
    CColor textColor = kBlackCColor;
    CColor fillColor = kGreyCColor;
    CColor fillColorOn = kWhiteCColor;
    CColor frameColor = kBlackCColor;
    float valueAtPress = 0;
};

// A box with a check mark and a title; each press toggles.
class CCheckBox : public CControl {
public:
    CCheckBox(const CRect& size, CControlListener* listener, int tag, const char* title);
    CLASS_METHODS(CCheckBox, CControl)

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    void setTitle(const char* t) { title = t ? t : ""; setDirty(); }
    const std::string& getTitle() const { return title; }
    void setFontColor(const CColor& c) { fontColor = c; }
    void setBoxFrameColor(const CColor& c) { boxFrameColor = c; }

protected:
    std::string title;
    CFontDesc font;
    CColor fontColor = kWhiteCColor;
    CColor boxFrameColor = kWhiteCColor;
    CColor checkColor = kWhiteCColor;
};

}  // namespace VSTGUI
