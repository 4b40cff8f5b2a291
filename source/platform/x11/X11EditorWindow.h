#pragma once
// The editor's window: an X11 child window of the host's window, with its
// own connection to the display so that editors of several plug-in
// instances never share event queues. The host's idle call pumps its events
// without blocking, and regions the frame marks invalid are painted into a
// back buffer and copied to the window; exposures copy from the buffer.
//
// The host may destroy its window (and with it this one) before it closes
// the editor. Once the window is gone (its DestroyNotify read, or the server
// answering BadWindow or BadDrawable for it) nothing more is drawn into it
// or asked about it; the editor stays open, inert, until the host closes it.
#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/gui/CFrame.h"
#include "platform/x11/X11DrawingVisual.h"

class X11Connection;
class X11ImageCopier;
class X11KeyEventReader;
class X11MenuPresenter;

class X11EditorWindow : public VSTGUI::IPlatformFrame {
public:
    // A child window of `parent` (an X11 window id) of the given size,
    // mapped, on the parent's screen; null when the display or the parent
    // window is unusable (no window, input-only, or on a screen without a
    // visual of the drawing's format).
    static std::unique_ptr<X11EditorWindow> create(unsigned long parent, int width, int height);
    ~X11EditorWindow() override;
    X11EditorWindow(const X11EditorWindow&) = delete;
    X11EditorWindow& operator=(const X11EditorWindow&) = delete;

    // Shows `frame` (sized to the frame, painted whole); null unbinds
    // without touching the frame that was shown.
    void attach(VSTGUI::CFrame* frame);
    VSTGUI::CFrame* attachedFrame() const { return frame; }

    // Key presses (down true) and releases go to the handler when one is
    // set (the editor, which passes on what it does not use), else to the frame.
    using KeyHandler = std::function<void(VSTGUI::VstKeyCode& key, bool down)>;
    void setKeyHandler(KeyHandler handler) { keyHandler = std::move(handler); }

    // Asked before each event the window hands on and in a menu's loop:
    // once it answers yes (its owner is to close it), no more events reach
    // a view and an open menu ends as if cancelled.
    using StopCheck = std::function<bool()>;
    void setStopCheck(StopCheck check) { stopCheck = std::move(check); }
    bool stopAsked() const { return stopCheck && stopCheck(); }

    // Handles every event waiting in the queue and returns at once.
    void pumpEvents();
    // Paints what the frame marks invalid and copies it to the window.
    void repaint();

    unsigned long windowId() const { return window; }
    X11Connection& connection() const { return *link; }
    // Reads the window's key events, and its menus'.
    X11KeyEventReader& keyReader() const { return *keys; }
    // Copies regions of pictures to the window and to its menus' windows.
    X11ImageCopier& imageCopier() const { return *copier; }
    // The screen the window is on (its parent's).
    int screen() const { return visual.screen; }
    // The connection to the X server broke: the window answers nothing more
    // and its owner closes it.
    bool connectionLost() const;
    // The window went with the host's window.
    bool gone() const;
    // Nothing more is drawn into the window or asked about it: it is gone,
    // or the connection broke.
    bool unusable() const { return gone() || connectionLost(); }
    // Its DestroyNotify was read elsewhere (by a pop-up menu's loop).
    void noteDestroyed() { destroyed = true; }
    // Whether the window can be seen: mapped, with every ancestor mapped.
    // Asks the server (one round trip); false too once the window is gone,
    // which the server's error on the asking notes.
    bool viewable();
    int width() const { return w; }
    int height() const { return h; }
    // The window's top-left corner on the screen; false once it is gone.
    // Reads a DestroyNotify of the window that is waiting, so it may find
    // the window gone.
    bool screenPosition(long& x, long& y);
    // Copies a region of the back buffer to the window (window exposure).
    void copyToWindow(int x, int y, int width, int height);

    // IPlatformFrame
    void invalidRect(const VSTGUI::CRect& rect) override;
    unsigned long getTicks() const override;

private:
    X11EditorWindow(std::unique_ptr<X11Connection> connection, const X11DrawingVisual& visual, xcb_window_t window,
                    xcb_colormap_t colormap, int width, int height);
    void handleEvent(xcb_generic_event_t& event);
    void handleKey(const xcb_key_press_event_t& event, bool down);
    // Takes a DestroyNotify of the window the server has already sent out
    // of the queue; whether the window is gone.
    bool readDestroyNotify();
    void resize(int width, int height);
    void makeSurfaces();
    void freeSurfaces();
    void flushPendingCopies();

    std::unique_ptr<X11Connection> link;
    std::unique_ptr<X11KeyEventReader> keys;
    std::unique_ptr<X11ImageCopier> copier;
    X11DrawingVisual visual;
    xcb_window_t window;
    xcb_colormap_t colormap;   // the window's own, 0 when it shares its parent's
    int w, h;
    bool destroyed = false;   // its DestroyNotify was read
    VSTGUI::CFrame* frame = nullptr;
    VSTGUI::CDrawContext* back = nullptr;
    std::unique_ptr<X11MenuPresenter> menus;
    KeyHandler keyHandler;
    StopCheck stopCheck;
    std::vector<VSTGUI::CRect> pendingCopies;
    // double-click detection
    xcb_timestamp_t lastPressTime = 0;
    unsigned int lastPressButton = 0;
};

// Milliseconds of a monotonic clock: animation and physics timing never
// depend on how often the host calls idle.
unsigned long monotonicMilliseconds();
