#include "platform/x11/X11MenuPresenter.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/gui/COptionMenu.h"
#include "platform/x11/X11DrawingVisual.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11EditorWindow.h"
#include "platform/x11/X11ImageCopy.h"
#include "platform/x11/X11KeyEventReader.h"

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
// How long the menu's loop waits for an event before it looks again
// whether the editor's window or connection is still there, whether the
// window can still be seen, or whether the editor is to close (a host
// thread of its own asked for that, and nothing else can wake the loop
// then). Whether the window can be seen is asked of the server at most
// once in this time, however many events come meanwhile.
constexpr int kEventWaitMs = 100;
constexpr uint8_t kEventType = 0x7f;   // without the bit of events another client sent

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

}  // namespace

// Grabs the pointer and the keyboard for the menu's window: a menu that
// never sees Escape or a click elsewhere could not be closed.
bool X11MenuPresenter::grabInput(xcb_window_t window) {
    X11Connection& link = owner.connection();
    xcb_connection_t* c = link.get();
    const unsigned long startedAt = monotonicMilliseconds();
    bool pointer = false, keyboard = false;
    const uint16_t events = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
    for (;;) {
        // Both asked before either answer is waited for.
        xcb_grab_pointer_cookie_t pointerAsked{};
        xcb_grab_keyboard_cookie_t keyboardAsked{};
        if (!pointer)
            pointerAsked = xcb_grab_pointer(c, 1, window, events, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                                            XCB_NONE, XCB_CURRENT_TIME);
        if (!keyboard)
            keyboardAsked = xcb_grab_keyboard(c, 1, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (!pointer) {
            const auto answer = link.reply(xcb_grab_pointer_reply, pointerAsked);
            pointer = answer && answer->status == XCB_GRAB_STATUS_SUCCESS;
        }
        if (!keyboard) {
            const auto answer = link.reply(xcb_grab_keyboard_reply, keyboardAsked);
            keyboard = answer && answer->status == XCB_GRAB_STATUS_SUCCESS;
        }
        if (pointer && keyboard) return true;
        if (link.lost() || monotonicMilliseconds() - startedAt >= kGrabWaitMs) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kGrabRetryMs));
    }
    if (pointer) xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    if (keyboard) xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    link.flush();
    return false;
}

X11MenuPresenter::X11MenuPresenter(X11EditorWindow& owner) : owner(owner) {
    // On the editor's screen, in a visual the menu's drawing is made for.
    if (const xcb_screen_t* s = screen())
        hasVisual =
            x11FindDrawingVisual(owner.connection(), owner.screen(), s->root_visual, s->root_depth, visual);
}

X11MenuPresenter::~X11MenuPresenter() { closeLevelsFrom(0); }

const xcb_screen_t* X11MenuPresenter::screen() const { return owner.connection().screen(owner.screen()); }

bool X11MenuPresenter::openLevel(COptionMenu* menu, int rootX, int rootY) {
    const int count = menu ? menu->getNbEntries() : 0;
    const xcb_screen_t* s = screen();
    if (count <= 0 || !hasVisual || !s) return false;
    X11Connection& link = owner.connection();
    xcb_connection_t* c = link.get();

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
    const int screenW = s->width_in_pixels, screenH = s->height_in_pixels;
    level.x = std::max(0, std::min(rootX, screenW - level.width));
    level.y = std::max(0, std::min(rootY, screenH - level.height));

    const uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                            XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_KEY_PRESS;
    const uint32_t white = 0xffffff;   // in every visual the menu draws in
    level.window = x11CreateDrawingWindow(link, s->root, visual, X11WindowRole::kPopUp, level.x, level.y,
                                          level.width, level.height, events, white, level.colormap);
    static const char kName[] = "tarvon-menu";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, level.window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof kName - 1, kName);
    level.image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, level.width, level.height);
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, level.window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_map_window(c, level.window);
    levels.push_back(level);
    drawLevel(levels.back());
    return true;
}

void X11MenuPresenter::closeLevelsFrom(size_t first) {
    X11Connection& link = owner.connection();
    // A broken connection took the menus' windows with it.
    const bool connected = !link.lost();
    while (levels.size() > first) {
        Level& level = levels.back();
        cairo_surface_destroy(level.image);
        if (connected) {
            xcb_destroy_window(link.get(), level.window);
            if (level.colormap) xcb_free_colormap(link.get(), level.colormap);
        }
        levels.pop_back();
    }
    if (first > 0 && first <= levels.size()) levels[first - 1].openSubmenuItem = -1;
    if (connected) link.flush();
}

int X11MenuPresenter::itemAt(const Level& level, int localX, int localY) const {
    const int x = localX - kBorder, y = localY - kBorder;
    if (x < 0 || y < 0 || y >= level.rows * kRowHeight) return -1;
    const int column = x / level.columnWidth;
    const int index = column * level.rows + y / kRowHeight;
    return index < level.menu->getNbEntries() ? index : -1;
}

