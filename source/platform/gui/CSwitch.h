#pragma once
// Multi-position switches drawn from a film strip of `subPixmaps` frames:
// the pointer position along the switch picks the position, and dragging
// moves it. CRockerSwitch springs back to the middle on release.
#include "platform/gui/CControl.h"

namespace VSTGUI {

class CSwitchBase : public CControl {
public:
    CSwitchBase(const CRect& size, CControlListener* listener, int tag, int subPixmaps, CCoord heightOfOneImage,
                int iMaxPositions, CBitmap* background, const CPoint& offset, bool horizontal);
    CLASS_METHODS(CSwitchBase, CControl)

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

    int getPositions() const { return positions; }

protected:
    float valueAt(const CPoint& where) const;

    CPoint offset;
    int subPixmaps;
    CCoord heightOfOneImage;
    int positions;
    bool horizontal;
};

class CVerticalSwitch : public CSwitchBase {
public:
    CVerticalSwitch(const CRect& size, CControlListener* listener, int tag, int subPixmaps, CCoord heightOfOneImage,
                    int iMaxPositions, CBitmap* background, const CPoint& offset = CPoint(0, 0))
        : CSwitchBase(size, listener, tag, subPixmaps, heightOfOneImage, iMaxPositions, background, offset, false) {}
    CLASS_METHODS(CVerticalSwitch, CSwitchBase)
};

class CHorizontalSwitch : public CSwitchBase {
public:
    CHorizontalSwitch(const CRect& size, CControlListener* listener, int tag, int subPixmaps, CCoord heightOfOneImage,
                      int iMaxPositions, CBitmap* background, const CPoint& offset = CPoint(0, 0))
        : CSwitchBase(size, listener, tag, subPixmaps, heightOfOneImage, iMaxPositions, background, offset, true) {}
    CLASS_METHODS(CHorizontalSwitch, CSwitchBase)
};

// Three frames: minimum, middle, maximum. A press on the left (or top) half
// gives the minimum, the other half the maximum; the release returns to
// the middle.
class CRockerSwitch : public CControl {
public:
    CRockerSwitch(const CRect& size, CControlListener* listener, int tag, CCoord heightOfOneImage, CBitmap* background,
                  const CPoint& offset = CPoint(0, 0), bool vertical = false);
    CLASS_METHODS(CRockerSwitch, CControl)

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

protected:
    float valueAt(const CPoint& where) const;

    CPoint offset;
    CCoord heightOfOneImage;
    bool vertical;
};

}  // namespace VSTGUI
