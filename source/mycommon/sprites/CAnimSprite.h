#pragma once
// A small picture that its owner shows, hides, moves and steps through the
// frames of a film strip (the easter-egg and arrow sprites). The value is
// the shown frame's top row, in pixels from the start of the strip. A
// hidden sprite draws nothing at all: its area shows whatever was drawn
// there before.
#include "platform/gui/CControl.h"

namespace VSTGUI {
class CFrame;
}

class CAnimSprite : public VSTGUI::CControl {
public:
    // `bitmap` holds `frameCount` frames of `frameHeight` pixels from the
    // offset point down; `background` is kept but not drawn; `frame` is not
    // kept. The sprite starts hidden at the first frame.
    CAnimSprite(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, int frameCount,
                int frameHeight, VSTGUI::CBitmap* bitmap, VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset,
                VSTGUI::CFrame* frame);
    CLASS_METHODS(CAnimSprite, CControl)

    void draw(VSTGUI::CDrawContext* context) override;

    // Moving marks the sprite dirty; showing and hiding do not.
    virtual void move(int dx, int dy);
    virtual void moveTo(int x, int y);
    virtual int getxpos() const;
    virtual int getypos() const;
    virtual void openWindow() { shown = true; }
    virtual void closeWindow() { shown = false; }
    // One frame on, back to the first after the last; and one frame back,
    // to the last before the first.
    virtual void nextPixmap();
    virtual void previousPixmap();

    bool isWindowOpened() const { return shown; }
    // Kept for callers that save what lies under the sprite; nothing to do.
    void saveBackground() {}
    void restoreBackground() {}

    // Where the sprite was drawn last ((0, 0) and empty before its first
    // draw while shown).
    const VSTGUI::CPoint& getDrawnPosition() const { return drawnPosition; }
    const VSTGUI::CRect& getDrawnRect() const { return drawnRect; }
    bool hasBeenDrawn() const { return drawnOnce; }
    // Flips at every draw, shown or not.
    bool getDrawPhase() const { return drawPhase; }
    int getFrameCount() const { return frameCount; }
    int getFrameHeight() const { return frameHeight; }
    int getStripHeight() const { return stripHeight; }
    VSTGUI::CBitmap* getBackBitmap() const { return backBitmap; }

private:
    VSTGUI::CPoint bitmapOffset;
    VSTGUI::CPoint drawnPosition;
    VSTGUI::CRect drawnRect;
    VSTGUI::CBitmap* backBitmap;   // not owned, not drawn
    int frameCount;
    int frameHeight;
    int stripHeight;
    bool shown = false;
    bool drawnOnce = false;
    bool drawPhase = false;
};
