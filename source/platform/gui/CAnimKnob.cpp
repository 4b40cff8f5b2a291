/*
 * Draws the knob by picking one frame of the strip from the normalised value. The value is flipped
 * first when the bitmap is set to run the other way.
 */
#include "platform/gui/CAnimKnob.h"

#include "platform/gui/FilmStrip.h"

namespace VSTGUI {

CAnimKnob::CAnimKnob(const CRect& r, CControlListener* l, int t, int n, CCoord h, CBitmap* bg, const CPoint& off)
    : CKnob(r, l, t, bg, nullptr, off), subPixmaps(n > 0 ? n : 1), heightOfOneImage(h) {}

void CAnimKnob::draw(CDrawContext* context) {
    float v = getValueNormalized();
    if (inverseBitmap) v = 1.0f - v;
    drawFilmStripFrame(background, context, size, filmStripFrameFor(v, subPixmaps), heightOfOneImage, offset);
    setDirty(false);
}

}  // namespace VSTGUI