bool X11MenuPresenter::hit(xcb_window_t root, int rootX, int rootY, size_t& levelIndex, int& item) const {
    const xcb_screen_t* s = screen();
    if (!s || root != s->root) return false;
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
    owner.imageCopier().copy(level.window, level.image, 0, 0, level.width, level.height);
    owner.connection().flush();
}

int X11MenuPresenter::present(COptionMenu* menu, const CPoint& where, COptionMenu** chosenMenu) {
    if (!levels.empty()) return -1;   // one menu at a time
    if (owner.unusable()) return -1;
    X11Connection& link = owner.connection();
    xcb_connection_t* c = link.get();
    const xcb_screen_t* s = screen();
    if (!s) return -1;
    const auto place = link.reply(
        xcb_translate_coordinates_reply,
        xcb_translate_coordinates(c, static_cast<xcb_window_t>(owner.windowId()), s->root,
                                  static_cast<int16_t>(where.x), static_cast<int16_t>(where.y)));
    if (!place) return -1;   // the editor's window is gone
    if (!openLevel(menu, place->dst_x, place->dst_y)) return -1;

    // The grabs route every click and key to the menus, so that a click
    // anywhere else is seen (and cancels). Without them the menu closes at
    // once, as if cancelled.
    if (!grabInput(levels[0].window)) {
        closeLevelsFrom(0);
        return -1;
    }

    const unsigned long openedAt = monotonicMilliseconds();
    unsigned long lookedAt = openedAt;
    bool pressedInside = false;
    int result = -1;
    COptionMenu* resultMenu = nullptr;
    bool done = false;
    // The menu waits for the user for as long as the user likes; it ends
    // when the connection breaks, the host destroys the editor's window, or
    // the editor is to close (looked at, at the latest, at every wait's end).
    // It ends as Escape would when the host hides the editor's window (it
    // unmaps it or one of its ancestors, as a host's close button may do):
    // a menu and its grabs would stay over the desktop otherwise. The
    // editor stays open; it draws again when the host shows it.
    while (!done && !owner.unusable() && !owner.stopAsked()) {
        X11Event next = link.waitForEvent(kEventWaitMs);
        const unsigned long now = monotonicMilliseconds();
        if (now - lookedAt >= static_cast<unsigned long>(kEventWaitMs)) {
            lookedAt = now;
            if (!owner.viewable()) break;
        }
        if (!next) continue;
        xcb_generic_event_t& event = *next;
        size_t levelIndex = 0;
        int item = -1;
        switch (event.response_type & kEventType) {
            case XCB_EXPOSE: {
                const auto& e = reinterpret_cast<const xcb_expose_event_t&>(event);
                bool mine = false;
                for (Level& l : levels)
                    if (l.window == e.window) {
                        drawLevel(l);
                        mine = true;
                    }
                if (!mine && e.window == owner.windowId()) {
                    owner.copyToWindow(e.x, e.y, e.width, e.height);
                    link.flush();
                }
                break;
            }
            case XCB_MOTION_NOTIFY: {
                X11Event latest;
                while (X11Event later = link.takeEvent([](const xcb_generic_event_t& e) {
                           return (e.response_type & kEventType) == XCB_MOTION_NOTIFY;
                       }))
                    latest = std::move(later);
                const auto& m = reinterpret_cast<const xcb_motion_notify_event_t&>(latest ? *latest : event);
                if (hit(m.root, m.root_x, m.root_y, levelIndex, item)) hover(levelIndex, item);
                break;
            }
            case XCB_BUTTON_PRESS: {
                const auto& b = reinterpret_cast<const xcb_button_press_event_t&>(event);
                if (!hit(b.root, b.root_x, b.root_y, levelIndex, item)) {
                    done = true;   // a click outside every menu cancels
                    break;
                }
                pressedInside = true;
                hover(levelIndex, item);
                break;
            }
            case XCB_BUTTON_RELEASE: {
                const bool deliberate = pressedInside || monotonicMilliseconds() - openedAt > kReleaseChoosesAfterMs;
                const auto& b = reinterpret_cast<const xcb_button_release_event_t&>(event);
                if (deliberate && hit(b.root, b.root_x, b.root_y, levelIndex, item) &&
                    choosable(levels[levelIndex].menu, item) && !levels[levelIndex].menu->getSubMenu(item)) {
                    result = item;
                    resultMenu = levels[levelIndex].menu;
                    done = true;
                }
                break;
            }
            case XCB_KEY_PRESS: {
                const unsigned long sym =
                    owner.keyReader().keysym(reinterpret_cast<const xcb_key_press_event_t&>(event).detail);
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
            case XCB_DESTROY_NOTIFY:
                // Gone for the editor too: it draws into it no more.
                if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == owner.windowId()) {
                    owner.noteDestroyed();
                    done = true;
                }
                break;
            default: owner.keyReader().follow(event); break;
        }
    }

    if (!link.lost()) {
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    }
    closeLevelsFrom(0);
    if (result >= 0 && chosenMenu) *chosenMenu = resultMenu;
    return result;
}
