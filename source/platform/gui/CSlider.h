#pragma once
// A slider: a handle bitmap moving along the background. A press on the
// handle drags it from where it was grabbed; a press elsewhere jumps the
// handle there. Shift drags finely.
#include "platform/gui/CControl.h"

namespace VSTGUI {

class CSlider : public CControl {
public:
    enum Style { kHorizontal = 1 << 0, kVertical = 1 << 1, kLeft = 1 << 2, kRight = 1 << 3, kTop = 1 << 4, kBottom = 1 << 5 };

    CSlider(const CRect& size, CControlListener* listener, int tag, int iMinPos, int iMaxPos, CBitmap* handle,
            CBitmap* background, const CPoint& offset = CPoint(0, 0), int style = kLeft | kHorizontal);
    CSlider(const CSlider& other);
    // The handle travels `rangeHandle` pixels from `offsetHandle` (along the
    // slider's direction), its far edge never past the end of that range.
    CSlider(const CRect& size, CControlListener* listener, int tag, const CPoint& offsetHandle, int rangeHandle,
            CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0), int style = kLeft | kHorizontal);
    ~CSlider() override;
    CLASS_METHODS(CSlider, CControl)

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

    void setZoomFactor(float z) { zoomFactor = z > 0 ? z : 1; }
    // Direction (kHorizontal or kVertical) and the end that holds the
    // minimum: kLeft or kRight, kTop or kBottom.
    void setStyle(int s) { style = s; setDirty(); }
    int getStyle() const { return style; }
    CRect getHandleRect() const;

protected:
    bool horizontal() const { return (style & kHorizontal) != 0; }
    bool inverted() const { return horizontal() ? (style & kRight) != 0 : (style & kBottom) != 0; }
    float valueFromPosition(CCoord pos) const;
    CCoord handleLength() const;

    CBitmap* handle;
    CPoint offset;
    int minPos;
    int maxPos;
    int style;
    float zoomFactor = 10.0f;
    CCoord grabDelta = 0;
    float entryValue = 0;
    CCoord entryPos = 0;
};

class CVerticalSlider : public CSlider {
public:
    CVerticalSlider(const CRect& size, CControlListener* listener, int tag, int iMinPos, int iMaxPos, CBitmap* handle,
                    CBitmap* background, const CPoint& offset = CPoint(0, 0), int style = kBottom)
        : CSlider(size, listener, tag, iMinPos, iMaxPos, handle, background, offset, style | kVertical) {}
    CVerticalSlider(const CRect& size, CControlListener* listener, int tag, const CPoint& offsetHandle, int rangeHandle,
                    CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0), int style = kBottom)
        : CSlider(size, listener, tag, offsetHandle, rangeHandle, handle, background, offset, style | kVertical) {}
    CLASS_METHODS(CVerticalSlider, CSlider)
};

class CHorizontalSlider : public CSlider {
public:
    CHorizontalSlider(const CRect& size, CControlListener* listener, int tag, int iMinPos, int iMaxPos, CBitmap* handle,
                      CBitmap* background, const CPoint& offset = CPoint(0, 0), int style = kLeft)
        : CSlider(size, listener, tag, iMinPos, iMaxPos, handle, background, offset, style | kHorizontal) {}
    CHorizontalSlider(const CRect& size, CControlListener* listener, int tag, const CPoint& offsetHandle,
                      int rangeHandle, CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0),
                      int style = kLeft)
        : CSlider(size, listener, tag, offsetHandle, rangeHandle, handle, background, offset, style | kHorizontal) {}
    CLASS_METHODS(CHorizontalSlider, CSlider)
};

}  // namespace VSTGUI
