#pragma once
// A view holding child views in the order they were added: drawn in that
// order, hit-tested topmost (last added) first. Children's rectangles are
// in the container's coordinates. The container owns its children.
#include <vector>

#include "platform/gui/CView.h"

namespace VSTGUI {

class CFrame;

class CViewContainer : public CView {
public:
    explicit CViewContainer(const CRect& size);
    CViewContainer(const CViewContainer&) = delete;
    ~CViewContainer() override;
    CLASS_METHODS_NOCOPY(CViewContainer, CView)

    // Takes ownership; false (and the view is released) for a null view.
    virtual bool addView(CView* view);
    // Detaches the child; deletes it when `forget` is true.
    virtual bool removeView(CView* view, bool forget = true);
    virtual bool removeAll(bool forget = true);
    bool isChild(const CView* view) const;
    int getNbViews() const { return static_cast<int>(children.size()); }
    CView* getView(int index) const;

    void setBackgroundColor(const CColor& c) { backgroundColor = c; hasBackgroundColor = true; }

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    using CView::onWheel;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    // A drop goes to the topmost view under the point that takes it.
    bool onDrop(CDragContainer* drag, const CPoint& where) override;

    bool isContainer() const override { return true; }
    bool isDirty() const override;
    // Turns the dirty marks of this container's views into invalid regions.
    void invalidDirtyViews();

    virtual const CFrame* asFrame() const { return nullptr; }
    // The topmost visible, mouse-enabled child whose mouseable area holds the point.
    CView* getViewAt(const CPoint& where) const;

protected:
    CPoint toChild(const CPoint& where) const;
    // Tells the views the pointer left and entered (local coordinates).
    void updateHover(const CPoint& local, const CButtonState& buttons);
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& updateRect);

    std::vector<CView*> children;
    CView* mouseDownView = nullptr;
    CView* hoverView = nullptr;
    CColor backgroundColor;
    bool hasBackgroundColor = false;
};

}  // namespace VSTGUI
