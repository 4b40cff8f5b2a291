#include "platform/x11/X11EditorWindow.h"

#include <chrono>
#include <cstdio>

#include "platform/gui/CDrawContext.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11DrawingVisual.h"
#include "platform/x11/X11ImageCopy.h"
#include "platform/x11/X11KeyEventReader.h"
#include "platform/x11/X11Keys.h"
#include "platform/x11/X11MenuPresenter.h"

#include <cairo.h>

using namespace VSTGUI;

namespace {

constexpr xcb_timestamp_t kDoubleClickMs = 400;
constexpr size_t kMaxPendingCopies = 64;   // past this one bounding box is copied
constexpr uint32_t kEventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_LEAVE_WINDOW;
constexpr uint8_t kEventType = 0x7f;   // without the bit of events another client sent

int buttonBit(unsigned int button) {
    switch (button) {
        case 1: return kLButton;
        case 2: return kMButton;
        case 3: return kRButton;
        default: return 0;
    }
}

int heldButtons(unsigned int state) {
    int b = 0;
    if (state & XCB_BUTTON_MASK_1) b |= kLButton;
    if (state & XCB_BUTTON_MASK_2) b |= kMButton;
    if (state & XCB_BUTTON_MASK_3) b |= kRButton;
    return b;
}

}  // namespace

