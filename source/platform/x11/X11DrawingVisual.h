#pragma once
// The pixel format the editor's windows are drawn in: 24-bit true colour
// with red, green and blue in the low three bytes of a 32-bit word, cairo's
// own layout, so that pictures drawn off-screen go to the server as they
// are. A host's window may be of another format (a 32-bit visual of a
// compositing toolkit, DirectColor, 16 bits) and on any screen of the
// display: the editor's windows then take a visual of that screen in this
// format, with a colormap of their own.
#include <xcb/xcb.h>

#include <cstdint>

class X11Connection;

struct X11DrawingVisual {
    static constexpr int kDepth = 24;
    static constexpr uint32_t kRedMask = 0xff0000, kGreenMask = 0x00ff00, kBlueMask = 0x0000ff;

    int screen = 0;
    xcb_visualid_t visualId = 0;   // the X server's id of the visual
    // The visual is the parent window's own: a child is made with the
    // parent's depth, visual and colormap (CopyFromParent).
    bool isParentsVisual = false;
};

// The visual for a child of a window of the visual `parentVisualId` and
// depth `parentDepth` on `screen`: the parent's own when it is of the
// format, else one of the screen's. False when the screen has none.
bool x11FindDrawingVisual(const X11Connection& connection, int screen, xcb_visualid_t parentVisualId,
                          int parentDepth, X11DrawingVisual& found);

enum class X11WindowRole {
    kEmbedded,   // a child of the host's window
    kPopUp,      // a menu: override-redirect, with save-under
};

// An InputOutput child of `parent` in `visual`, placed and sized as given,
// taking the `events` (an event mask) and with `background` (a pixel value
// of the format) as its background. A child in a visual other than its
// parent's gets a colormap of its own, returned in `colormap` for the
// caller to free (0 otherwise), and a border pixel: the server refuses a
// child whose depth or visual differs from its parent's without them.
xcb_window_t x11CreateDrawingWindow(const X11Connection& connection, xcb_window_t parent,
                                    const X11DrawingVisual& visual, X11WindowRole role, int x, int y, int width,
                                    int height, uint32_t events, uint32_t background, xcb_colormap_t& colormap);
