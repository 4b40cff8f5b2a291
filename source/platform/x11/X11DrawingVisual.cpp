#include "platform/x11/X11DrawingVisual.h"

#include <X11/Xutil.h>

namespace {

constexpr unsigned long kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff;

bool drawsIn(const Visual* visual, int depth) {
    return visual && depth == 24 && visual->c_class == TrueColor && visual->red_mask == kRed &&
           visual->green_mask == kGreen && visual->blue_mask == kBlue;
}

}  // namespace

bool x11FindDrawingVisual(Display* dpy, int screen, Visual* parentVisual, int parentDepth, X11DrawingVisual& found) {
    if (drawsIn(parentVisual, parentDepth)) {
        found = {parentVisual, parentDepth, true};
        return true;
    }
    if (drawsIn(DefaultVisual(dpy, screen), DefaultDepth(dpy, screen))) {
        found = {DefaultVisual(dpy, screen), DefaultDepth(dpy, screen), false};
        return true;
    }
    XVisualInfo wanted{};
    wanted.screen = screen;
    wanted.depth = 24;
    wanted.c_class = TrueColor;
    wanted.red_mask = kRed;
    wanted.green_mask = kGreen;
    wanted.blue_mask = kBlue;
    int count = 0;
    const long fields = VisualScreenMask | VisualDepthMask | VisualClassMask | VisualRedMaskMask |
                        VisualGreenMaskMask | VisualBlueMaskMask;
    XVisualInfo* matches = XGetVisualInfo(dpy, fields, &wanted, &count);
    const bool any = matches && count > 0;
    if (any) found = {matches[0].visual, matches[0].depth, false};
    if (matches) XFree(matches);
    return any;
}

Window x11CreateDrawingWindow(Display* dpy, Window parent, int screen, const X11DrawingVisual& visual, int x, int y,
                              int width, int height, XSetWindowAttributes& attributes, unsigned long mask,
                              Colormap& colormap) {
    colormap = 0;
    const unsigned w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
    if (visual.parents)
        return XCreateWindow(dpy, parent, x, y, w, h, 0, CopyFromParent, InputOutput, CopyFromParent, mask,
                             &attributes);
    colormap = XCreateColormap(dpy, RootWindow(dpy, screen), visual.visual, AllocNone);
    attributes.colormap = colormap;
    attributes.border_pixel = 0;
    return XCreateWindow(dpy, parent, x, y, w, h, 0, visual.depth, InputOutput, visual.visual,
                         mask | CWColormap | CWBorderPixel, &attributes);
}
