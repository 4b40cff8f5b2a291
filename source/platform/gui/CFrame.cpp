/*
 * Top of the view tree. It keeps invalid frame areas merged so no two overlap, and repaints them
 * in updateDirty, or everything in render. Mouse events record the last position and buttons
 * before going to the container. Keys go to the focus view first, then to visible children from
 * the topmost down.
 */
#include "platform/gui/CFrame.h"

#include <chrono>

#include "platform/gui/CDrawContext.h"
#include "platform/gui/IdleRegistry.h"

namespace VSTGUI {

// The frame's own rectangle sits at (0, 0) with r's size, whatever r's position.
CFrame::CFrame(const CRect& r, VSTGUIEditorInterface* e) : CViewContainer(CRect(0, 0, r.width(), r.height())), editor(e) {}

CFrame::~CFrame() {
    // Focus is cleared before the children are removed, so it never points at a removed view.
    focusView = nullptr;
    removeAll(true);
}

int CFrame::getKnobMode() const { return editor ? editor->getKnobMode() : knobMode; }

unsigned long CFrame::getTicks() const {
    if (platform) return platform->getTicks();
    using namespace std::chrono;
    // Without a platform, milliseconds from the steady clock; only differences between readings
    // mean anything.
    return static_cast<unsigned long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void CFrame::invalidFrameRect(const CRect& rect) {
    CRect r = rect;
    r.bound(CRect(0, 0, size.width(), size.height()));
    if (r.isEmpty()) return;
    // Merge with an overlapping region so a region is painted once.
    for (size_t i = 0; i < invalidRects.size(); ++i) {
        if (invalidRects[i].rectOverlap(r)) {
            CRect merged = invalidRects[i];
            merged.unite(r);
            invalidRects.erase(invalidRects.begin() + static_cast<long>(i));
            // The merged area may overlap others, so it goes through the loop again: (0,0,10,10)
            // plus (5,5,20,20) becomes (0,0,20,20).
            invalidFrameRect(merged);
            return;
        }
    }
    invalidRects.push_back(r);
    if (platform) platform->invalidRect(r);
}

int CFrame::updateDirty(CDrawContext* context) {
    invalidDirtyViews();
    // Taken out before drawing, so areas invalidated during drawing wait for the next pass.
    const std::vector<CRect> regions = std::move(invalidRects);
    invalidRects.clear();
    if (context)
        for (const CRect& r : regions) drawRect(context, r);
    return static_cast<int>(regions.size());
}

void CFrame::render(CDrawContext* context) {
    // A full repaint makes the pending areas moot.
    invalidRects.clear();
    if (context) drawRect(context, size);
}

bool CFrame::renderToPNG(const char* path) {
    CDrawContext* ctx = CDrawContext::createOffscreen(static_cast<int>(size.width()), static_cast<int>(size.height()));
    render(ctx);
    const bool ok = ctx->writePNG(path);
    ctx->forget();
    return ok;
}

void CFrame::idle() {
    // Idle handlers run first, so views they mark dirty are invalidated in the same call.
    IdleRegistry::dispatch(this);
    invalidDirtyViews();
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons) {
    lastMouse = where;
    lastButtons = buttons;
    return CViewContainer::onMouseDown(where, buttons);
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons) {
    lastMouse = where;
    lastButtons = buttons;
    return CViewContainer::onMouseUp(where, buttons);
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    lastMouse = where;
    lastButtons = buttons;
    return CViewContainer::onMouseMoved(where, buttons);
}

int CFrame::onKeyDown(VstKeyCode& key) {
    if (focusView && focusView->onKeyDown(key) == 1) return 1;
    // Topmost (last) child first; the focus view is skipped so it is not asked twice. -1 means no
    // view took the key.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (*it != focusView && (*it)->isVisible() && (*it)->onKeyDown(key) == 1) return 1;
    return -1;
}

int CFrame::onKeyUp(VstKeyCode& key) {
    if (focusView && focusView->onKeyUp(key) == 1) return 1;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (*it != focusView && (*it)->isVisible() && (*it)->onKeyUp(key) == 1) return 1;
    return -1;
}

bool CFrame::removeView(CView* view, bool forget) {
    if (view == focusView) focusView = nullptr;
    return CViewContainer::removeView(view, forget);
}

}  // namespace VSTGUI
