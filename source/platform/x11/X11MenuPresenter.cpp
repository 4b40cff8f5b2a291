#include "platform/x11/X11MenuPresenter.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/gui/COptionMenu.h"
#include "platform/x11/X11DrawingVisual.h"
#include "platform/x11/X11EditorWindow.h"
#include "platform/x11/X11ErrorHandlers.h"
#include "platform/x11/X11ImageCopy.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo.h>

using namespace VSTGUI;

namespace {

constexpr int kCheckSpace = 18;    // left of the text: check mark
constexpr int kArrowSpace = 18;    // right of the text: sub-menu arrow
constexpr double kFontSize = 12;
constexpr unsigned long kReleaseChoosesAfterMs = 300;
// Another client may hold the pointer or the keyboard for a moment (its own
// menu, a drag just ending): the grabs are tried again for this long, which
// is also the longest the host's thread waits here for them.
constexpr unsigned long kGrabWaitMs = 500;
constexpr int kGrabRetryMs = 5;

void selectFont(cairo_t* cr, bool bold) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFontSize);
}

int textWidth(const std::string& text, bool bold) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    selectFont(cr, bold);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return static_cast<int>(extents.x_advance + 0.999);
}

bool choosable(COptionMenu* menu, int index) {
    CMenuItem* item = menu ? menu->getEntry(index) : nullptr;
    return item && item->isSelectable();
}

// Waits for the next event of the editor's connection; false once the
// connection is broken (Xlib would wait for it for ever) or the editor's
// window is gone (the host destroyed its window under the menu).
bool nextEvent(const X11EditorWindow& owner, XEvent& event) {
    Display* dpy = owner.display();
    while (!owner.unusable()) {
        if (XPending(dpy) > 0) {
            XNextEvent(dpy, &event);
            return true;
        }
        pollfd ready{ConnectionNumber(dpy), POLLIN, 0};
        poll(&ready, 1, 250);
    }
    return false;
}

// Grabs the pointer and the keyboard for the menu's window; false when they
// could not both be had in time, and then neither is kept: a menu that never
// sees Escape or a click elsewhere could not be closed.
bool grabInput(const X11EditorWindow& owner, Window window) {
    Display* dpy = owner.display();
    const unsigned long startedAt = monotonicMilliseconds();
    bool pointer = false, keyboard = false;
    for (;;) {
        if (!pointer)
            pointer = XGrabPointer(dpy, window, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                   GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
        if (!keyboard)
            keyboard = XGrabKeyboard(dpy, window, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
        if (pointer && keyboard) return true;
        if (owner.connectionLost() || monotonicMilliseconds() - startedAt >= kGrabWaitMs) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kGrabRetryMs));
    }
    if (pointer) XUngrabPointer(dpy, CurrentTime);
    if (keyboard) XUngrabKeyboard(dpy, CurrentTime);
    XFlush(dpy);
    return false;
}

}  // namespace

X11MenuPresenter::X11MenuPresenter(X11EditorWindow& owner) : owner(owner) {
    // On the editor's screen, in a visual the menu's drawing is made for.
    Display* dpy = owner.display();
    const int screen = owner.screen();
    hasVisual = x11FindDrawingVisual(dpy, screen, XVisualIDFromVisual(DefaultVisual(dpy, screen)),
                                     DefaultDepth(dpy, screen), visual);
}

X11MenuPresenter::~X11MenuPresenter() { closeLevelsFrom(0); }

bool X11MenuPresenter::openLevel(COptionMenu* menu, int rootX, int rootY) {
    const int count = menu ? menu->getNbEntries() : 0;
    if (count <= 0 || !hasVisual) return false;
    Display* dpy = owner.display();
    const int screen = owner.screen();

    Level level;
    level.menu = menu;
    const int perColumn = menu->getNbItemsPerColumn() > 0 ? menu->getNbItemsPerColumn() : count;
    const int columns = (count + perColumn - 1) / perColumn;
    level.rows = std::min(count, perColumn);
    int widest = 40;
    for (int i = 0; i < count; ++i) {
        CMenuItem* item = menu->getEntry(i);
        if (item && !item->isSeparator()) widest = std::max(widest, textWidth(item->getTitle(), item->isTitle()));
    }
    level.columnWidth = kCheckSpace + widest + kArrowSpace;
    level.width = columns * level.columnWidth + 2 * kBorder;
    level.height = level.rows * kRowHeight + 2 * kBorder;
    // Kept on the screen: moved left or up when it would run off.
    const int screenW = DisplayWidth(dpy, screen), screenH = DisplayHeight(dpy, screen);
    level.x = std::max(0, std::min(rootX, screenW - level.width));
    level.y = std::max(0, std::min(rootY, screenH - level.height));

    const long events = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
    const unsigned long white = 0xffffff;   // in every visual the menu draws in
    level.window = x11CreateDrawingWindow(dpy, RootWindow(dpy, screen), visual, X11WindowRole::kPopUp, level.x,
                                          level.y, level.width, level.height, events, white, level.colormap);
    XStoreName(dpy, level.window, "tarvon-menu");
    level.image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, level.width, level.height);
    XMapRaised(dpy, level.window);
    levels.push_back(level);
    drawLevel(levels.back());
    return true;
}

