#pragma once
// The host's editor calls (open, close, idle, keys) on their way from the
// effect's dispatcher to the editor. Inside these calls the editor calls the
// host (automation, begin and end of an edit, a display update, a size
// request), and a host may answer by calling the plug-in again; a host may
// also call from a second thread while a call runs on the first.
//
// Thread contract. The editor runs in one call at a time: the running call,
// the outermost call that arrived while none ran, on the running thread.
// A call that arrives meanwhile, on the running thread (the host answering
// a callback) or on any other, never works on the editor:
// - a close, or an open in a new window, is noted, and the running thread
//   carries it out as the running call unwinds, before it returns to the
//   host: first the close, then an open in the window the host named last;
// - the instance's close marks the gate closing, which notes a close too and
//   refuses every later open;
// - an idle does nothing (the running call is the editor's own work
//   already); a key does nothing when it comes from another thread, and
//   nests in the running call when it comes on the running thread.
// From the moment a close is noted (closeNoted) the editor takes no more
// input and ends its modal loops as if cancelled; the running thread reads
// that, nothing of the editor is touched by the thread that noted it.
// With no call running, a call goes through on whatever thread it comes.
//
// The state is behind a lock that is held for a few reads and writes only,
// never while the editor runs or calls the host: a host callback that waits
// for another host thread cannot deadlock on it.
#include <mutex>
#include <thread>

class AEffEditor;
struct VstKeyCode;

class EditorCallGate {
public:
    bool open(AEffEditor& editor, void* parentWindow);
    void close(AEffEditor& editor);
    void idle(AEffEditor& editor);
    bool key(AEffEditor& editor, VstKeyCode& key, bool down);

    // The whole instance is closing: a running call closes the editor as it
    // unwinds, and the editor opens no more. With no call running nothing
    // happens here (the editor closes when the effect deletes it).
    void markClosing();

    // A close (or an open elsewhere, which closes first) waits for the
    // running call to unwind, or the instance is closing.
    bool closeNoted() const;

private:
    class Call;
    enum class Noted { Nothing, Close, Reopen };

    // Under the lock: the calling thread starts a call (the running one, or
    // one nested in it on the running thread).
    void enter();
    bool onRunningThread() const { return depth > 0 && runningThread == std::this_thread::get_id(); }
    void note(Noted what, void* parentWindow);
    // A call ends; the running call first carries out what was noted, and a
    // request noted meanwhile is carried out after it.
    void leave(AEffEditor& editor);

    mutable std::mutex lock;
    std::thread::id runningThread;
    int depth = 0;
    Noted noted = Noted::Nothing;
    void* reopenParent = nullptr;
    bool closing = false;
};
