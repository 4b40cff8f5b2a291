/*
 * A container view that a dialog handler puts into the frame and takes out again. It paints its
 * children at its own alpha, and it swallows any mouse press or wheel step that no child takes.
 * show adds a reference so that the frame's removeView can release one without destroying the
 * panel. hide ends any control's edit in progress before it removes the panel.
 */
#include "tarvon2/Dialogs/DialogPanel.h"

#include "platform/gui/CControl.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"

using namespace VSTGUI;

DialogPanel::DialogPanel(const CRect& r, const CColor& background) : CViewContainer(r) {
    setBackgroundColor(background);
}

CRect DialogPanel::centredOn(const CFrame* frame, int width, int height) {
    // With no frame, the frame counts as the panel's own size, so the rectangle starts at 0,0.
    // With an 800-wide frame and width 500, left is 400 - 250 = 150.
    const int frameWidth = frame ? static_cast<int>(frame->getWidth()) : width;
    const int frameHeight = frame ? static_cast<int>(frame->getHeight()) : height;
    const int left = frameWidth / 2 - width / 2;
    const int top = frameHeight / 2 - height / 2;
    return CRect(left, top, left + width, top + height);
}

void DialogPanel::show(CFrame* frame) {
    if (!frame || frame->isChild(this)) return;
    remember();   // the frame's reference; removeView gives it back
    frame->addView(this);
}

void DialogPanel::hide(CFrame* frame) {
    if (!frame || !frame->isChild(this)) return;
    endHeldEdits();
    frame->removeView(this, true);
}

bool DialogPanel::isShownIn(const CFrame* frame) const { return frame && frame->isChild(this); }

void DialogPanel::endHeldEdits() {
    for (CView* view : children) {
        auto* control = dynamic_cast<CControl*>(view);
        if (!control) continue;
        if (control->isEditing()) {
            // The control drops to its minimum, and endEdit repeats until isEditing is false, so
            // nested begins all end.
            control->setValue(control->getMin());
            while (control->isEditing()) control->endEdit();
        }
    }
}

void DialogPanel::drawRect(CDrawContext* context, const CRect& updateRect) {
    const float alphaBefore = context->getGlobalAlpha();
    const CColor fontBefore = context->getFontColor();
    // The panel's alpha multiplies whatever the context already had, so a fade scales on top of
    // the parent's alpha. Both context values are put back after the children draw.
    context->setGlobalAlpha(alphaBefore * getAlphaValue());
    context->setFontColor(kTextColour);
    CViewContainer::drawRect(context, updateRect);
    context->setFontColor(fontBefore);
    context->setGlobalAlpha(alphaBefore);
}

CMouseEventResult DialogPanel::onMouseDown(CPoint& where, const CButtonState& buttons) {
    const CMouseEventResult result = CViewContainer::onMouseDown(where, buttons);
    // A press that some child handled keeps that child's result. Only a press on empty dialog area
    // is claimed here.
    if (result != kMouseEventNotHandled && result != kMouseEventNotImplemented) return result;
    // Empty dialog area: the press ends here.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool DialogPanel::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                          const CButtonState& buttons) {
    CViewContainer::onWheel(where, axis, distance, buttons);
    // The wheel counts as handled whatever the children returned, so it never reaches the views
    // beneath.
    return true;
}
