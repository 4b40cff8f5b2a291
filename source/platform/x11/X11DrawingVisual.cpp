/*
 * Finds a visual of the drawing format for a child window and creates that child.
 * x11FindDrawingVisual prefers the parent's own visual, so the child can copy depth, visual and
 * colormap from its parent; failing that it takes the screen's root visual, then the first
 * matching visual in the screen's list. x11CreateDrawingWindow builds on that result, and for any
 * visual but the parent's it makes a colormap that the caller must free.
 */
#include "platform/x11/X11DrawingVisual.h"

#include "platform/x11/X11Connection.h"

namespace {

// The visual of `id` among the screen's, with its depth; null when the
// screen has none of that id.
const xcb_visualtype_t* visualOnScreen(const xcb_screen_t& screen, xcb_visualid_t id, int& depth) {
    // Walks each allowed depth and each visual under it; `depth` is written only on a match.
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(&screen); d.rem > 0; xcb_depth_next(&d))
        for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v))
            if (v.data->visual_id == id) {
                depth = d.data->depth;
                return v.data;
            }
    return nullptr;
}

// A null visual (an id the screen lacks) fails here, so the search falls through to its next
// choice.
bool drawsIn(const xcb_visualtype_t* visual, int depth) {
    return visual && depth == X11DrawingVisual::kDepth && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
           visual->red_mask == X11DrawingVisual::kRedMask && visual->green_mask == X11DrawingVisual::kGreenMask &&
           visual->blue_mask == X11DrawingVisual::kBlueMask;
}

}  // namespace

bool x11FindDrawingVisual(const X11Connection& connection, int screenNumber, xcb_visualid_t parentVisualId,
                          int parentDepth, X11DrawingVisual& found) {
    const xcb_screen_t* screen = connection.screen(screenNumber);
    if (!screen) return false;
    int depth = 0;
    // The parent's visual is checked against the depth the caller gives for the parent.
    if (drawsIn(visualOnScreen(*screen, parentVisualId, depth), parentDepth)) {
        found = {screenNumber, parentVisualId, true};
        return true;
    }
    // The root visual is not the parent's, so the child will need its own colormap.
    if (drawsIn(visualOnScreen(*screen, screen->root_visual, depth), screen->root_depth)) {
        found = {screenNumber, screen->root_visual, false};
        return true;
    }
    // The first visual in the server's order that matches wins.
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem > 0; xcb_depth_next(&d))
        for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v))
            if (drawsIn(v.data, d.data->depth)) {
                found = {screenNumber, v.data->visual_id, false};
                return true;
            }
    return false;
}

xcb_window_t x11CreateDrawingWindow(const X11Connection& connection, xcb_window_t parent,
                                    const X11DrawingVisual& visual, X11WindowRole role, int x, int y, int width,
                                    int height, uint32_t events, uint32_t background, xcb_colormap_t& colormap) {
    xcb_connection_t* c = connection.get();
    const xcb_screen_t* screen = connection.screen(visual.screen);
    colormap = 0;
    uint8_t depth = XCB_COPY_FROM_PARENT;
    xcb_visualid_t visualId = XCB_COPY_FROM_PARENT;
    if (!visual.isParentsVisual && screen) {
        depth = X11DrawingVisual::kDepth;
        visualId = visual.visualId;
        colormap = xcb_generate_id(c);
        xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, colormap, screen->root, visualId);
    }
    // The values go in the order of their bits in the mask.
    uint32_t mask = XCB_CW_BACK_PIXEL;
    // Six is the most values that can be set: background, border, override-redirect, save-under,
    // event mask and colormap, as a pop-up with its own colormap has.
    uint32_t values[6];
    int n = 0;
    values[n++] = background;
    if (colormap) {
        mask |= XCB_CW_BORDER_PIXEL;
        values[n++] = 0;
    }
    if (role == X11WindowRole::kPopUp) {
        mask |= XCB_CW_OVERRIDE_REDIRECT | XCB_CW_SAVE_UNDER;
        values[n++] = 1;
        values[n++] = 1;
    }
    mask |= XCB_CW_EVENT_MASK;
    values[n++] = events;
    if (colormap) {
        mask |= XCB_CW_COLORMAP;
        values[n++] = colormap;
    }
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, depth, window, parent, static_cast<int16_t>(x), static_cast<int16_t>(y),
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      visualId, mask, values);
    // Any server error from creating the window arrives later on the connection; create() wraps
    // this call in checked() to catch it.
    return window;
}
