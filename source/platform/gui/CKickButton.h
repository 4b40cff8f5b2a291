/*
 * Declares the momentary button; both constructors keep the image offset and the height of one
 * film-strip frame, the first taking that height from the control's own rectangle.
 */
#pragma once
// A momentary button: pressed shows frame 1 and sends the maximum, the
// release sends the minimum again.
#include "platform/gui/CControl.h"

namespace VSTGUI {

class CKickButton : public CControl {
public:
    CKickButton(const CRect& size, CControlListener* listener, int tag, CBitmap* background,
                const CPoint& offset = CPoint(0, 0));
    CKickButton(const CRect& size, CControlListener* listener, int tag, CCoord heightOfOneImage,
                CBitmap* background, const CPoint& offset = CPoint(0, 0));
    CLASS_METHODS(CKickButton, CControl)

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    void setHeightOfOneImage(CCoord h) { heightOfOneImage = h; }
    CCoord getHeightOfOneImage() const { return heightOfOneImage; }

protected:
    CPoint offset;
    // Height of one frame in the background strip; draw passes it with the frame index 0 or 1.
    CCoord heightOfOneImage;
};

}  // namespace VSTGUI
