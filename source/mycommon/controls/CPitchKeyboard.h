#pragma once
// A clickable keyboard of three octaves (21 white and 15 black keys) for
// step entry. While the button holds a key the value is its note + 1
// (notes 0..35 from the leftmost white key), reported at every move; the
// release sets 0 and reports it. getLastKey keeps the note last pressed.
//
// The bitmap holds four images of the whole keyboard, `rowHeight` pixels
// each, from the offset point down: white keys released, white keys
// pressed, black keys released, black keys pressed.
#include "platform/gui/CControl.h"

class CPitchKeyboard : public VSTGUI::CControl {
public:
    static constexpr int kKeys = 36;   // the keys that are drawn and played

    CPitchKeyboard(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, int rowHeight,
                   VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset);
    CLASS_METHODS(CPitchKeyboard, CControl)

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    // A click for callers that follow the mouse themselves, given its one
    // position and button flags: with the left button alone, the key there
    // is pressed and reported, then released and reported; with the left
    // button among others, only the release.
    virtual void mouse(VSTGUI::CDrawContext* context, VSTGUI::CPoint& where, int buttons);
    // The note of the key pressed last, -1 before the first press.
    virtual int getLastKey() const { return lastKey; }

    bool isKeyPressed(int note) const { return note >= 0 && note < 128 && keyPressed[note]; }
    bool isKeyMarked(int note) const { return note >= 0 && note < 128 && keyDirty[note]; }

private:
    // The note under a point (parent coordinates), or -1 outside the view
    // or the drawn keys.
    int noteAt(const VSTGUI::CPoint& where) const;
    // Releases the key held, presses `note` and reports note + 1.
    void pressKey(int note);
    // Releases the key held and sets the value 0.
    void releaseKey();

    VSTGUI::CPoint bitmapOffset;
    int imageHeight;
    bool keyPressed[128] = {};
    bool keyDirty[128];
    int lastKey = -1;
};
