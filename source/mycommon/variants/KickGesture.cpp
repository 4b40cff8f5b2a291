/*
 * Shared helpers for momentary buttons: a rectangle test that counts its edges, and the release
 * step that resets a control and closes its edit.
 */
#include "mycommon/variants/KickGesture.h"

using namespace VSTGUI;

bool isInsideWithEdges(const CPoint& p, const CRect& r) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

void endKickGesture(CControl* control) {
    if (control->getValue() != 0) control->valueChanged();
    control->setValue(control->getMin());
    control->valueChanged();
    if (control->isDirty()) control->invalid();
    control->endEdit();
}