void X11MenuPresenter::closeLevelsFrom(size_t first) {
    Display* dpy = owner.display();
    // A broken connection took the menus' windows with it, and its display
    // is asked nothing more.
    const bool connected = !owner.connectionLost();
    while (levels.size() > first) {
        Level& level = levels.back();
        cairo_surface_destroy(level.image);
        if (connected) {
            XDestroyWindow(dpy, level.window);
            if (level.colormap) XFreeColormap(dpy, level.colormap);
        }
        levels.pop_back();
    }
    if (first > 0 && first <= levels.size()) levels[first - 1].openSubmenuItem = -1;
    if (connected) XFlush(dpy);
}

int X11MenuPresenter::itemAt(const Level& level, int localX, int localY) const {
    const int x = localX - kBorder, y = localY - kBorder;
    if (x < 0 || y < 0 || y >= level.rows * kRowHeight) return -1;
    const int column = x / level.columnWidth;
    const int index = column * level.rows + y / kRowHeight;
    return index < level.menu->getNbEntries() ? index : -1;
}

bool X11MenuPresenter::hit(unsigned long root, int rootX, int rootY, size_t& levelIndex, int& item) const {
    if (root != RootWindow(owner.display(), owner.screen())) return false;
    // Sub-menus lie above their parents: the deepest level is tried first.
    for (size_t i = levels.size(); i-- > 0;) {
        const Level& l = levels[i];
        if (rootX >= l.x && rootX < l.x + l.width && rootY >= l.y && rootY < l.y + l.height) {
            levelIndex = i;
            item = itemAt(l, rootX - l.x, rootY - l.y);
            return true;
        }
    }
    return false;
}

void X11MenuPresenter::hover(size_t levelIndex, int item) {
    Level& level = levels[levelIndex];
    if (level.hover != item) {
        level.hover = item;
        drawLevel(level);
    }
    COptionMenu* sub = (item >= 0 && choosable(level.menu, item)) ? level.menu->getSubMenu(item) : nullptr;
    if (level.openSubmenuItem == item && sub) return;
    if (levelIndex + 1 < levels.size() && level.openSubmenuItem != item) closeLevelsFrom(levelIndex + 1);
    if (sub && sub->getNbEntries() > 0) {
        const int column = item / level.rows, row = item % level.rows;
        const int x = level.x + kBorder + (column + 1) * level.columnWidth;
        const int y = level.y + kBorder + row * kRowHeight;
        level.openSubmenuItem = item;
        openLevel(sub, x, y);
    }
}

void X11MenuPresenter::drawLevel(Level& level) {
    cairo_t* cr = cairo_create(level.image);
    cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, 0.5, level.width - 1, level.height - 1);
    cairo_stroke(cr);
    for (int i = 0; i < level.menu->getNbEntries(); ++i) {
        CMenuItem* item = level.menu->getEntry(i);
        if (!item) continue;
        const double x = kBorder + (i / level.rows) * level.columnWidth;
        const double y = kBorder + (i % level.rows) * kRowHeight;
        if (item->isSeparator()) {
            cairo_set_source_rgb(cr, 0.7, 0.7, 0.7);
            cairo_move_to(cr, x + 4, y + kRowHeight / 2 + 0.5);
            cairo_line_to(cr, x + level.columnWidth - 4, y + kRowHeight / 2 + 0.5);
            cairo_stroke(cr);
            continue;
        }
        const bool highlighted = i == level.hover && item->isSelectable();
        if (highlighted) {
            cairo_set_source_rgb(cr, 0.20, 0.40, 0.75);
            cairo_rectangle(cr, x, y, level.columnWidth, kRowHeight);
            cairo_fill(cr);
        }
        if (highlighted)
            cairo_set_source_rgb(cr, 1, 1, 1);
        else if (!item->isEnabled())
            cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
        else
            cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
        if (item->isChecked()) {
            cairo_move_to(cr, x + 5, y + 10);
            cairo_line_to(cr, x + 8, y + 14);
            cairo_line_to(cr, x + 14, y + 5);
            cairo_stroke(cr);
        }
        selectFont(cr, item->isTitle());
        cairo_move_to(cr, x + kCheckSpace, y + kRowHeight - 6);
        cairo_show_text(cr, item->getTitle().c_str());
        if (item->getSubmenu()) {
            const double ax = x + level.columnWidth - 12, ay = y + kRowHeight / 2.0;
            cairo_move_to(cr, ax, ay - 4);
            cairo_line_to(cr, ax + 5, ay);
            cairo_line_to(cr, ax, ay + 4);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    }
    cairo_destroy(cr);
    x11CopyImage(owner.display(), level.window, level.image, 0, 0, level.width, level.height);
    XFlush(owner.display());
}

