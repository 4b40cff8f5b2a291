#include "platform/x11/X11DrawingVisual.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The visual of `id` among the screen's, with its depth; null when the
// screen has none of that id.
Visual* visualOnScreen(Display* dpy, int screen, VisualID id, int& depth) {
    const Screen* s = ScreenOfDisplay(dpy, screen);
    for (int i = 0; i < s->ndepths; ++i)
        for (int j = 0; j < s->depths[i].nvisuals; ++j)
            if (s->depths[i].visuals[j].visualid == id) {
                depth = s->depths[i].depth;
                return &s->depths[i].visuals[j];
            }
    return nullptr;
}

bool drawsIn(const Visual* visual, int depth) {
    return visual && depth == X11DrawingVisual::kDepth && visual->c_class == TrueColor &&
           visual->red_mask == X11DrawingVisual::kRedMask && visual->green_mask == X11DrawingVisual::kGreenMask &&
           visual->blue_mask == X11DrawingVisual::kBlueMask;
}

}  // namespace

bool x11FindDrawingVisual(Display* dpy, int screen, unsigned long parentVisualId, int parentDepth,
                          X11DrawingVisual& found) {
    int depth = 0;
    if (drawsIn(visualOnScreen(dpy, screen, parentVisualId, depth), parentDepth)) {
        found = {screen, parentVisualId, true};
        return true;
    }
    if (drawsIn(DefaultVisual(dpy, screen), DefaultDepth(dpy, screen))) {
        found = {screen, XVisualIDFromVisual(DefaultVisual(dpy, screen)), false};
        return true;
    }
    XVisualInfo wanted{};
    wanted.screen = screen;
    wanted.depth = X11DrawingVisual::kDepth;
    wanted.c_class = TrueColor;
    wanted.red_mask = X11DrawingVisual::kRedMask;
    wanted.green_mask = X11DrawingVisual::kGreenMask;
    wanted.blue_mask = X11DrawingVisual::kBlueMask;
    int count = 0;
    const long fields = VisualScreenMask | VisualDepthMask | VisualClassMask | VisualRedMaskMask |
                        VisualGreenMaskMask | VisualBlueMaskMask;
    XVisualInfo* matches = XGetVisualInfo(dpy, fields, &wanted, &count);
    const bool any = matches && count > 0;
    if (any) found = {screen, matches[0].visualid, false};
    if (matches) XFree(matches);
    return any;
}

unsigned long x11CreateDrawingWindow(Display* dpy, unsigned long parent, const X11DrawingVisual& visual,
                                     X11WindowRole role, int x, int y, int width, int height, long events,
                                     unsigned long background, unsigned long& colormap) {
    XSetWindowAttributes attributes{};
    unsigned long mask = CWEventMask | CWBackPixel;
    attributes.event_mask = events;
    attributes.background_pixel = background;
    if (role == X11WindowRole::kPopUp) {
        attributes.override_redirect = True;
        attributes.save_under = True;
        mask |= CWOverrideRedirect | CWSaveUnder;
    }
    colormap = 0;
    const unsigned w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
    if (visual.isParentsVisual)
        return XCreateWindow(dpy, parent, x, y, w, h, 0, CopyFromParent, InputOutput, CopyFromParent, mask,
                             &attributes);
    int depth = 0;
    Visual* own = visualOnScreen(dpy, visual.screen, visual.visualId, depth);
    colormap = XCreateColormap(dpy, RootWindow(dpy, visual.screen), own, AllocNone);
    attributes.colormap = colormap;
    attributes.border_pixel = 0;
    return XCreateWindow(dpy, parent, x, y, w, h, 0, depth, InputOutput, own, mask | CWColormap | CWBorderPixel,
                         &attributes);
}
