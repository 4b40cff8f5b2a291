#pragma once
// Base of every view: a rectangle in its parent's coordinates, an optional
// background bitmap, the dirty/invalid redraw model, the mouse protocol and
// idle calls.
#include "platform/gui/CBaseObject.h"
#include "platform/gui/GuiTypes.h"

namespace VSTGUI {

class CBitmap;
class CDragContainer;
class CDrawContext;
class CFrame;
class CViewContainer;

class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);
    // A copy keeps the look and settings but sits in no container.
    CView(const CView& other);
    ~CView() override;
    CLASS_METHODS(CView, CBaseObject)

    // Drawing: draw paints the whole view; drawRect paints the part inside
    // the update rectangle (the default simply draws).
    virtual void draw(CDrawContext* context);
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);

    // Mouse protocol; `where` is in the parent's coordinates.
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
        return onWheel(where, kMouseWheelAxisY, distance, buttons);
    }
    // Drag and drop; `where` is in the parent's coordinates. onDrop returns
    // whether the view took what was dropped.
    virtual bool onDrop(CDragContainer* drag, const CPoint& where);
    virtual void onDragEnter(CDragContainer* drag, const CPoint& where) {}
    virtual void onDragLeave(CDragContainer* drag, const CPoint& where) {}
    virtual void onDragMove(CDragContainer* drag, const CPoint& where) {}
    // Keys: return 1 when handled, -1 when not.
    virtual int onKeyDown(VstKeyCode& key);
    virtual int onKeyUp(VstKeyCode& key);

    virtual void onIdle() {}
    void setWantsIdle(bool state);
    bool wantsIdle() const { return wantsIdleCalls; }

    const CRect& getViewSize() const { return size; }
    virtual void setViewSize(const CRect& rect, bool invalidate = true);
    const CRect& getMouseableArea() const { return mouseableArea; }
    // Whether the point (parent's coordinates) is on the view for the mouse,
    // whatever the buttons when they are not given.
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = CButtonState(-1));
    void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    CCoord getWidth() const { return size.width(); }
    CCoord getHeight() const { return size.height(); }

    void setMouseEnabled(bool state) { mouseEnabled = state; }
    bool getMouseEnabled() const { return mouseEnabled; }
    void setVisible(bool state);
    bool isVisible() const { return visible; }
    void setAlphaValue(float a) { alpha = a; }
    float getAlphaValue() const { return alpha; }

    virtual void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background; }

    // The redraw model: setDirty marks the view, the frame turns marks into
    // invalid regions at its next update; invalid asks for a repaint now.
    virtual void setDirty(bool state = true) { dirty = state; }
    virtual bool isDirty() const { return dirty; }
    virtual void invalid();
    void invalidRect(const CRect& rect);

    virtual bool attached(CViewContainer* parent);
    virtual bool removed(CViewContainer* parent);
    bool isAttached() const { return parentView != nullptr; }
    CViewContainer* getParentView() const { return parentView; }
    CFrame* getFrame() const;
    virtual bool isContainer() const { return false; }

    // Coordinates: a point or rectangle of this view's parent, to frame coordinates.
    CPoint& localToFrame(CPoint& p) const;
    CRect& localToFrame(CRect& r) const;
    CPoint& frameToLocal(CPoint& p) const;

    void setTag(int t) { viewTag = t; }
    int getViewTag() const { return viewTag; }

protected:
    CRect size;
    CRect mouseableArea;
    CBitmap* background = nullptr;
    CViewContainer* parentView = nullptr;
    bool mouseEnabled = true;
    bool visible = true;
    bool dirty = false;
    bool wantsIdleCalls = false;
    float alpha = 1.0f;
    int viewTag = -1;
};

}  // namespace VSTGUI