int X11MenuPresenter::present(COptionMenu* menu, const CPoint& where, COptionMenu** chosenMenu) {
    if (!levels.empty()) return -1;   // one menu at a time
    if (owner.unusable()) return -1;
    X11IOErrorHold hold;
    Display* dpy = owner.display();
    const Window root = RootWindow(dpy, owner.screen());
    int rootX = 0, rootY = 0;
    Window child;
    if (!XTranslateCoordinates(dpy, owner.windowId(), root, static_cast<int>(where.x), static_cast<int>(where.y),
                               &rootX, &rootY, &child))
        return -1;   // the editor's window is gone
    if (!openLevel(menu, rootX, rootY)) return -1;

    // The grabs route every click and key to the menus, so that a click
    // anywhere else is seen (and cancels). Without them the menu closes at
    // once, as if cancelled.
    if (!grabInput(owner, levels[0].window)) {
        closeLevelsFrom(0);
        return -1;
    }

    const unsigned long openedAt = monotonicMilliseconds();
    bool pressedInside = false;
    int result = -1;
    COptionMenu* resultMenu = nullptr;
    bool done = false;
    while (!done) {
        // The menu waits for the user for as long as the user likes. Should
        // another thread of the host's set a handler of its own meanwhile,
        // ours goes back on top at the next event, and that one is put back
        // after the menu.
        hold.retake();
        XEvent event;
        if (!nextEvent(owner, event)) break;
        size_t levelIndex = 0;
        int item = -1;
        switch (event.type) {
            case Expose: {
                bool mine = false;
                for (Level& l : levels)
                    if (l.window == event.xexpose.window) {
                        drawLevel(l);
                        mine = true;
                    }
                if (!mine && event.xexpose.window == owner.windowId())
                    owner.copyToWindow(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
                break;
            }
            case MotionNotify:
                while (XCheckTypedEvent(dpy, MotionNotify, &event)) {}
                if (hit(event.xmotion.root, event.xmotion.x_root, event.xmotion.y_root, levelIndex, item))
                    hover(levelIndex, item);
                break;
            case ButtonPress:
                if (!hit(event.xbutton.root, event.xbutton.x_root, event.xbutton.y_root, levelIndex, item)) {
                    done = true;   // a click outside every menu cancels
                    break;
                }
                pressedInside = true;
                hover(levelIndex, item);
                break;
            case ButtonRelease: {
                const bool deliberate = pressedInside || monotonicMilliseconds() - openedAt > kReleaseChoosesAfterMs;
                const XButtonEvent& b = event.xbutton;
                if (deliberate && hit(b.root, b.x_root, b.y_root, levelIndex, item) &&
                    choosable(levels[levelIndex].menu, item) && !levels[levelIndex].menu->getSubMenu(item)) {
                    result = item;
                    resultMenu = levels[levelIndex].menu;
                    done = true;
                }
                break;
            }
            case KeyPress: {
                const KeySym sym = XLookupKeysym(&event.xkey, 0);
                if (sym == XK_Escape) done = true;
                if (sym == XK_Return || sym == XK_KP_Enter) {
                    Level& l = levels.back();
                    if (choosable(l.menu, l.hover) && !l.menu->getSubMenu(l.hover)) {
                        result = l.hover;
                        resultMenu = l.menu;
                        done = true;
                    }
                }
                break;
            }
            case DestroyNotify:
                // Gone for the editor too: it draws into it no more.
                if (event.xdestroywindow.window == owner.windowId()) {
                    owner.noteDestroyed();
                    done = true;
                }
                break;
            default: break;
        }
    }

    XUngrabKeyboard(dpy, CurrentTime);
    XUngrabPointer(dpy, CurrentTime);
    closeLevelsFrom(0);
    if (result >= 0 && chosenMenu) *chosenMenu = resultMenu;
    return result;
}
