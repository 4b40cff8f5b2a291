#pragma once
// The editor's window: an X11 child window of the host's window, with its
// own connection to the display so that editors of several plug-in
// instances never share event queues. The host's idle call pumps its events
// without blocking, and regions the frame marks invalid are painted into a
// back buffer and copied to the window; exposures copy from the buffer.
#include <functional>
#include <memory>
#include <vector>

#include "platform/gui/CFrame.h"

struct _XDisplay;

class X11Connection;
class X11MenuPresenter;

class X11EditorWindow : public VSTGUI::IPlatformFrame {
public:
    // A child window of `parent` (an X11 window id) of the given size,
    // mapped; null when the display or the parent window is unusable.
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

    // Handles every event waiting in the queue and returns at once.
    void pumpEvents();
    // Paints what the frame marks invalid and copies it to the window.
    void repaint();

    unsigned long windowId() const { return window; }
    _XDisplay* display() const { return dpy; }
    // The connection to the X server broke: the window answers nothing more
    // and its owner closes it.
    bool connectionLost() const;
    int width() const { return w; }
    int height() const { return h; }
    // The window's top-left corner on the screen; false once it is gone.
    bool screenPosition(long& x, long& y) const;
    // Copies a region of the back buffer to the window (window exposure).
    void copyToWindow(int x, int y, int width, int height);

    // IPlatformFrame
    void invalidRect(const VSTGUI::CRect& rect) override;
    unsigned long getTicks() const override;

private:
    X11EditorWindow(std::unique_ptr<X11Connection> connection, unsigned long window, int width, int height);
    void handleEvent(void* event);
    void resize(int width, int height);
    void makeSurfaces();
    void freeSurfaces();
    void flushPendingCopies();

    std::unique_ptr<X11Connection> connection;
    _XDisplay* dpy;
    unsigned long window;
    int w, h;
    bool windowGone = false;   // destroyed with the host's window
    VSTGUI::CFrame* frame = nullptr;
    VSTGUI::CDrawContext* back = nullptr;
    std::unique_ptr<X11MenuPresenter> menus;
    KeyHandler keyHandler;
    std::vector<VSTGUI::CRect> pendingCopies;
    // double-click detection
    unsigned long lastPressTime = 0;
    unsigned int lastPressButton = 0;
};

// Milliseconds of a monotonic clock: animation and physics timing never
// depend on how often the host calls idle.
unsigned long monotonicMilliseconds();
