/*
 * Hands every drop on the momentary button to its drop listener, whose answer is returned; with no
 * listener the drop is refused.
 */
#include "mycommon/variants/CKickButtonWithDrop.h"

using namespace VSTGUI;

CKickButtonWithDrop::CKickButtonWithDrop(const CRect& r, CControlListener* l, CDropListener* drop, int t, CCoord h,
                                         CBitmap* bg, const CPoint& off)
    : CKickButton(r, l, t, h, bg, off), dropListener(drop) {}

bool CKickButtonWithDrop::onDrop(CDragContainer* drag, const CPoint& where) {
    // The button passes itself, so one listener can serve several buttons.
    return dropListener ? dropListener->onControlDrop(this, drag, where) : false;
}
