#pragma once
// A knob drawn from a film strip, one frame per value step, with its own
// drag: linear (right and up increase, optionally snapped to steps while
// Shift is held) or circular, following the pointer's angle without
// wrapping from one end of the scale to the other.
#include "platform/gui/CKnob.h"

class CMyAnimKnob : public VSTGUI::CKnob {
public:
    // frameHeight pixels per frame, frameCount frames.
    CMyAnimKnob(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, int frameCount, int frameHeight,
                VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));
    // Frames as high as the knob, as many as the image holds.
    CMyAnimKnob(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, VSTGUI::CBitmap* background,
                const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));
    CLASS_METHODS(CMyAnimKnob, VSTGUI::CKnob)

    void draw(VSTGUI::CDrawContext* context) override;
    bool isDirty() const override { return CControl::isDirty(); }
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    // Limited to the range; marks the knob for redraw when it changes.
    void setValue(float v) override;

    // With quantize on, a linear drag with Shift held snaps to multiples of 1 / steps.
    virtual void setQuantize(bool state) { quantize = state; }
    virtual bool getQuantize() const { return quantize; }
    virtual void setQuantizeSteps(float steps) { quantizeSteps = steps >= 1 ? steps : 1; }

    // A reversed strip runs from the maximum down to the minimum.
    void setReversed(bool state) { reversed = state; setDirty(); }
    bool getReversed() const { return reversed; }
    // Blending fades the next frame in over the current one as the value
    // moves between them, instead of stepping.
    void setBlend(bool state) { blend = state; setDirty(); }
    bool getBlend() const { return blend; }

    int getFrameCount() const { return frameCount; }
    int getFrameHeight() const { return frameHeight; }

private:
    static constexpr float kDragRange = 200;   // pixels of linear drag for the whole range

    void startLinearDrag(const VSTGUI::CPoint& from, const VSTGUI::CButtonState& buttons);

    int frameCount;
    int frameHeight;
    bool quantize = false;
    float quantizeSteps = 24;
    float dragRange = kDragRange;
    bool reversed = false;
    bool blend = false;
    // the drag
    bool linearDrag = false;
    VSTGUI::CPoint pressPoint;
    VSTGUI::CPoint lastPoint;
    VSTGUI::CButtonState buttonsAtPress;
    float valueAtPress = 0;
};
