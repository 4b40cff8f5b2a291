#include "mycommon/variants/CMyOnOffButton.h"

using namespace VSTGUI;

CMyOnOffButton::CMyOnOffButton(const CRect& r, CControlListener* l, int t, CBitmap* bg, int style)
    : COnOffButton(r, l, t, bg, style) {}

CMouseEventResult CMyOnOffButton::onMouseDown(CPoint&, const CButtonState&) {
    toggleAsEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int CMyOnOffButton::mouse(CDrawContext*, CPoint&, const CButtonState& buttons) { return buttons; }
