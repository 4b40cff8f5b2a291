#include "mycommon/controls/CDirtyRect.h"

using namespace VSTGUI;

CDirtyRect::CDirtyRect(const CRect& size, CControlListener* listener, int tag, CBitmap* background)
    : CControl(size, listener, tag, background) {
    setMouseEnabled(false);
}

void CDirtyRect::setRect(CRect rect) {
    setViewSize(rect, true);
    setDirty(true);
}

void CDirtyRect::draw(CDrawContext*) {
    // The repaint under way is the one asked for: shrinking must not ask
    // for another.
    setViewSize(CRect(0, 0, 0, 0), false);
    setDirty(false);
}
