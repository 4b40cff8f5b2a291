#include "platform/x11/X11ErrorHandlers.h"

#include <X11/Xlib.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// The mark's release: the connection is its owner's, not the display's.
int leaveConnection(XExtData*) { return 0; }

XExtData** marksOf(Display* display) {
    XEDataObject object;
    object.display = display;
    return XEHeadOfExtensionList(object);
}

// The handlers found installed when ours went on top, each once, the
// newest last: ours hands other displays on to them, newest first.
struct FoundHandlers {
    std::mutex lock;
    std::vector<XIOErrorHandler> handlers;
};

// Never freed: Xlib may call the handler while the process exits.
FoundHandlers& found() {
    static FoundHandlers* handlers = new FoundHandlers;
    return *handlers;
}

// What a handler of an editor's file answers when it has nothing to hand a
// display on to: the call has come back to it (the display is already being
// handed on by it further up this thread's stack), or every handler it
// found did the same. Every copy of this file answers it, so the one that
// called goes on to the next handler it found; any other answer (a host's
// handler's) ends the handing on.
constexpr int kHandedBack = 0x54725631;

// The display this thread's call of the handler is handing on.
thread_local Display* handingOn = nullptr;

int onIOError(Display* d) {
    if (x11EditorConnectionOf(d)) {
        std::fprintf(stderr, "tarvon: the editor's connection to the X server is broken; the editor closes\n");
        return 0;   // the connection's exit handler notes it, and Xlib returns to the caller
    }
    if (handingOn == d) return kHandedBack;
    std::vector<XIOErrorHandler> next;
    {
        FoundHandlers& f = found();
        std::lock_guard<std::mutex> guard(f.lock);
        next.assign(f.handlers.rbegin(), f.handlers.rend());
    }
    Display* const outer = handingOn;
    handingOn = d;
    int result = kHandedBack;
    for (XIOErrorHandler handler : next)
        if ((result = handler(d)) != kHandedBack) break;
    handingOn = outer;
    return result;
}

// Xlib or another handler may call ours at any later time, also after this
// file's editors have all closed. So the file this code is linked into
// stays loaded for the life of the process, even when the host unloads it.
// The reference is never closed; in the main program there is no file to
// keep and nothing happens.
bool keepThisFileLoaded() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&onIOError), &info) || !info.dli_fname) return false;
    return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

}  // namespace

bool x11MarkEditorDisplay(Display* display, X11Connection* connection) {
    // Xlib frees the record with the display, with free().
    auto* mark = static_cast<XExtData*>(std::calloc(1, sizeof(XExtData)));
    if (!mark) return false;
    XExtCodes* codes = XAddExtension(display);
    mark->number = codes ? codes->extension : 0;
    mark->free_private = &leaveConnection;
    mark->private_data = reinterpret_cast<XPointer>(connection);
    XAddToExtensionList(marksOf(display), mark);
    return true;
}

X11Connection* x11EditorConnectionOf(Display* display) {
    // Another file's marks have another release function: its own copy of this one.
    for (XExtData* mark = *marksOf(display); mark; mark = mark->next)
        if (mark->free_private == &leaveConnection) return reinterpret_cast<X11Connection*>(mark->private_data);
    return nullptr;
}

void x11HoldIOErrorHandler() {
    // Outside the lock: the loader's lock is never taken under ours.
    static const bool kept = keepThisFileLoaded();
    (void)kept;
    FoundHandlers& f = found();
    std::lock_guard<std::mutex> guard(f.lock);
    const XIOErrorHandler current = XSetIOErrorHandler(&onIOError);
    if (current == &onIOError) return;
    f.handlers.erase(std::remove(f.handlers.begin(), f.handlers.end(), current), f.handlers.end());
    f.handlers.push_back(current);
}
