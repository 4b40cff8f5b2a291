/*
 * Sets the LED's value through CControl and asks for a redraw only when the new value differs from
 * the one before.
 */
#include "mycommon/controls/CMyMovieBitmap.h"

using namespace VSTGUI;

CMyMovieBitmap::CMyMovieBitmap(const CRect& size, CControlListener* listener, int tag, int subPixmaps,
                               double heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CMovieBitmap(size, listener, tag, subPixmaps, heightOfOneImage, background, offset) {}

void CMyMovieBitmap::setValue(float v) {
    const float before = getValue();
    CControl::setValue(v);
    if (!(v == before)) setDirty(true);
}
