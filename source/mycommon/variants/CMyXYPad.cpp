/*
 * Left-button presses and drags become a point, and the pad draws its cross-hair and captions.
 * Each event runs takePoint, which clamps the pointer into the unit square. The event then copies
 * X into the control's value and reports it. The inherited release returns the value to the
 * minimum and ends the edit that the press began.
 */
#include "mycommon/variants/CMyXYPad.h"

#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"

using namespace VSTGUI;

CMyXYPad::CMyXYPad(const CRect& r, CControlListener* l, int t, CCoord h, CBitmap* bg, const CPoint& off)
    : CPadButton(r, l, t, h, bg, off) {
    copyCaption(labelX, sizeof labelX, "X: Not Assigned");
    copyCaption(labelY, sizeof labelY, "Y: Not Assigned");
}

CMouseEventResult CMyXYPad::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    beginEdit();
    takePoint(where);
    value = x;
    invalid();
    valueChanged();
    // The press then runs the move handler with the same point, which reports the value once more.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CMyXYPad::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (buttons.isLeftButton()) {
        takePoint(where);
        value = x;
        invalid();
        valueChanged();
        if (isDirty()) invalid();
    }
    return kMouseEventHandled;
}

void CMyXYPad::draw(CDrawContext* context) {
    bounceValue();
    if (background) background->draw(context, size, offset, 1.0f);
    const int w = static_cast<int>(size.width()), h = static_cast<int>(size.height());
    const int t = static_cast<int>(size.top), l = static_cast<int>(size.left);
    context->setFillColor(padlook::kLines);
    context->setFrameColor(padlook::kLines);
    context->setLineWidth(3);
    context->setFontColor(padlook::kText);
    context->setFont(kSystemFont, 12, -1);
    // The owner writes the captions directly: never read past their end.
    labelX[kCaptionSize - 1] = labelY[kCaptionSize - 1] = 0;
    context->drawString(labelX, CPoint(l + 6, t + 14), true);
    context->drawString(labelY, CPoint(l + 6, t + 34), true);
    const float cx = static_cast<float>(w) * x, cy = static_cast<float>(h) * y;
    context->drawLine(CPoint(l + cx, t), CPoint(l + cx, t + h));
    context->drawLine(CPoint(l, t + cy), CPoint(l + w, t + cy));
    // This marks the control as drawn, so isDirty stays false until the value changes again.
    setDirty(false);
}
