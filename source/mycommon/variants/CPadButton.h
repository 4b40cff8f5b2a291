#pragma once
// A momentary button that keeps a point (X, Y) of the unit square, 0 at
// the left and top edges, 1 at the right and bottom: the common ground of
// the XY pad and the automation view. The state is kept for the owner
// and changes neither drawing nor handling.
#include <cstddef>

#include "platform/gui/CKickButton.h"

class CPadButton : public VSTGUI::CKickButton {
public:
    CPadButton(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, VSTGUI::CCoord heightOfOneImage,
               VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset);
    CLASS_METHODS(CPadButton, VSTGUI::CKickButton)

    // The release reports the button's minimum; X and Y keep the point.
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    virtual void setState(int s);
    virtual int getState() const { return state; }
    virtual float getValueX() const { return x; }
    virtual float getValueY() const { return y; }
    // Stored as given (no clamping), then redrawn.
    virtual void setValueX(float v);
    virtual void setValueY(float v);

protected:
    // X and Y from a point, each limited to 0..1.
    void takePoint(const VSTGUI::CPoint& where);
    // X of a point, not limited.
    float unclampedX(const VSTGUI::CPoint& where) const;
    // Copies a caption into a fixed text field, cut to fit.
    static void copyCaption(char* field, std::size_t size, const char* text);

    int state = 0;
    float x = 0.5f;
    float y = 0.5f;
};

// The colours the pads draw with.
namespace padlook {
constexpr VSTGUI::CColor kLines(32, 64, 127, 127);
constexpr VSTGUI::CColor kText(32, 100, 127, 200);
constexpr VSTGUI::CColor kHover(64, 96, 160, 127);
}  // namespace padlook
