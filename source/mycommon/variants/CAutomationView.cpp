#include "mycommon/variants/CAutomationView.h"

#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"

using namespace VSTGUI;

CAutomationView::CAutomationView(const CRect& r, CControlListener* l, int t, CCoord h, CBitmap* bg, const CPoint& off)
    : CPadButton(r, l, t, h, bg, off) {}

int CAutomationView::stepAt(float unitX) {
    // Positions off the view all stand for the step just past an end;
    // this also keeps far-off or undefined positions out of the integers.
    const float steps = unitX * kSteps;
    if (!(steps > -1)) return -1;
    if (steps >= kSteps) return kSteps;
    return static_cast<int>(steps);
}

CMouseEventResult CAutomationView::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    beginEdit();
    takePoint(where);
    value = x;
    invalid();
    lastStep = stepAt(x);   // the first move writes this step at once
    valueChanged();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CAutomationView::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    x = unclampedX(where);
    hoverStep = stepAt(x);
    if (buttons == 0) lastStep = hoverStep;
    if (buttons.isLeftButton()) {
        takePoint(where);
        value = x;
        const int target = stepAt(x);
        const int direction = lastStep < target ? 1 : (lastStep > target ? -1 : 0);
        // Every step from the previous move's target up to (not including)
        // this one takes this height; this target is written by the next move.
        const int height = static_cast<int>((1 - y) * 255);
        do {
            if (lastStep >= 0 && lastStep < kSteps && stepBuffer) stepBuffer[lastStep] = static_cast<std::uint8_t>(height);
            lastStep += direction;
        } while (lastStep != target);
        invalid();
        valueChanged();
        if (isDirty()) invalid();
    }
    return kMouseEventHandled;
}

void CAutomationView::draw(CDrawContext* context) {
    bounceValue();
    if (background) background->draw(context, size, offset, 1.0f);
    const int w = static_cast<int>(size.width()), h = static_cast<int>(size.height());
    const int t = static_cast<int>(size.top), l = static_cast<int>(size.left);
    context->setLineWidth(3);
    context->setFillColor(padlook::kLines);
    context->setFrameColor(padlook::kLines);
    context->setFontColor(padlook::kText);
    context->setFont(kSystemFont, 12, -1);
    label[kLabelSize - 1] = 0;
    context->drawString(label, CPoint(l + 6, t + 14), true);
    if (stepBuffer) {
        const int b = t + h;
        for (int i = 0; i < kSteps; ++i) {
            context->setFrameColor(i == hoverStep ? padlook::kHover : padlook::kLines);
            const float left = static_cast<float>(i * w) / kSteps, right = static_cast<float>((i + 1) * w) / kSteps;
            const float top = static_cast<float>(h) * stepBuffer[i] / 255;
            context->drawRect(CRect(l + left, b - top, l + right, b), kDrawStroked);
        }
    }
    setDirty(false);
}
