/*
 * Declares the value display built on a film strip of subPixmaps frames, each heightOfOneImage
 * tall, drawn at offset within the background.
 */
#pragma once
// Shows the film-strip frame its value selects; takes no mouse input.
#include "platform/gui/CControl.h"

namespace VSTGUI {

class CMovieBitmap : public CControl {
public:
    CMovieBitmap(const CRect& size, CControlListener* listener, int tag, int subPixmaps, CCoord heightOfOneImage,
                 CBitmap* background, const CPoint& offset = CPoint(0, 0));
    CLASS_METHODS(CMovieBitmap, CControl)

    void draw(CDrawContext* context) override;
    // Counts below 1 become 1, matching the constructor.
    void setNumSubPixmaps(int n) { subPixmaps = n > 0 ? n : 1; }
    int getNumSubPixmaps() const { return subPixmaps; }
    CCoord getHeightOfOneImage() const { return heightOfOneImage; }

protected:
    CPoint offset;
    int subPixmaps;
    CCoord heightOfOneImage;
};

}  // namespace VSTGUI
