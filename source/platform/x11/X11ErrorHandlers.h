#pragma once
// Which displays are this plug-in file's editors' connections, and the
// process-wide I/O error handler that keeps a broken one from ending the
// host.
//
// A display is marked as an editor's on the display itself (Xlib's
// per-display extension data), so an address that a closed display leaves
// behind and another thread's XOpenDisplay takes again is never mistaken
// for the closed editor's.
//
// Xlib calls one process-wide handler for every broken connection, and its
// default one ends the process. So this file's handler goes on top of
// whatever is installed each time an editor's connection is about to be
// used, and hands every other display on to the handlers it found there,
// the newest first. The host may take it out meanwhile (a scoped trap, a
// reset to Xlib's default) and another plug-in file may set its own over
// it; one XSetIOErrorHandler call both puts it back and tells what was
// installed, so there is never a moment in which no handler of ours is in
// force. The handler then may appear twice in the chain: a call that comes
// back to it for the display it is handing on (through another file's
// handler, or a host's that hands down) is handed back at once, and the
// handler goes on to the next one it found, so a display's error never
// loops and no handler below is skipped. Once in, the handler is never
// taken out, and the file that holds it stays loaded for the life of the
// process: another handler may hand down to it at any later time.
//
// Xlib tells nothing of a handler set and taken out again between two
// uses: a host that sets a trap around each call into the editor and puts
// ours back after it leaves the trap among the handlers ours found, and a
// later broken connection of the host's own is handed to that trap first.
struct _XDisplay;
class X11Connection;

// Marks `display` as `connection`'s for as long as the display is open;
// false when there is no memory for the mark.
bool x11MarkEditorDisplay(_XDisplay* display, X11Connection* connection);

// The connection of this file's editors that `display` is; null for every
// other display (the host's, another plug-in's, another file's editors').
X11Connection* x11EditorConnectionOf(_XDisplay* display);

// Puts this file's I/O error handler on top of the process's handlers
// (again) and notes the handler it replaced.
void x11HoldIOErrorHandler();
