/*
 * Manages a container's children as an ordered list of raw pointers. addView appends, so the
 * newest view is topmost. The drawing pass walks the list front to back, while the mouse, wheel
 * and drop handlers walk it back to front, so the last added view gets the first try. Two pointers
 * carry state between mouse calls: mouseDownView gets the moves and the release after a press it
 * took, and hoverView gets entered and exited calls. Every point handed to a child is first turned
 * into the container's coordinates by toChild. Removal clears both pointers, so no later mouse
 * call reaches a detached view.
 */
#include "platform/gui/CViewContainer.h"

#include <algorithm>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"

namespace VSTGUI {

CViewContainer::CViewContainer(const CRect& r) : CView(r) {}

// Releases every child through removeAll, which also clears both mouse pointers.
CViewContainer::~CViewContainer() { removeAll(true); }

bool CViewContainer::addView(CView* view) {
    if (!view) return false;
    // Adding a view that is already a child succeeds but keeps a single entry, so it is never
    // attached or released twice.
    if (isChild(view)) return true;
    children.push_back(view);
    view->attached(this);
    view->invalid();
    return true;
}

bool CViewContainer::removeView(CView* view, bool forget) {
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end()) return false;
    // Invalidated before it is erased, while it is still attached, so the area it covered gets
    // repainted.
    view->invalid();
    children.erase(it);
    if (mouseDownView == view) mouseDownView = nullptr;
    if (hoverView == view) hoverView = nullptr;
    view->removed(this);
    if (forget) view->forget();
    return true;
}

bool CViewContainer::removeAll(bool forget) {
    mouseDownView = hoverView = nullptr;
    std::vector<CView*> old;
    // Swapping the list out first means that any removed or forget call that looks at this
    // container already finds it empty.
    old.swap(children);
    for (CView* v : old) {
        v->removed(this);
        if (forget) v->forget();
    }
    return true;
}

bool CViewContainer::isChild(const CView* view) const {
    return std::find(children.begin(), children.end(), view) != children.end();
}

CView* CViewContainer::getView(int index) const {
    // Any index out of range, negative ones included, gives null.
    return (index >= 0 && index < getNbViews()) ? children[static_cast<size_t>(index)] : nullptr;
}

// Example: a container at (10,20,110,120) inside a parent turns the parent point (15,25) into
// (5,5). Without a parent, a point is left as it is.
CPoint CViewContainer::toChild(const CPoint& where) const {
    CPoint p = where;
    if (getParentView()) p.offset(-size.left, -size.top);   // the frame sits at the origin
    return p;
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& updateRect) {
    if (hasBackgroundColor) {
        context->setFillColor(backgroundColor);
        context->drawRect(updateRect, kDrawFilled);
    }
    if (background) {
        // The bitmap covers the whole container from its local origin, whatever the update
        // rectangle; the clip set by drawRect limits what is actually painted.
        CRect local(0, 0, size.width(), size.height());
        background->draw(context, local, CPoint(0, 0), alpha);
    }
}

void CViewContainer::draw(CDrawContext* context) { drawRect(context, size); }

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect) {
    // updateRect is in the parent's coordinates; children draw in ours.
    context->saveGlobalState();
    // Example: a container at (100,50,300,150) with update rectangle (120,60,200,100) draws into
    // local (20,10,100,50), bounded to (0,0,200,100).
    if (getParentView()) context->offsetOrigin(size.left, size.top);
    CRect local = updateRect;
    if (getParentView()) local.offset(-size.left, -size.top);
    local.bound(CRect(0, 0, size.width(), size.height()));
    context->setClipRect(local);
    drawBackgroundRect(context, local);
    for (CView* child : children) {
        // rectOverlap is strict, so a child that only touches the update rectangle's edge is
        // skipped.
        if (!child->isVisible() || !child->getViewSize().rectOverlap(local)) continue;
        CRect childUpdate = child->getViewSize();
        childUpdate.bound(local);
        context->saveGlobalState();
        context->setClipRect(childUpdate);
        // The child gets its update rectangle in this container's coordinates, which are the
        // parent coordinates that a child's drawRect expects.
        child->drawRect(context, childUpdate);
        context->restoreGlobalState();
        child->setDirty(false);
    }
    context->restoreGlobalState();
    setDirty(false);
}

