#include "platform/x11/X11EditorWindow.h"

#include <chrono>
#include <cstdio>

#include "platform/gui/CDrawContext.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11DrawingVisual.h"
#include "platform/x11/X11ErrorHandlers.h"
#include "platform/x11/X11ImageCopy.h"
#include "platform/x11/X11Keys.h"
#include "platform/x11/X11MenuPresenter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

using namespace VSTGUI;

namespace {

constexpr unsigned long kDoubleClickMs = 400;
constexpr size_t kMaxPendingCopies = 64;   // past this one bounding box is copied
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            KeyPressMask | KeyReleaseMask | StructureNotifyMask | LeaveWindowMask;

int buttonBit(unsigned int button) {
    switch (button) {
        case Button1: return kLButton;
        case Button2: return kMButton;
        case Button3: return kRButton;
        default: return 0;
    }
}

int heldButtons(unsigned int state) {
    int b = 0;
    if (state & Button1Mask) b |= kLButton;
    if (state & Button2Mask) b |= kMButton;
    if (state & Button3Mask) b |= kRButton;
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
    X11IOErrorHold hold;
    std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (!connection) return nullptr;
    Display* dpy = connection->display();
    // The parent must exist on this display; asking for its attributes
    // fails (the request is checked) otherwise.
    XWindowAttributes parentAttributes;
    if (!connection->checked([&] { return XGetWindowAttributes(dpy, parent, &parentAttributes) != 0; })) {
        std::fprintf(stderr, "tarvon: the host's window 0x%lx is no window on the X server; the editor does not open\n",
                     parent);
        return nullptr;
    }
    if (parentAttributes.c_class == InputOnly) {
        std::fprintf(stderr, "tarvon: the host's window is input-only; the editor cannot draw in it\n");
        return nullptr;
    }
    // The window lies on its parent's screen, whichever screen the display
    // names by default.
    const int screen = XScreenNumberOfScreen(parentAttributes.screen);
    X11DrawingVisual visual;
    if (!x11FindDrawingVisual(dpy, screen, XVisualIDFromVisual(parentAttributes.visual), parentAttributes.depth,
                              visual)) {
        std::fprintf(stderr, "tarvon: the screen of the host's window has no 24-bit true colour visual\n");
        return nullptr;
    }
    Window window = 0;
    Colormap colormap = 0;
    // Checked: a parent the server will not have this child in (or one
    // destroyed meanwhile) is refused here rather than failing later.
    const bool made = connection->checked([&] {
        // The background is black in every visual the editor draws in.
        window = x11CreateDrawingWindow(dpy, parent, visual, X11WindowRole::kEmbedded, 0, 0, width, height,
                                        kEventMask, 0, colormap);
        XMapWindow(dpy, window);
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

X11EditorWindow::X11EditorWindow(std::unique_ptr<X11Connection> link, const X11DrawingVisual& drawing,
                                 unsigned long win, unsigned long ownColormap, int width, int height)
    : connection(std::move(link)),
      dpy(connection->display()),
      visual(drawing),
      window(win),
      colormap(ownColormap),
      w(width),
      h(height) {
    connection->watchWindow(window);
    menus = std::make_unique<X11MenuPresenter>(*this);
    makeSurfaces();
}

X11EditorWindow::~X11EditorWindow() {
    X11IOErrorHold hold;
    connection->reclaimErrorHooks();
    attach(nullptr);
    menus.reset();
    freeSurfaces();
    if (connectionLost()) return;   // the server dropped the window with the connection
    // A window that went with the host's window is not destroyed again.
    XSync(dpy, False);
    if (!readDestroyNotify()) XDestroyWindow(dpy, window);
    if (colormap) XFreeColormap(dpy, colormap);
}

bool X11EditorWindow::connectionLost() const { return connection->lost(); }

bool X11EditorWindow::gone() const { return destroyed || connection->watchedWindowGone(); }

bool X11EditorWindow::readDestroyNotify() {
    XEvent event;
    while (XCheckTypedWindowEvent(dpy, window, DestroyNotify, &event)) destroyed = true;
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
    if (!unusable()) XResizeWindow(dpy, window, static_cast<unsigned>(w), static_cast<unsigned>(h));
    makeSurfaces();
}

void X11EditorWindow::attach(CFrame* newFrame) {
    X11IOErrorHold hold;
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
    copyRegion(0, 0, w, h);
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
    if (unusable()) return false;
    X11IOErrorHold hold;
    connection->reclaimErrorHooks();
    // The editor may ask before its idle has pumped the events: a
    // DestroyNotify the server has already sent is read first.
    readDestroyNotify();
    if (unusable()) return false;
    int rootX = 0, rootY = 0;
    Window child = 0;
    if (!XTranslateCoordinates(dpy, window, RootWindow(dpy, visual.screen), 0, 0, &rootX, &rootY, &child))
        return false;
    x = rootX;
    y = rootY;
    return true;
}

void X11EditorWindow::copyToWindow(int x, int y, int width, int height) {
    X11IOErrorHold hold;
    copyRegion(x, y, width, height);
}

void X11EditorWindow::copyRegion(int x, int y, int width, int height) {
    if (!back || unusable() || width <= 0 || height <= 0) return;
    x11CopyImage(dpy, window, back->getSurface(), x, y, width, height);
}

void X11EditorWindow::flushPendingCopies() {
    for (const CRect& r : pendingCopies)
        copyRegion(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.width() + 0.999),
                   static_cast<int>(r.height() + 0.999));
    pendingCopies.clear();
    if (!connectionLost()) XFlush(dpy);
}

void X11EditorWindow::repaint() {
    if (!frame || unusable()) return;
    X11IOErrorHold hold;
    connection->reclaimErrorHooks();
    frame->updateDirty(back);
    flushPendingCopies();
}

void X11EditorWindow::pumpEvents() {
    if (unusable()) return;
    X11IOErrorHold hold;
    connection->reclaimErrorHooks();
    // Only what is queued is taken: with a broken connection a wait for an
    // event would never end.
    while (!unusable() && XPending(dpy) > 0) {
        XEvent event;
        XNextEvent(dpy, &event);
        handleEvent(&event);
        // The handling may have called the host, which may have set a
        // handler of broken connections of its own.
        hold.retake();
    }
}

void X11EditorWindow::handleEvent(void* raw) {
    XEvent& event = *static_cast<XEvent*>(raw);
    if (event.xany.window != window) return;
    switch (event.type) {
        case Expose:
            copyRegion(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
            XFlush(dpy);
            return;
        case DestroyNotify:
            destroyed = true;
            return;
        default: break;
    }
    if (!frame) return;
    switch (event.type) {
        case ButtonPress: {
            const XButtonEvent& b = event.xbutton;
            CPoint where(b.x, b.y);
            const int mods = x11ModifiersToButtons(b.state);
            if (b.button >= 4 && b.button <= 7) {
                const CMouseWheelAxis axis = b.button <= 5 ? kMouseWheelAxisY : kMouseWheelAxisX;
                const float distance = (b.button == 4 || b.button == 6) ? 1.0f : -1.0f;
                frame->onWheel(where, axis, distance, CButtonState(mods));
                return;
            }
            int state = buttonBit(b.button) | mods;
            if (b.button == lastPressButton && b.time - lastPressTime < kDoubleClickMs) state |= kDoubleClick;
            lastPressButton = b.button;
            lastPressTime = b.time;
            // Keys go to the editor once the user has clicked into it.
            // Checked: the host's window may be unmapped (BadMatch) or gone.
            connection->checked([&] { return XSetInputFocus(dpy, window, RevertToParent, CurrentTime) != 0; });
            frame->onMouseDown(where, CButtonState(state));
            return;
        }
        case ButtonRelease: {
            const XButtonEvent& b = event.xbutton;
            if (!buttonBit(b.button)) return;
            CPoint where(b.x, b.y);
            frame->onMouseUp(where, CButtonState(buttonBit(b.button) | x11ModifiersToButtons(b.state)));
            return;
        }
        case MotionNotify: {
            // Only the latest position of a burst matters.
            while (XCheckTypedWindowEvent(dpy, window, MotionNotify, &event)) {}
            const XMotionEvent& m = event.xmotion;
            CPoint where(m.x, m.y);
            frame->onMouseMoved(where, CButtonState(heldButtons(m.state) | x11ModifiersToButtons(m.state)));
            return;
        }
        case LeaveNotify: {
            CPoint where(event.xcrossing.x, event.xcrossing.y);
            frame->onMouseExited(where, CButtonState(x11ModifiersToButtons(event.xcrossing.state)));
            return;
        }
        case KeyPress:
        case KeyRelease: {
            char typed[8] = {};
            KeySym sym = NoSymbol;
            const int length = XLookupString(&event.xkey, typed, sizeof typed, &sym, nullptr);
            VstKeyCode key;
            if (!x11KeyToKeyCode(sym, typed, length, event.xkey.state, key)) return;
            if (keyHandler)
                keyHandler(key, event.type == KeyPress);
            else if (event.type == KeyPress)
                frame->onKeyDown(key);
            else
                frame->onKeyUp(key);
            return;
        }
        default: return;
    }
}
