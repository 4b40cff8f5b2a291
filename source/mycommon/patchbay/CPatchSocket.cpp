#include "mycommon/patchbay/CPatchSocket.h"

#include <cstring>

#include "mycommon/text/TextHelpers.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"

using namespace VSTGUI;

CPatchSocket::CPatchSocket(const CRect& size, CControlListener* listener, int tag, int lOffset, CBitmap* background,
                           const CPoint& offset)
    : CControl(size, listener, tag, background), bitmapOffset(offset), litOffset(lOffset) {
    openWindow();
}

CPatchSocket::CPatchSocket(const CPatchSocket& s)
    : CControl(s), bitmapOffset(s.bitmapOffset), litOffset(s.litOffset), lit(s.lit), boxShown(s.boxShown),
      shown(s.shown), dragCount(s.dragCount) {
    std::memcpy(socketName, s.socketName, sizeof socketName);
}

void CPatchSocket::setLighten(bool state) {
    if (state == lit) return;
    setDirty(true);
    lit = state;
}

void CPatchSocket::setDrawBox(bool state) {
    if (state == boxShown) return;
    setDirty(true);
    boxShown = state;
}

void CPatchSocket::setText(const char* name) { copy_text(socketName, name ? name : ""); }

void CPatchSocket::draw(CDrawContext* context) {
    // The drag count is reported raw; only the drawn value is kept in range.
    bounceValue();
    if (!shown || !context) return;
    CPoint source = bitmapOffset;
    if (lit) source.y += litOffset;
    if (background) background->draw(context, size, source, 1.0f);
    if (boxShown) {
        context->setFrameColor(CColor(0, 0, 250, 255));
        context->setLineWidth(1);
        context->setDrawMode(kAliasing);
        context->drawRect(size, kDrawStroked);   // the outline lies on the socket's outer pixels
    }
    setDirty(false);
}

CMouseEventResult CPatchSocket::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // Only the left and right buttons drag or open the menu; another button
    // starts no edit, since no release would ever end it.
    if (!buttons.isLeftButton() && !buttons.isRightButton()) return kMouseEventNotHandled;
    value = 0;
    dragCount = 0;
    pressed = true;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CPatchSocket::onMouseMoved(CPoint&, const CButtonState& buttons) {
    // A pointer dragged in from elsewhere with a button held is no drag of ours.
    if (!pressed || (!buttons.isLeftButton() && !buttons.isRightButton())) return kMouseEventNotHandled;
    value = static_cast<float>(dragCount);   // unclamped: the listener sees the count
    ++dragCount;
    valueChanged();
    return kMouseEventHandled;
}

CMouseEventResult CPatchSocket::onMouseUp(CPoint&, const CButtonState&) {
    if (!pressed) return kMouseEventNotHandled;
    pressed = false;
    value = 0;
    valueChanged();
    endEdit();
    return kMouseEventHandled;
}
