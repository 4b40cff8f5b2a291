#pragma once
// Copies a region of a cairo image surface (ARGB32 or RGB24) to an X11
// window with XPutImage. The editor and its menus draw off-screen into
// image surfaces and only copy pixels to the server, so nothing of the
// drawing library is tied to the display connection.
struct _XDisplay;
struct _cairo_surface;

// `window` is in a visual of the editor's drawing format (X11DrawingVisual.h).
void x11CopyImage(_XDisplay* display, unsigned long window, _cairo_surface* image, int x, int y, int width,
                  int height);
