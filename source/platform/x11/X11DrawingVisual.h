#pragma once
// The pixel format the editor's windows are drawn in: 24-bit true colour
// with red, green and blue in the low three bytes of a 32-bit word, cairo's
// own layout, so that pictures drawn off-screen go to the server as they
// are. A host's window may be of another format (a 32-bit visual of a
// compositing toolkit, DirectColor, 16 bits) and on any screen of the
// display: the editor's windows then take a visual of that screen in this
// format, with a colormap of their own.
#include <X11/Xlib.h>

struct X11DrawingVisual {
    Visual* visual = nullptr;
    int depth = 0;
    // The parent's own visual: the window is made with the parent's depth,
    // visual and colormap (CopyFromParent).
    bool parents = false;
};

// The visual for a child of a window of `parentVisual` and `parentDepth` on
// `screen`: the parent's own when it is of the format, else one of the
// screen's. False when the screen has none.
bool x11FindDrawingVisual(Display* display, int screen, Visual* parentVisual, int parentDepth,
                          X11DrawingVisual& found);

// An InputOutput child of `parent` (on `screen`) in `visual`, as
// XCreateWindow with `attributes` and `mask`. A child in a visual other than
// its parent's gets a colormap of its own, returned in `colormap` for the
// caller to free (0 otherwise), and a border pixel: the server refuses a
// child whose depth or visual differs from its parent's without them.
Window x11CreateDrawingWindow(Display* display, Window parent, int screen, const X11DrawingVisual& visual, int x,
                              int y, int width, int height, XSetWindowAttributes& attributes, unsigned long mask,
                              Colormap& colormap);
