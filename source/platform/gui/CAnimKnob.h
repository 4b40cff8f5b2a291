/*
 * Declares the film-strip knob. It keeps the strip's frame count and frame height next to the
 * inherited knob state.
 */
#pragma once
// A knob drawn from a film strip: the value selects the frame.
#include "platform/gui/CKnob.h"

namespace VSTGUI {

class CAnimKnob : public CKnob {
public:
    CAnimKnob(const CRect& size, CControlListener* listener, int tag, int subPixmaps, CCoord heightOfOneImage,
              CBitmap* background, const CPoint& offset = CPoint(0, 0));
    CLASS_METHODS(CAnimKnob, CKnob)

    void draw(CDrawContext* context) override;
    // Counts below 1 become 1, so there is always at least one frame to pick.
    void setNumSubPixmaps(int n) { subPixmaps = n > 0 ? n : 1; }
    int getNumSubPixmaps() const { return subPixmaps; }
    void setHeightOfOneImage(CCoord h) { heightOfOneImage = h; }
    CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    void setInverseBitmap(bool b) { inverseBitmap = b; }

protected:
    int subPixmaps;
    CCoord heightOfOneImage;
    // When set, draw picks the frame from one minus the normalised value.
    bool inverseBitmap = false;
};

}  // namespace VSTGUI
