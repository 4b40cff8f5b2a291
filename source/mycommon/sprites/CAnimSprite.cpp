/*
 * Film-strip sprite whose value is the pixel offset of the shown frame. nextPixmap and
 * previousPixmap step that offset by frameHeight and wrap around, draw paints the background
 * bitmap from that row while shown, and move and moveTo only change the view size and mark it
 * dirty for the next draw.
 */
#include "mycommon/sprites/CAnimSprite.h"

#include "platform/gui/CBitmap.h"

using namespace VSTGUI;

// stripHeight is the product of the two: 8 frames of 20 pixels give 160.
CAnimSprite::CAnimSprite(const CRect& size, CControlListener* listener, int tag, int count, int height,
                         CBitmap* bitmap, CBitmap* background, const CPoint& offset, CFrame*)
    : CControl(size, listener, tag, bitmap),
      bitmapOffset(offset),
      backBitmap(background),
      frameCount(count),
      frameHeight(height),
      stripHeight(count * height) {
    value = 0;
}

void CAnimSprite::draw(CDrawContext* context) {
    setDirty(false);
    drawPhase = !drawPhase;
    if (!shown) return;
    // The source row is the offset's y plus value, so value 40 with 20-pixel frames shows the
    // third frame.
    const CPoint source(bitmapOffset.x, bitmapOffset.y + static_cast<int>(value));
    if (getBackground()) getBackground()->draw(context, size, source, 1.0f);
    drawnPosition = size.getTopLeft();
    drawnRect = size;
    drawnOnce = true;
    setDirty(false);
}

void CAnimSprite::move(int dx, int dy) {
    CRect r = size;
    r.offset(dx, dy);
    setViewSize(r, false);
    setDirty(true);
}

void CAnimSprite::moveTo(int x, int y) {
    CRect r = size;
    r.moveTo(x, y);
    setViewSize(r, false);
    setDirty(true);
}

int CAnimSprite::getxpos() const { return static_cast<int>(size.left); }

int CAnimSprite::getypos() const { return static_cast<int>(size.top); }

void CAnimSprite::nextPixmap() {
    value += static_cast<float>(frameHeight);
    // With 4 frames of 10 pixels, value goes 0, 10, 20, 30 and then back to 0.
    if (value > static_cast<float>(stripHeight - frameHeight)) value = 0;
}

void CAnimSprite::previousPixmap() {
    value -= static_cast<float>(frameHeight);
    if (value < 0) value = static_cast<float>(stripHeight - frameHeight);
}
