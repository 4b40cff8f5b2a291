#pragma once
// Pop-up menus as X11 override-redirect windows: items in columns, check
// marks, titles, separators, disabled items and sub-menus that open beside
// their item. present() runs its own event loop until the user chooses an
// item, presses Escape or clicks outside every open menu, or the editor's
// window can no longer be seen (the host hid or destroyed it), which ends
// it as Escape does.
#include <xcb/xcb.h>

#include <cstddef>
#include <vector>

#include "platform/gui/CFrame.h"
#include "platform/x11/X11DrawingVisual.h"

class X11EditorWindow;
struct _cairo_surface;

class X11MenuPresenter : public VSTGUI::IMenuPresenter {
public:
    explicit X11MenuPresenter(X11EditorWindow& owner);
    ~X11MenuPresenter() override;
    X11MenuPresenter(const X11MenuPresenter&) = delete;
    X11MenuPresenter& operator=(const X11MenuPresenter&) = delete;

    // `where` is in the editor window's coordinates.
    int present(VSTGUI::COptionMenu* menu, const VSTGUI::CPoint& where, VSTGUI::COptionMenu** chosenMenu) override;

    // Item geometry, shared with tests that aim at items.
    static constexpr int kRowHeight = 20;
    static constexpr int kBorder = 2;

private:
    struct Level {
        VSTGUI::COptionMenu* menu = nullptr;
        xcb_window_t window = 0;
        xcb_colormap_t colormap = 0;   // the window's own, 0 when it shares the screen's
        _cairo_surface* image = nullptr;   // drawn here, then copied to the window
        int x = 0, y = 0, width = 0, height = 0;   // root coordinates
        int columnWidth = 0, rows = 0;
        int hover = -1;
        int openSubmenuItem = -1;
    };

    bool openLevel(VSTGUI::COptionMenu* menu, int rootX, int rootY);
    void closeLevelsFrom(size_t first);
    void drawLevel(Level& level);
    // The level and item under a position of the root window `root`; false
    // outside every menu. The grabbed pointer may go to another screen,
    // whose positions are outside too.
    bool hit(xcb_window_t root, int rootX, int rootY, size_t& level, int& item) const;
    void hover(size_t level, int item);
    int itemAt(const Level& level, int localX, int localY) const;
    // Grabs the pointer and the keyboard for `window`; false when they could
    // not both be had in time, and then neither is kept.
    bool grabInput(xcb_window_t window);
    // The editor's screen.
    const xcb_screen_t* screen() const;

    X11EditorWindow& owner;
    // The menus' visual on the editor's screen, found once; none when the
    // screen has no visual the menus can be drawn in.
    X11DrawingVisual visual;
    bool hasVisual = false;
    std::vector<Level> levels;
};
