/*
 * Knob with two handle bitmaps that it swaps on hover and press. Entering or pressing shows the
 * hover handle, and leaving shows the normal one. A release shows the normal one only when it
 * happens outside the knob. Each swap also invalidates the knob, and the base knob's handling runs
 * after it.
 */
#include "mycommon/variants/CMyKnobX.h"

#include "mycommon/variants/KickGesture.h"
#include "platform/gui/CBitmap.h"

using namespace VSTGUI;

CMyKnobX::CMyKnobX(const CRect& r, CControlListener* l, int t, CBitmap* bg, CBitmap* handle, CBitmap* hover)
    : CKnob(r, l, t, bg, handle, CPoint(0, 0), 0), normalHandle(handle), hoverHandle(hover) {
    // Each knob takes its own reference on both bitmaps, and the destructor gives them back.
    if (normalHandle) normalHandle->remember();
    if (hoverHandle) hoverHandle->remember();
}

CMyKnobX::CMyKnobX(const CMyKnobX& o) : CKnob(o), normalHandle(o.normalHandle), hoverHandle(o.hoverHandle) {
    // A copy takes references of its own, so destroying either knob leaves the other's bitmaps
    // held.
    if (normalHandle) normalHandle->remember();
    if (hoverHandle) hoverHandle->remember();
}

CMyKnobX::~CMyKnobX() {
    if (normalHandle) normalHandle->forget();
    if (hoverHandle) hoverHandle->forget();
}

void CMyKnobX::showHandle(CBitmap* b) {
    // A null bitmap is passed through, which shows no handle.
    setHandleBitmap(b);
    invalid();
}

CMouseEventResult CMyKnobX::onMouseEntered(CPoint& where, const CButtonState& buttons) {
    showHandle(hoverHandle);
    return CKnob::onMouseEntered(where, buttons);
}

CMouseEventResult CMyKnobX::onMouseExited(CPoint& where, const CButtonState& buttons) {
    showHandle(normalHandle);
    return CKnob::onMouseExited(where, buttons);
}

CMouseEventResult CMyKnobX::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // While the knob is held the handle stays lit, even if the pointer leaves it during the drag.
    showHandle(hoverHandle);
    return CKnob::onMouseDown(where, buttons);
}

CMouseEventResult CMyKnobX::onMouseUp(CPoint& where, const CButtonState& buttons) {
    // Released over the knob, the pointer is still on it: the handle stays lit.
    if (!isInsideWithEdges(where, size)) showHandle(normalHandle);
    return CKnob::onMouseUp(where, buttons);
}
