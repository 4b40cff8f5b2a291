#pragma once
// A rotary knob: circular dragging follows the angle of the pointer; with
// the frame's knob mode 2 it drags linearly (up and right increase). Shift
// is the fine-adjustment (zoom) modifier.
#include "platform/gui/CControl.h"

namespace VSTGUI {

class CKnob : public CControl {
public:
    enum { kCircularMode = 0, kRelativCircularMode, kLinearMode };

    CKnob(const CRect& size, CControlListener* listener, int tag, CBitmap* background, CBitmap* handle,
          const CPoint& offset = CPoint(0, 0), int drawStyle = 0);
    CKnob(const CKnob& other);
    ~CKnob() override;
    CLASS_METHODS(CKnob, CControl)

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

    void setStartAngle(float a) { startAngle = a; }
    float getStartAngle() const { return startAngle; }
    void setRangeAngle(float a) { rangeAngle = a; }
    float getRangeAngle() const { return rangeAngle; }
    void setZoomFactor(float z) { zoomFactor = z > 0 ? z : 1.0f; }
    float getZoomFactor() const { return zoomFactor; }
    void setHandleBitmap(CBitmap* b);
    CBitmap* getHandleBitmap() const { return handle; }
    void setInsetValue(CCoord v) { inset = v; }
    void setColorHandle(const CColor& c) { colorHandle = c; }
    // Pixels of linear drag for the whole range (200 by default).
    void setLinearRange(float pixels) { linearRange = pixels > 1 ? pixels : 1; }
    float getLinearRange() const { return linearRange; }

    // The value the pointer position selects in circular mode.
    float valueFromPoint(const CPoint& where) const;

protected:
    CBitmap* handle = nullptr;
    CPoint offset;
    int drawStyle;
    float startAngle;
    float rangeAngle;
    float zoomFactor = 1.5f;
    float linearRange = 200.0f;
    CCoord inset = 3;
    CColor colorHandle = kWhiteCColor;

    // drag state
    CPoint firstPoint;
    float entryValue = 0;
    int modeAtPress = kCircularMode;
    CButtonState buttonsAtPress;
};

}  // namespace VSTGUI
