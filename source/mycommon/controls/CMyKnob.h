#pragma once
// The front panel's knob: one frame of a vertical film strip, chosen by the
// value, turned by dragging (see KnobDrag). While the class-wide animation
// flag is on, each redraw moves the shown value half of the remaining way
// to the value, so knobs glide to a newly loaded program; the editor keeps
// redrawing while the flag is on.
#include "mycommon/controls/CControlModifier.h"
#include "mycommon/controls/KnobDrag.h"
#include "platform/gui/CKnob.h"

class CMyKnob : public VSTGUI::CKnob, public CControlModifier {
public:
    // frameHeight is the height of one frame in pixels; frame 0 shows the
    // minimum and lies at the offset point of the bitmap.
    CMyKnob(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, int frameCount, int frameHeight,
            VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset);
    CLASS_METHODS(CMyKnob, CKnob)

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    // The eased redraw of every knob in the process.
    static void setAnimation(bool on) { bAnimate = on; }
    static bool getAnimation() { return bAnimate; }

    // Kept for the editor; they change nothing the knob draws or reports.
    void setStickValue(float v) { stickValue = v; }
    float getStickValue() const { return stickValue; }
    void setStickToValue(bool on) { stickToValue = on; }
    bool getStickToValue() const { return stickToValue; }

private:
    // The value the strip shows at this redraw.
    float nextDrawnValue() const;

    static bool bAnimate;

    int frameCount;
    int frameHeight;
    float stickValue = 0.5f;
    bool stickToValue = false;
    float drawnValue = 0;
    KnobDrag drag;
};
