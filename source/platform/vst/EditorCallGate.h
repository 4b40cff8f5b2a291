#pragma once
// The host's editor calls (open, close, idle, keys) on their way from the
// effect's dispatcher to the editor. Inside these calls the editor calls the
// host (automation, begin and end of an edit, a display update, a size
// request), and a host may answer by calling the plug-in again. A close or
// an open that arrived then would free the window and views the outer call
// is still working in; so while a call runs they are only noted, the editor
// stops handling input at once, and the outermost call carries them out as
// it unwinds, before it returns to the host: first the close, then an open
// in the window the host named last. An idle that arrives inside a call does
// nothing: the call it arrived in is the editor's own work already.
//
// The host calls the editor on one thread at a time, so the gate's state
// needs no lock.
class AEffEditor;
struct VstKeyCode;

class EditorCallGate {
public:
    bool open(AEffEditor& editor, void* parentWindow);
    void close(AEffEditor& editor);
    void idle(AEffEditor& editor);
    bool key(AEffEditor& editor, VstKeyCode& key, bool down);

    // The whole instance is closing: the editor closes as the call it is in
    // unwinds, and opens no more. Outside a call nothing happens here (the
    // editor closes when the effect deletes it).
    void closeForGood(AEffEditor& editor);

private:
    class Call;
    enum class Deferred { Nothing, Close, Reopen };

    void defer(AEffEditor& editor, Deferred what, void* parentWindow);
    // What was deferred, done as the outermost call unwinds; a request made
    // meanwhile is deferred again and done after it.
    void finishDeferred(AEffEditor& editor);

    int depth = 0;
    Deferred deferred = Deferred::Nothing;
    void* reopenParent = nullptr;
    bool closedForGood = false;
};
