/*
 * Film-strip knob that draws with the toolkit's film-strip drawing but starts drags through the
 * plain knob's mouse-down handling.
 */
#include "mycommon/variants/CMyAnimKnobX.h"

using namespace VSTGUI;

CMyAnimKnobX::CMyAnimKnobX(const CRect& r, CControlListener* l, int t, int n, CCoord h, CBitmap* bg, const CPoint& off)
    : CAnimKnob(r, l, t, n, h, bg, off) {}

void CMyAnimKnobX::draw(CDrawContext* context) { CAnimKnob::draw(context); }

// The call names CKnob, so any onMouseDown that CAnimKnob itself defines is bypassed.
CMouseEventResult CMyAnimKnobX::onMouseDown(CPoint& where, const CButtonState& buttons) {
    return CKnob::onMouseDown(where, buttons);
}
