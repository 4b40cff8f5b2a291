#include "platform/x11/X11ErrorHandlers.h"

#include <X11/Xlib.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// The number an editor's mark has on its display's extension list, the
// same in every plug-in file built from this code. Xlib hands out the
// numbers of real extensions counting up from 1: this one is far past them.
constexpr int kEditorMark = 0x54725632;

// The mark's release: the connection is its owner's, not the display's.
// Which release a mark has tells this file's marks from another file's.
int leaveConnection(XExtData*) { return 0; }

XExtData** marksOf(Display* display) {
    XEDataObject object;
    object.display = display;
    return XEHeadOfExtensionList(object);
}

XExtData* markOf(Display* display) { return XFindOnExtensionList(marksOf(display), kEditorMark); }

XExtData* ownMarkOf(Display* display) {
    XExtData* mark = markOf(display);
    return mark && mark->free_private == &leaveConnection ? mark : nullptr;
}

struct Handlers {
    std::mutex lock;
    // The handlers this file's replaced on top, each once, the newest last:
    // other displays are handed on to them, newest first.
    std::vector<XIOErrorHandler> replaced;
    // The holds in progress, on every thread.
    int holds = 0;
    // What they replaced last, put back when the last one ends; null when
    // this file's handler was on top as they began.
    XIOErrorHandler putBack = nullptr;
};

// Never freed: Xlib may call the handler while the process exits.
Handlers& handlers() {
    static Handlers* h = new Handlers;
    return *h;
}

// What a handler of an editor's file answers when it has nothing to hand a
// display on to: the call has come back to it (the display is already being
// handed on by it further up this thread's stack), or every handler it
// replaced did the same. Every copy of this file answers it, so the one that
// called goes on to the next handler it replaced; any other answer (a host's
// handler's) ends the handing on.
constexpr int kHandedBack = 0x54725631;

// The display this thread's call of the handler is handing on.
thread_local Display* handingOn = nullptr;

int onIOError(Display* d) {
    if (markOf(d)) {
        std::fprintf(stderr, "tarvon: the editor's connection to the X server is broken; the editor closes\n");
        return 0;   // the connection's exit handler notes it, and Xlib returns to the caller
    }
    if (handingOn == d) return kHandedBack;
    std::vector<XIOErrorHandler> next;
    {
        Handlers& h = handlers();
        std::lock_guard<std::mutex> guard(h.lock);
        next.assign(h.replaced.rbegin(), h.replaced.rend());
    }
    Display* const outer = handingOn;
    handingOn = d;
    int result = kHandedBack;
    for (XIOErrorHandler handler : next)
        if ((result = handler(d)) != kHandedBack) break;
    handingOn = outer;
    return result;
}

// Puts this file's handler on top, noting the one it replaces. Under the lock.
void takeTop(Handlers& h) {
    const XIOErrorHandler before = XSetIOErrorHandler(&onIOError);
    if (before == &onIOError) return;
    h.replaced.erase(std::remove(h.replaced.begin(), h.replaced.end(), before), h.replaced.end());
    h.replaced.push_back(before);
    h.putBack = before;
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
    mark->number = kEditorMark;
    mark->free_private = &leaveConnection;
    mark->private_data = reinterpret_cast<XPointer>(connection);
    XAddToExtensionList(marksOf(display), mark);
    return true;
}

X11Connection* x11EditorConnectionOf(Display* display) {
    XExtData* mark = ownMarkOf(display);
    return mark ? reinterpret_cast<X11Connection*>(mark->private_data) : nullptr;
}

void x11UnmarkEditorConnection(Display* display) {
    if (XExtData* mark = ownMarkOf(display)) mark->private_data = nullptr;
}

X11IOErrorHold::X11IOErrorHold() {
    // Outside the lock: the loader's lock is never taken under ours.
    static const bool kept = keepThisFileLoaded();
    (void)kept;
    Handlers& h = handlers();
    std::lock_guard<std::mutex> guard(h.lock);
    if (h.holds++ == 0) h.putBack = nullptr;
    takeTop(h);
}

X11IOErrorHold::~X11IOErrorHold() {
    Handlers& h = handlers();
    std::lock_guard<std::mutex> guard(h.lock);
    if (--h.holds > 0) return;
    // One the host set during the holds is the one it wants back.
    takeTop(h);
    if (h.putBack) XSetIOErrorHandler(h.putBack);
    h.putBack = nullptr;
}

void X11IOErrorHold::retake() {
    Handlers& h = handlers();
    std::lock_guard<std::mutex> guard(h.lock);
    takeTop(h);
}
