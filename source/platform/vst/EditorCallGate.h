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
// - a close, or an open in a new window, is noted, and the later request
//   replaces the earlier (an open closes first, so a close is kept in it);
// - the instance's close marks the gate closing, which notes a close too and
//   refuses every later open;
// - an idle does nothing (the running call is the editor's own work
//   already); a key does nothing when it comes from another thread, and
//   nests in the running call when it comes on the running thread.
// What is noted is carried out by the running thread, and each running call
// carries out one round of it at most: one close, then one open in the
// window the host named last (unless a close was asked after that open).
// As the running call unwinds, before it returns to the host, it does its
// round, if it has not done it yet. What is noted after the round (during
// its open) stays noted, and the next running call, on whatever thread the
// host calls next, carries it out first: an open closes the editor before
// it opens, a close replaces it, an idle or a key does the round, then its
// own work. So a call returns to its host after at most one close and one
// open that other calls asked for, however often they ask meanwhile, and
// the editor still ends as the host asked last. A close is never left
// undone: while one stays noted the editor is to close (closeNoted), takes
// no input and draws nothing, until a call carries it out or the instance
// ends (deleting the editor closes it).
// From the moment a close is noted (closeNoted) the editor takes no more
// input and ends its modal loops as if cancelled; the running thread reads
// that, nothing of the editor is touched by the thread that noted it.
// With no call running, a call goes through on whatever thread it comes.
//
// The size the host reads (effEditGetRect) is the one the editor last
// finished opening with (or asked the host's window to take as it opened),
// or its size before the first open: the running thread copies it out of
// the editor as each open returns, and publishes the copy whole
// (PublishedRect). The host never reads the editor's own rectangle, which
// an open on another thread may be rewriting.
//
// The state is behind a lock that is held for a few reads and writes only,
// never while the editor runs or calls the host: a host callback that waits
// for another host thread cannot deadlock on it.
#include <mutex>
#include <thread>

#include "platform/vst/PublishedRect.h"

class AEffEditor;
struct VstKeyCode;

class EditorCallGate {
public:
    bool open(AEffEditor& editor, void* parentWindow);
    void close(AEffEditor& editor);
    void idle(AEffEditor& editor);
    bool key(AEffEditor& editor, VstKeyCode& key, bool down);

    // The rectangle handed to the host: the editor's size as published, null
    // when the editor has none. Any thread, at any time.
    const ERect* rect(AEffEditor& editor);
    // The editor asks the host for a window of its size (as it opens): on
    // the running thread, that size is published at once, for a host that
    // asks for the rectangle as it answers. Elsewhere nothing happens.
    void sizeSettled(AEffEditor& editor);

    // The whole instance is closing: a running call closes the editor as it
    // unwinds, and the editor opens no more. With no call running nothing
    // happens here (the editor closes when the effect deletes it).
    void markClosing();

    // A close (or an open elsewhere, which closes first) waits for the
    // running call to unwind or for the next call, or the instance is closing.
    bool closeNoted() const;

private:
    class Call;
    enum class Noted { Nothing, Close, Reopen };

    // Under the lock: the calling thread starts a call (the running one, or
    // one nested in it on the running thread).
    void enter(AEffEditor& editor);
    bool onRunningThread() const { return depth > 0 && runningThread == std::this_thread::get_id(); }
    void note(Noted what, void* parentWindow);
    void forgetNoted();
    // The running call's one round of what was noted (nothing once it is
    // done, or in a nested call). Takes the lock.
    void carryOutNoted(AEffEditor& editor);
    // The editor's open, and its size published when it opened.
    bool openEditor(AEffEditor& editor, void* parentWindow);
    // A call ends; the running call first does its round if it is still due.
    void leave(AEffEditor& editor);
    // Under the lock, or on the running thread: the editor's own size is published.
    void publishSizeOf(AEffEditor& editor);

    mutable std::mutex lock;
    std::thread::id runningThread;
    int depth = 0;
    Noted noted = Noted::Nothing;
    void* reopenParent = nullptr;
    bool closing = false;
    bool roundDone = false;   // by the running call
    PublishedRect shownSize;
};
