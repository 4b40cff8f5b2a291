/*
 * Keeps the pad's point and turns pointer positions into it. takePoint divides the offset from the
 * top-left corner by the size and clamps each axis, while unclampedX does the same for X without
 * clamping. The release uses the shared momentary gesture.
 */
#include "mycommon/variants/CPadButton.h"

#include <cstdio>

#include "mycommon/variants/KickGesture.h"

using namespace VSTGUI;

CPadButton::CPadButton(const CRect& r, CControlListener* l, int t, CCoord h, CBitmap* bg, const CPoint& off)
    : CKickButton(r, l, t, h, bg, off) {}

void CPadButton::setState(int s) {
    if (s != state) setDirty(true);
    state = s;
}

void CPadButton::setValueX(float v) {
    x = v;
    invalid();
}

void CPadButton::setValueY(float v) {
    y = v;
    invalid();
}

float CPadButton::unclampedX(const CPoint& where) const {
    return static_cast<float>((where.x - size.left) / size.width());
}

void CPadButton::takePoint(const CPoint& where) {
    const auto unit = [](double v) { return static_cast<float>(v > 0 ? (v < 1 ? v : 1) : 0); };
    // A pointer 130 pixels right of the left edge of a 100-wide pad gives 1.3, which is kept as 1.
    x = unit((where.x - size.left) / size.width());
    y = unit((where.y - size.top) / size.height());
}

void CPadButton::copyCaption(char* field, std::size_t size, const char* text) {
    // The precision caps the copy at size - 1 characters, and a null text copies as empty.
    std::snprintf(field, size, "%.*s", static_cast<int>(size - 1), text ? text : "");
}

CMouseEventResult CPadButton::onMouseUp(CPoint&, const CButtonState&) {
    endKickGesture(this);
    return kMouseEventHandled;
}
