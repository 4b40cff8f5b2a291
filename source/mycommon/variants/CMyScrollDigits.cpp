/*
 * A vertical drag sets the digit display's value. The press records where the drag started and the
 * value at that moment. Each move works the value out again from that start, and the release
 * closes the edit that the press opened.
 */
#include "mycommon/variants/CMyScrollDigits.h"

using namespace VSTGUI;

namespace {
// The left button and no other (modifier keys do not matter).
bool onlyLeftButton(const CButtonState& buttons) { return buttons.getButtonState() == kLButton; }
}  // namespace

CMyScrollDigits::CMyScrollDigits(const CRect& r, CControlListener* l, int t, long initial, long digits, int* xpos,
                                 int* ypos, int width, int height, CBitmap* bg)
    : CSpecialDigit(r, l, t, initial, digits, xpos, ypos, width, height, bg) {}

CMouseEventResult CMyScrollDigits::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!getMouseEnabled() || !onlyLeftButton(buttons)) return kMouseEventNotHandled;
    beginEdit();
    dragStart = where;
    startValue = value;
    return kMouseEventHandled;
}

CMouseEventResult CMyScrollDigits::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!getMouseEnabled()) return kMouseEventNotHandled;
    if (onlyLeftButton(buttons) && isEditing()) {
        const float before = value;
        // Screen y grows downward, so moving up raises the value. For example, 10 pixels up from a
        // start of 20 gives 20 - 0.5 * -10 = 25. The listener hears only changes that survive
        // bounceValue.
        value = startValue - dragFactor * static_cast<float>(where.y - dragStart.y);
        bounceValue();
        if (value != before) valueChanged();
        setDirty(true);
    }
    return kMouseEventHandled;
}

CMouseEventResult CMyScrollDigits::onMouseUp(CPoint&, const CButtonState&) {
    endEdit();
    return kMouseEventHandled;
}
