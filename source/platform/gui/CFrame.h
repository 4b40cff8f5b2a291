#pragma once
// The root container: sits at the origin of the editor's window (or an
// off-screen image), collects invalid regions, dispatches idle calls and
// mouse and key events, and reports edits to the editor.
#include <vector>

#include "platform/gui/CViewContainer.h"

namespace VSTGUI {

class COptionMenu;
class CDrawContext;

// What the frame needs of the plug-in editor that owns it.
class VSTGUIEditorInterface {
public:
    virtual ~VSTGUIEditorInterface() = default;
    virtual void beginEdit(int index) = 0;
    virtual void endEdit(int index) = 0;
    virtual int getKnobMode() const = 0;
};

// What the frame needs of the window it is shown in (none off-screen).
class IPlatformFrame {
public:
    virtual ~IPlatformFrame() = default;
    virtual void invalidRect(const CRect& rect) = 0;   // schedule a repaint
    virtual unsigned long getTicks() const = 0;        // monotonic milliseconds
};

// Shows a pop-up menu and returns the chosen item's index within `menu`
// (its sub-menu's chooser sets *chosenMenu to the sub-menu), or -1 when the
// user cancelled. The window layer supplies the real one; tests script it.
class IMenuPresenter {
public:
    virtual ~IMenuPresenter() = default;
    virtual int present(COptionMenu* menu, const CPoint& where, COptionMenu** chosenMenu) = 0;
};

class CFrame : public CViewContainer {
public:
    CFrame(const CRect& size, VSTGUIEditorInterface* editor = nullptr);
    ~CFrame() override;
    CLASS_METHODS_NOCOPY(CFrame, CViewContainer)

    const CFrame* asFrame() const override { return this; }

    VSTGUIEditorInterface* getEditor() const { return editor; }
    void setEditor(VSTGUIEditorInterface* e) { editor = e; }
    // 2 selects linear knob dragging; the editor's setting wins when there is one.
    int getKnobMode() const;
    void setKnobMode(int mode) { knobMode = mode; }

    void setPlatformFrame(IPlatformFrame* p) { platform = p; }
    IPlatformFrame* getPlatformFrame() const { return platform; }
    unsigned long getTicks() const;

    void setMenuPresenter(IMenuPresenter* p) { menuPresenter = p; }
    IMenuPresenter* getMenuPresenter() const { return menuPresenter; }

    // Redraw model.
    void invalidFrameRect(const CRect& rect);
    const std::vector<CRect>& getInvalidRects() const { return invalidRects; }
    // Turns dirty marks into invalid regions and repaints those regions
    // (views drawn in the order they were added). Returns how many regions.
    int updateDirty(CDrawContext* context);
    // Repaints everything.
    void render(CDrawContext* context);
    bool renderToPNG(const char* path);

    // Idle: calls the views that asked for it, then marks dirty views invalid.
    void idle();

    // Events in frame coordinates.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    int onKeyDown(VstKeyCode& key) override;
    int onKeyUp(VstKeyCode& key) override;
    void setFocusView(CView* v) { focusView = v; }
    CView* getFocusView() const { return focusView; }
    bool removeView(CView* view, bool forget = true) override;

    // The last mouse position and buttons seen (for views that ask).
    CPoint getCurrentMouseLocation() const { return lastMouse; }
    CButtonState getCurrentMouseButtons() const { return lastButtons; }

private:
    VSTGUIEditorInterface* editor;
    IPlatformFrame* platform = nullptr;
    IMenuPresenter* menuPresenter = nullptr;
    CView* focusView = nullptr;
    int knobMode = 0;
    std::vector<CRect> invalidRects;
    CPoint lastMouse;
    CButtonState lastButtons;
};

}  // namespace VSTGUI
