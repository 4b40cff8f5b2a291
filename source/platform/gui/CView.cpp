/*
 * Base view behaviour: geometry, visibility, background bitmap, idle registration and conversion
 * between the view's coordinates and its frame's. Every mouse, key, wheel and drop handler here
 * declines the event, so subclasses override only what they use. The view finds its frame by
 * climbing parentView links to the root and asking that container for asFrame. invalidRect uses
 * that frame to report redraw areas in frame coordinates and does nothing when no frame is found.
 * attached and removed set and clear parentView.
 */
#include "platform/gui/CView.h"

#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/CViewContainer.h"
#include "platform/gui/IdleRegistry.h"

namespace VSTGUI {

CView::CView(const CRect& r) : size(r), mouseableArea(r) {}

CView::CView(const CView& o)
    : CBaseObject(o), size(o.size), mouseableArea(o.mouseableArea), background(o.background),
      mouseEnabled(o.mouseEnabled), visible(o.visible), dirty(o.dirty), alpha(o.alpha), viewTag(o.viewTag) {
    // The copy shares the background bitmap, so it takes its own reference, and it registers for
    // idle calls if the original had them.
    if (background) background->remember();
    if (o.wantsIdleCalls) setWantsIdle(true);
}

bool CView::hitTest(const CPoint& where, const CButtonState&) { return mouseableArea.pointInside(where); }

CView::~CView() {
    // Removal from the idle registry comes first, so the registry keeps no pointer to a destroyed
    // view.
    IdleRegistry::remove(this);
    if (background) background->forget();
}

void CView::draw(CDrawContext* context) {
    if (background) background->draw(context, size, CPoint(0, 0), alpha);
    setDirty(false);
}

// Ignores the update rectangle and redraws the whole view.
void CView::drawRect(CDrawContext* context, const CRect&) { draw(context); }

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }

bool CView::onWheel(const CPoint&, const CMouseWheelAxis&, const float&, const CButtonState&) { return false; }

bool CView::onDrop(CDragContainer*, const CPoint&) { return false; }

int CView::onKeyDown(VstKeyCode&) { return -1; }
int CView::onKeyUp(VstKeyCode&) { return -1; }

void CView::setWantsIdle(bool state) {
    wantsIdleCalls = state;
    if (state) IdleRegistry::add(this);
    else IdleRegistry::remove(this);
}

void CView::setViewSize(const CRect& rect, bool invalidate) {
    if (invalidate) invalid();   // where it was
    if (mouseableArea == size) mouseableArea = rect;   // an unchanged area follows the view
    size = rect;
    if (invalidate) invalid();   // where it is now
}

void CView::setVisible(bool state) {
    if (visible == state) return;
    // Invalidation happens while the view is visible: before hiding and after showing.
    if (!state) invalid();
    visible = state;
    if (state) invalid();
}

void CView::setBackground(CBitmap* bitmap) {
    // The same bitmap returns early, so its reference count is not dropped before being taken
    // again.
    if (bitmap == background) return;
    if (background) background->forget();
    background = bitmap;
    if (background) background->remember();
    setDirty(true);
}

void CView::invalid() { invalidRect(size); }

void CView::invalidRect(const CRect& rect) {
    CFrame* frame = getFrame();
    if (!frame) return;
    // This works on a copy, so the caller's rectangle is not converted in place.
    CRect r = rect;
    frame->invalidFrameRect(localToFrame(r));
}

bool CView::attached(CViewContainer* parent) {
    parentView = parent;
    return true;
}

bool CView::removed(CViewContainer*) {
    parentView = nullptr;
    return true;
}

CFrame* CView::getFrame() const {
    const CView* v = this;
    while (v->parentView) v = v->parentView;
    // A root that is not a container, or a container whose asFrame gives null, means there is no
    // frame.
    return v->isContainer() ? const_cast<CFrame*>(static_cast<const CViewContainer*>(v)->asFrame()) : nullptr;
}

CPoint& CView::localToFrame(CPoint& p) const {
    // Adds each ancestor's offset within its own parent. Example: a view in a container at (10,
    // 20) inside the frame turns point (5, 5) into (15, 25).
    for (const CViewContainer* c = parentView; c; c = c->getParentView()) {
        const CRect& r = c->getViewSize();
        if (c->getParentView()) p.offset(r.left, r.top);   // the frame itself sits at the origin
    }
    return p;
}

CRect& CView::localToFrame(CRect& r) const {
    // Only the top-left corner is converted, and the rectangle is moved there, keeping its size.
    CPoint tl(r.left, r.top);
    localToFrame(tl);
    r.moveTo(tl.x, tl.y);
    return r;
}

CPoint& CView::frameToLocal(CPoint& p) const {
    // Converting the origin gives the view's offset in the frame; subtracting it undoes
    // localToFrame.
    CPoint origin(0, 0);
    localToFrame(origin);
    p.offset(-origin.x, -origin.y);
    return p;
}

}  // namespace VSTGUI
