// tarvon-host gui: opens a top-level window, embeds the plug-in's editor in
// it and calls the editor's idle about 30 times a second, like a host's
// user-interface loop. Optionally closes after a time and saves a
// screenshot of the window (--out <file.png>, PNG only) just before closing.
#include <cstdio>
#include <string>

#include "tools/host/ChunkFile.h"
#include "tools/host/CommandSetup.h"
#include "tools/host/Commands.h"

#if defined(TARVON_HOST_GUI) && TARVON_HOST_GUI

#include <chrono>
#include <thread>

#include "tools/host/HostCallbacks.h"
#include "tools/host/PluginLoader.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <cairo.h>

namespace {

constexpr int kIdleIntervalMs = 33;

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The window's contents, the embedded editor included, as a PNG file.
bool saveScreenshot(Display* dpy, Window window, int width, int height, const std::string& path) {
    XSync(dpy, False);
    cairo_surface_t* source =
        cairo_xlib_surface_create(dpy, window, DefaultVisual(dpy, DefaultScreen(dpy)), width, height);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(image);
    cairo_surface_destroy(source);
    return ok;
}

}  // namespace

int runGui(const HostOptions& options) {
    // Before anything opens: a picture name it cannot write is a mistake
    // the user learns of at once, not after the window's time is up.
    if (options.outputNamed && !endsWith(options.output, ".png")) {
        std::fprintf(stderr, "tarvon-host: gui saves its picture as PNG only; name a .png file, not %s\n",
                     options.output.c_str());
        return 2;
    }
    HostCallbacks host(options.quiet ? nullptr : stdout);
    PluginLoader plugin;
    if (!startPlugin(options, host, plugin)) return 1;
    if (!(plugin.effect()->flags & effFlagsHasEditor)) {
        std::fprintf(stderr, "tarvon-host: the plug-in has no editor\n");
        return 1;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "tarvon-host: cannot open the X display\n");
        return 1;
    }

    ERect* rect = nullptr;
    plugin.dispatch(effEditGetRect, 0, 0, &rect);
    int width = rect && rect->right > rect->left ? rect->right - rect->left : 640;
    int height = rect && rect->bottom > rect->top ? rect->bottom - rect->top : 480;

    const Window window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, static_cast<unsigned>(width),
                                              static_cast<unsigned>(height), 0, 0, 0);
    XStoreName(dpy, window, ("tarvon-host: " + options.plugin).c_str());
    Atom deleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(dpy, window, &deleteWindow, 1);
    XSelectInput(dpy, window, StructureNotifyMask);
    XMapWindow(dpy, window);
    XSync(dpy, False);

    int result = 0;
    if (plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window)) == 0) {
        std::fprintf(stderr, "tarvon-host: the editor did not open\n");
        result = 1;
    } else {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        bool open = true;
        while (open) {
            // The editor may ask for another window size (once its skin is known).
            int w = 0, h = 0;
            if (host.takeWindowSize(w, h) && (w != width || h != height)) {
                width = w;
                height = h;
                XResizeWindow(dpy, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
                XSync(dpy, False);
            }
            plugin.dispatch(effEditIdle);
            while (XPending(dpy) > 0) {
                XEvent event;
                XNextEvent(dpy, &event);
                if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
                    open = false;
            }
            if (options.seconds >= 0.0 &&
                std::chrono::duration<double>(Clock::now() - start).count() >= options.seconds)
                open = false;
            if (open) std::this_thread::sleep_for(std::chrono::milliseconds(kIdleIntervalMs));
        }
        if (endsWith(options.output, ".png")) {
            if (saveScreenshot(dpy, window, width, height, options.output)) {
                if (!options.quiet) std::printf("screenshot: %s\n", options.output.c_str());
            } else {
                std::fprintf(stderr, "tarvon-host: cannot write %s\n", options.output.c_str());
                result = 1;
            }
        }
        plugin.dispatch(effEditClose);
    }
    if (!options.saveChunk.empty()) {
        const std::vector<unsigned char> bytes = chunk_file::fetch(plugin);
        if (bytes.empty() || !chunk_file::save(options.saveChunk, bytes)) {
            std::fprintf(stderr, "tarvon-host: no chunk saved to %s\n", options.saveChunk.c_str());
            result = 1;
        } else if (!options.quiet) {
            std::printf("chunk: %s\n", options.saveChunk.c_str());
        }
    }
    XDestroyWindow(dpy, window);
    XCloseDisplay(dpy);
    return result;
}

#else

int runGui(const HostOptions&) {
    std::fprintf(stderr, "tarvon-host: built without the GUI\n");
    return 1;
}

#endif