unsigned long monotonicMilliseconds() {
    using namespace std::chrono;
    return static_cast<unsigned long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::unique_ptr<X11EditorWindow> X11EditorWindow::create(unsigned long parent, int width, int height) {
    // Without a parent there is no window to make, and nothing to say: an
    // editor may build its panel off-screen.
    if (parent == 0 || width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (!connection) return nullptr;
    xcb_connection_t* c = connection->get();
    const auto parentWindow = static_cast<xcb_window_t>(parent);
    // The parent must exist on this display: asking of it fails otherwise.
    const xcb_get_window_attributes_cookie_t attributesAsked = xcb_get_window_attributes(c, parentWindow);
    const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(c, parentWindow);
    const auto attributes = connection->reply(xcb_get_window_attributes_reply, attributesAsked);
    const auto geometry = connection->reply(xcb_get_geometry_reply, geometryAsked);
    if (!attributes || !geometry || parentWindow != parent) {
        std::fprintf(stderr, "tarvon: the host's window 0x%lx is no window on the X server; the editor does not open\n",
                     parent);
        return nullptr;
    }
    if (attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY) {
        std::fprintf(stderr, "tarvon: the host's window is input-only; the editor cannot draw in it\n");
        return nullptr;
    }
    // The window lies on its parent's screen, whichever screen the display
    // names by default.
    int screen = 0;
    X11DrawingVisual visual;
    if (!connection->screenOfRoot(geometry->root, screen) ||
        !x11FindDrawingVisual(*connection, screen, attributes->visual, geometry->depth, visual)) {
        std::fprintf(stderr, "tarvon: the screen of the host's window has no 24-bit true colour visual\n");
        return nullptr;
    }
    xcb_window_t window = 0;
    xcb_colormap_t colormap = 0;
    // Checked: a parent the server will not have this child in (or one
    // destroyed meanwhile) is refused here rather than failing later.
    const bool made = connection->checked([&] {
        // The background is black in every visual the editor draws in.
        window = x11CreateDrawingWindow(*connection, parentWindow, visual, X11WindowRole::kEmbedded, 0, 0, width,
                                        height, kEventMask, 0, colormap);
        xcb_map_window(c, window);
        return true;
    });
    if (!made) {
        // Closing the connection frees what was made of the window.
        std::fprintf(stderr, "tarvon: the editor's window cannot be made in the host's window\n");
        return nullptr;
    }
    return std::unique_ptr<X11EditorWindow>(
        new X11EditorWindow(std::move(connection), visual, window, colormap, width, height));
}

X11EditorWindow::X11EditorWindow(std::unique_ptr<X11Connection> connection, const X11DrawingVisual& drawing,
                                 xcb_window_t win, xcb_colormap_t ownColormap, int width, int height)
    : link(std::move(connection)),
      keys(std::make_unique<X11KeyEventReader>(*link)),
      copier(std::make_unique<X11ImageCopier>(*link, drawing.screen)),
      visual(drawing),
      window(win),
      colormap(ownColormap),
      w(width),
      h(height) {
    link->watchWindow(window);
    menus = std::make_unique<X11MenuPresenter>(*this);
    makeSurfaces();
}

X11EditorWindow::~X11EditorWindow() {
    attach(nullptr);
    menus.reset();
    freeSurfaces();
    if (connectionLost()) return;   // the server dropped the window with the connection
    // A window that went with the host's window is not destroyed again.
    if (!readDestroyNotify()) xcb_destroy_window(link->get(), window);
    if (colormap) xcb_free_colormap(link->get(), colormap);
    copier.reset();
    // Gone from the host's window by the time the host's close returns.
    link->sync();
}

bool X11EditorWindow::connectionLost() const { return link->lost(); }

bool X11EditorWindow::gone() const { return destroyed || link->watchedWindowGone(); }

bool X11EditorWindow::readDestroyNotify() {
    while (link->takeEvent([this](const xcb_generic_event_t& e) {
        return (e.response_type & kEventType) == XCB_DESTROY_NOTIFY &&
               reinterpret_cast<const xcb_destroy_notify_event_t&>(e).window == window;
    }))
        destroyed = true;
    return gone();
}

void X11EditorWindow::makeSurfaces() {
    back = CDrawContext::createOffscreen(w, h);
}

void X11EditorWindow::freeSurfaces() {
    if (back) back->forget();
    back = nullptr;
}

void X11EditorWindow::resize(int width, int height) {
    if (width == w && height == h) return;
    w = width;
    h = height;
    freeSurfaces();
    if (!unusable()) {
        const uint32_t size[] = {static_cast<uint32_t>(w), static_cast<uint32_t>(h)};
        xcb_configure_window(link->get(), window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    }
    makeSurfaces();
}

void X11EditorWindow::attach(CFrame* newFrame) {
    if (frame && frame != newFrame) {
        // The old frame may already be gone (its editor released it): it is
        // not touched here.
        frame = nullptr;
    }
    pendingCopies.clear();
    if (!newFrame) return;
    frame = newFrame;
    frame->setPlatformFrame(this);
    frame->setMenuPresenter(menus.get());
    const CRect size = frame->getViewSize();
    resize(static_cast<int>(size.width()), static_cast<int>(size.height()));
    frame->render(back);
    copyToWindow(0, 0, w, h);
}

void X11EditorWindow::invalidRect(const CRect& rect) {
    if (pendingCopies.size() >= kMaxPendingCopies) {
        CRect all = pendingCopies[0];
        for (const CRect& r : pendingCopies) all.unite(r);
        pendingCopies.assign(1, all);
    }
    pendingCopies.push_back(rect);
}

unsigned long X11EditorWindow::getTicks() const { return monotonicMilliseconds(); }

bool X11EditorWindow::screenPosition(long& x, long& y) {
    // The editor may ask before its idle has pumped the events: a
    // DestroyNotify the server has already sent is read first.
    if (unusable() || readDestroyNotify() || connectionLost()) return false;
    const xcb_screen_t* screen = link->screen(visual.screen);
    if (!screen) return false;
    const auto place = link->reply(xcb_translate_coordinates_reply,
                                   xcb_translate_coordinates(link->get(), window, screen->root, 0, 0));
    if (!place) return false;
    x = place->dst_x;
    y = place->dst_y;
    return true;
}

bool X11EditorWindow::viewable() {
    if (unusable()) return false;
    const auto attributes =
        link->reply(xcb_get_window_attributes_reply, xcb_get_window_attributes(link->get(), window));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

void X11EditorWindow::copyToWindow(int x, int y, int width, int height) {
    if (!back || unusable() || width <= 0 || height <= 0) return;
    copier->copy(window, back->getSurface(), x, y, width, height);
}

void X11EditorWindow::flushPendingCopies() {
    for (const CRect& r : pendingCopies)
        copyToWindow(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.width() + 0.999),
                     static_cast<int>(r.height() + 0.999));
    pendingCopies.clear();
    link->flush();
}

void X11EditorWindow::repaint() {
    if (!frame || unusable()) return;
    frame->updateDirty(back);
    flushPendingCopies();
}

void X11EditorWindow::pumpEvents() {
    // Only what has arrived is taken: the host's idle never waits here.
    while (!unusable() && !stopAsked()) {
        X11Event event = link->nextEvent();
        if (!event) {
            // All that has arrived is read: a layout change's notifications
            // cost one load of the map.
            keys->settle();
            return;
        }
        handleEvent(*event);
    }
}

void X11EditorWindow::handleEvent(xcb_generic_event_t& event) {
    if (keys->follow(event)) return;
    switch (event.response_type & kEventType) {
        case XCB_EXPOSE: {
            const auto& e = reinterpret_cast<const xcb_expose_event_t&>(event);
            if (e.window != window) return;
            copyToWindow(e.x, e.y, e.width, e.height);
            link->flush();
            return;
        }
        case XCB_DESTROY_NOTIFY:
            if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == window) destroyed = true;
            return;
        default: break;
    }
    if (!frame) return;
    switch (event.response_type & kEventType) {
        case XCB_BUTTON_PRESS: {
            const auto& b = reinterpret_cast<const xcb_button_press_event_t&>(event);
            if (b.event != window) return;
            CPoint where(b.event_x, b.event_y);
            const int mods = x11ModifiersToButtons(b.state);
            if (b.detail >= 4 && b.detail <= 7) {
                const CMouseWheelAxis axis = b.detail <= 5 ? kMouseWheelAxisY : kMouseWheelAxisX;
                const float distance = (b.detail == 4 || b.detail == 6) ? 1.0f : -1.0f;
                frame->onWheel(where, axis, distance, CButtonState(mods));
                return;
            }
            int state = buttonBit(b.detail) | mods;
            if (b.detail == lastPressButton && b.time - lastPressTime < kDoubleClickMs) state |= kDoubleClick;
            lastPressButton = b.detail;
            lastPressTime = b.time;
            // Keys go to the editor once the user has clicked into it.
            // Checked: the host's window may be unmapped (BadMatch) or gone.
            link->checked([&] {
                xcb_set_input_focus(link->get(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
                return true;
            });
            frame->onMouseDown(where, CButtonState(state));
            return;
        }
        case XCB_BUTTON_RELEASE: {
            const auto& b = reinterpret_cast<const xcb_button_release_event_t&>(event);
            if (b.event != window || !buttonBit(b.detail)) return;
            CPoint where(b.event_x, b.event_y);
            frame->onMouseUp(where, CButtonState(buttonBit(b.detail) | x11ModifiersToButtons(b.state)));
            return;
        }
        case XCB_MOTION_NOTIFY: {
            if (reinterpret_cast<const xcb_motion_notify_event_t&>(event).event != window) return;
            // Only the latest position of a burst matters. The burst ends at
            // the next other event: a move after a release reaches the views
            // after the release.
            X11Event latest;
            for (;;) {
                bool head = true;
                X11Event later = link->takeEvent([&](const xcb_generic_event_t& e) {
                    const bool move = head && (e.response_type & kEventType) == XCB_MOTION_NOTIFY &&
                                      reinterpret_cast<const xcb_motion_notify_event_t&>(e).event == window;
                    head = false;
                    return move;
                });
                if (!later) break;
                latest = std::move(later);
            }
            const auto& m = reinterpret_cast<const xcb_motion_notify_event_t&>(latest ? *latest : event);
            CPoint where(m.event_x, m.event_y);
            frame->onMouseMoved(where, CButtonState(heldButtons(m.state) | x11ModifiersToButtons(m.state)));
            return;
        }
        case XCB_LEAVE_NOTIFY: {
            const auto& l = reinterpret_cast<const xcb_leave_notify_event_t&>(event);
            if (l.event != window) return;
            CPoint where(l.event_x, l.event_y);
            frame->onMouseExited(where, CButtonState(x11ModifiersToButtons(l.state)));
            return;
        }
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            handleKey(reinterpret_cast<const xcb_key_press_event_t&>(event),
                      (event.response_type & kEventType) == XCB_KEY_PRESS);
            return;
        default: return;
    }
}

void X11EditorWindow::handleKey(const xcb_key_press_event_t& event, bool down) {
    if (event.event != window) return;
    VstKeyCode key;
    if (!keys->read(event, key)) return;
    if (keyHandler)
        keyHandler(key, down);
    else if (down)
        frame->onKeyDown(key);
    else
        frame->onKeyUp(key);
}
