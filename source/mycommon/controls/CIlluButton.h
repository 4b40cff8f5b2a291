#pragma once
// A momentary push button with a light. Its bitmap holds four frames from
// the offset point down: released, pressed, released and lit, pressed and
// lit. The owner switches the light (setLighten); with blending on, the
// lit frames are laid over the unlit ones at the brightness, which
// iterateLight moves a fixed share of the way to the light's state.
//
// The listener hears the maximum at the press, every change while the
// pointer leaves and re-enters the button, and the minimum at the release
// wherever it happens.
#include "mycommon/controls/CControlModifier.h"
#include "platform/gui/CKickButton.h"

class CIlluButton : public VSTGUI::CKickButton, public CControlModifier {
public:
    CIlluButton(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, int frameHeight,
                VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset);
    CLASS_METHODS(CIlluButton, CKickButton)

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    virtual void idle() {}
    // A click for callers that follow the mouse themselves, given its one
    // position and button flags: a left click inside flips the value as one
    // edit; outside, or without the left button, nothing changes.
    virtual void mouse(VSTGUI::CDrawContext* context, VSTGUI::CPoint& where, int buttons);
    virtual void setLighten(bool on);
    virtual bool getLighten() const { return lit; }
    virtual void setBrightness(float level);
    virtual float getBrightness() const { return brightness; }
    virtual void setUseBlend(bool on) { useBlend = on; }
    virtual bool getUseBlend() const { return useBlend; }
    // One fade step; asks for a redraw until the level is within 0.01 of the light's state.
    virtual void iterateLight();

private:
    // Inside including all four edges.
    bool holds(const VSTGUI::CPoint& where) const;

    VSTGUI::CPoint bitmapOffset;
    int imageHeight;
    bool lit = false;
    float brightness = 0;
    bool useBlend = false;
    float fadeFactor = 0.75f;
};
