#pragma once
// Which displays are editors' connections, and the process-wide I/O error
// handler that keeps a broken one from ending the host.
//
// A display is marked as an editor's on the display itself (Xlib's
// per-display extension data), so an address that a closed display leaves
// behind and another thread's XOpenDisplay takes again is never mistaken
// for the closed editor's. The mark's number is the same in every plug-in
// file built from this code: each file's handler knows every file's
// editors' displays, and only its own file's connections behind them.
//
// Xlib calls one process-wide handler for every broken connection, and its
// default one ends the process; the host owns it. The editor is transparent
// to it: while the editor reads from or writes to its display, a hold keeps
// this file's handler on top, and when the last hold of the process ends,
// what the holds replaced goes back. So between the editor's calls the
// handler the host installed is in place, and a trap the host sets around a
// call gets back at the call's end what it replaced. Code of the host's
// that runs inside a hold (a callback) may set a handler of its own: the
// hold takes the top again before the display is used after it (retake()),
// and that handler is the one put back at the end.
//
// The handler answers for every editor's display and leaves it to the
// display's own exit handler (its connection notes the break), and hands
// every other display on to the handlers it replaced, the newest first. A
// call that comes back to it for the display it is handing on (through
// another file's handler, or a host's that hands down) is handed back at
// once, and the handler goes on to the next one it replaced, so a display's
// error never loops and no handler below is skipped. A handler that has
// been on top may be called at any later time (a trap set over it puts it
// back), so the file that holds it stays loaded for the life of the process.
//
// A host thread that changes the handler while a hold of another thread is
// on is seen only at that hold's next retake or end: until then, a break of
// the editor's display goes to the host's handler. Two files' holds on two
// threads are such changes to each other: when they overlap, one file's
// handler may stay on top after both, where it hands the host's displays on.
struct _XDisplay;
class X11Connection;

// Marks `display` as `connection`'s for as long as the display is open;
// false when there is no memory for the mark.
bool x11MarkEditorDisplay(_XDisplay* display, X11Connection* connection);

// The connection of this file's editors that `display` is; null for every
// other display (the host's, another plug-in's, another file's editors').
X11Connection* x11EditorConnectionOf(_XDisplay* display);

// A display that is left open for good (it may be used by no thread any
// more) no longer names its connection, which goes.
void x11UnmarkEditorConnection(_XDisplay* display);

// Keeps this file's I/O error handler on top of the process's handlers
// while it lives. Holds nest, also across threads.
class X11IOErrorHold {
public:
    X11IOErrorHold();
    ~X11IOErrorHold();
    X11IOErrorHold(const X11IOErrorHold&) = delete;
    X11IOErrorHold& operator=(const X11IOErrorHold&) = delete;

    // Puts the handler on top again after code that may have set another
    // (a callback into the host, an event's handling), noting that one as
    // the handler to put back.
    void retake();
};
