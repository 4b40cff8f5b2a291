/*
 * Draws the film-strip frame chosen from the normalized value and the frame count; it never
 * handles the mouse.
 */
#include "platform/gui/CMovieBitmap.h"

#include "platform/gui/FilmStrip.h"

namespace VSTGUI {

CMovieBitmap::CMovieBitmap(const CRect& r, CControlListener* l, int t, int n, CCoord h, CBitmap* bg, const CPoint& off)
    : CControl(r, l, t, bg), offset(off), subPixmaps(n > 0 ? n : 1), heightOfOneImage(h) {
    setMouseEnabled(false);
}

void CMovieBitmap::draw(CDrawContext* context) {
    drawFilmStripFrame(background, context, size, filmStripFrameFor(getValueNormalized(), subPixmaps), heightOfOneImage, offset);
    setDirty(false);
}

}  // namespace VSTGUI