CView* CViewContainer::getViewAt(const CPoint& where) const {
    // Reverse order, so the topmost (last added) child wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* v = *it;
        if (v->isVisible() && v->getMouseEnabled() && v->getMouseableArea().pointInside(where)) return v;
    }
    return nullptr;
}

void CViewContainer::updateHover(const CPoint& local, const CButtonState& buttons) {
    CView* under = getViewAt(local);
    // Nothing is sent when the view under the pointer has not changed, including when both are
    // null.
    if (under == hoverView) return;
    CPoint p = local;
    // Exit goes out before enter, and each handler gets its own copy of the point because it may
    // change it.
    if (hoverView) hoverView->onMouseExited(p, buttons);
    hoverView = under;
    p = local;
    if (hoverView) hoverView->onMouseEntered(p, buttons);
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons) {
    const CPoint local = toChild(where);
    // A press is also where the pointer is: a view pressed without a move
    // before it has the pointer over it, and hears it leave after the drag.
    updateHover(local, buttons);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* v = *it;
        if (!v->isVisible() || !v->getMouseEnabled() || !v->getMouseableArea().pointInside(local)) continue;
        // Each child gets a fresh copy, so a change made by one child does not shift the point
        // seen by the next.
        CPoint p = local;
        const CMouseEventResult r = v->onMouseDown(p, buttons);
        if (r == kMouseEventHandled) {
            mouseDownView = v;
            return r;
        }
        // The press was taken but needs no moves or release, so it is not recorded and the search
        // stops.
        if (r == kMouseDownEventHandledButDontNeedMovedOrUpEvents) return r;
        // Not handled: the press falls through to the views below.
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons) {
    if (!mouseDownView) return kMouseEventNotHandled;
    CView* v = mouseDownView;
    // Cleared before the child's handler runs, so the container is free for the next press
    // whatever that handler does; the child's result is ignored.
    mouseDownView = nullptr;
    CPoint p = toChild(where);
    v->onMouseUp(p, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    const CPoint local = toChild(where);
    if (mouseDownView) {
        CPoint p = local;
        const CMouseEventResult r = mouseDownView->onMouseMoved(p, buttons);
        // While a press is held, moves go to the pressed view wherever the pointer is, and hover
        // is not updated. If the view declines, it stops getting the drag, yet the container still
        // reports the move as handled, and the later release is then not handled.
        if (r == kMouseEventNotHandled || r == kMouseEventNotImplemented) mouseDownView = nullptr;
        return kMouseEventHandled;
    }
    updateHover(local, buttons);
    CView* under = hoverView;
    if (!under) return kMouseEventNotHandled;
    CPoint p = local;
    return under->onMouseMoved(p, buttons);
}

CMouseEventResult CViewContainer::onMouseExited(CPoint& where, const CButtonState& buttons) {
    // Passes the exit on to the hovered child and forgets it, so the next move inside sends a
    // fresh entered call.
    if (hoverView) {
        CPoint p = toChild(where);
        hoverView->onMouseExited(p, buttons);
        hoverView = nullptr;
    }
    return kMouseEventHandled;
}

bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                             const CButtonState& buttons) {
    const CPoint local = toChild(where);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* v = *it;
        if (!v->isVisible() || !v->getMouseEnabled() || !v->getMouseableArea().pointInside(local)) continue;
        // The first child that takes the wheel stops the search.
        if (v->onWheel(local, axis, distance, buttons)) return true;
    }
    return false;
}

bool CViewContainer::onDrop(CDragContainer* drag, const CPoint& where) {
    const CPoint local = toChild(where);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* v = *it;
        if (!v->isVisible() || !v->getMouseEnabled() || !v->getMouseableArea().pointInside(local)) continue;
        if (v->onDrop(drag, local)) return true;
    }
    return false;
}

bool CViewContainer::isDirty() const {
    if (dirty) return true;
    // Marks on hidden children do not count.
    for (const CView* v : children)
        if (v->isVisible() && v->isDirty()) return true;
    return false;
}

void CViewContainer::invalidDirtyViews() {
    if (dirty) {
        invalid();
        dirty = false;
    }
    for (CView* v : children) {
        if (!v->isVisible()) continue;
        // Child containers are always recursed into, because their own mark and their descendants'
        // marks are handled inside that call.
        if (v->isContainer()) {
            static_cast<CViewContainer*>(v)->invalidDirtyViews();
        } else if (v->isDirty()) {
            v->invalid();
            v->setDirty(false);
        }
    }
}

}  // namespace VSTGUI
