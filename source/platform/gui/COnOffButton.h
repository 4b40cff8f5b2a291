#pragma once
// A toggle: each press flips between minimum (frame 0) and maximum (frame 1).
#include "platform/gui/CControl.h"

namespace VSTGUI {

class COnOffButton : public CControl {
public:
    COnOffButton(const CRect& size, CControlListener* listener, int tag, CBitmap* background, int style = 0);
    CLASS_METHODS(COnOffButton, CControl)

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    void setHeightOfOneImage(CCoord h) { heightOfOneImage = h; }

protected:
    CCoord heightOfOneImage;
    int style;
};

}  // namespace VSTGUI
