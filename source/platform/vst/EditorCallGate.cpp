#include "platform/vst/EditorCallGate.h"

#include "platform/vst/AEffEditor.h"

// A call entered under the gate's lock: it leaves (and the running call
// does its round of what was noted) when it goes out of scope.
class EditorCallGate::Call {
public:
    Call(EditorCallGate& owner, AEffEditor& called) : gate(owner), editor(called) {}
    ~Call() { gate.leave(editor); }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

private:
    EditorCallGate& gate;
    AEffEditor& editor;
};

bool EditorCallGate::open(AEffEditor& editor, void* parentWindow) {
    bool closeFirst = false;
    {
        std::lock_guard<std::mutex> held(lock);
        if (closing) return false;
        if (depth > 0) {
            // Only after the close of the editor the running call works in.
            note(Noted::Reopen, parentWindow);
            return true;
        }
        enter(editor);
        // Left noted by an earlier call and asked before this open: of it
        // only the close remains to do, and that is this call's round.
        if (noted != Noted::Nothing) {
            forgetNoted();
            closeFirst = true;
            roundDone = true;
        }
    }
    Call call(*this, editor);
    if (closeFirst) editor.close();
    return openEditor(editor, parentWindow);
}

void EditorCallGate::close(AEffEditor& editor) {
    {
        std::lock_guard<std::mutex> held(lock);
        if (depth > 0) {
            note(Noted::Close, nullptr);
            return;
        }
        enter(editor);
        forgetNoted();   // asked before this close, which does what it asked
    }
    Call call(*this, editor);
    editor.close();
}

void EditorCallGate::idle(AEffEditor& editor) {
    bool roundDue = false;
    {
        std::lock_guard<std::mutex> held(lock);
        if (depth > 0) return;
        enter(editor);
        roundDue = noted != Noted::Nothing;
    }
    Call call(*this, editor);
    if (roundDue) carryOutNoted(editor);
    editor.idle();
}

bool EditorCallGate::key(AEffEditor& editor, VstKeyCode& key, bool down) {
    bool roundDue = false;
    {
        std::lock_guard<std::mutex> held(lock);
        // An editor working for another thread takes none of this one's input.
        if (depth > 0 && !onRunningThread()) return false;
        enter(editor);
        roundDue = depth == 1 && noted != Noted::Nothing;
    }
    Call call(*this, editor);
    if (roundDue) carryOutNoted(editor);
    // An editor about to close takes no more input.
    if (closeNoted()) return false;
    return down ? editor.onKeyDown(key) : editor.onKeyUp(key);
}

const ERect* EditorCallGate::rect(AEffEditor& editor) {
    if (const ERect* shown = shownSize.current()) return shown;
    std::lock_guard<std::mutex> held(lock);
    // Nothing published means no call has entered yet (the first publishes
    // as it enters): the editor still has the size it was made with, and
    // no call can start working on it while the lock is held.
    if (depth == 0 && !shownSize.current()) publishSizeOf(editor);
    return shownSize.current();
}

void EditorCallGate::sizeSettled(AEffEditor& editor) {
    {
        std::lock_guard<std::mutex> held(lock);
        if (!onRunningThread()) return;
    }
    publishSizeOf(editor);
}

void EditorCallGate::markClosing() {
    std::lock_guard<std::mutex> held(lock);
    closing = true;
    if (depth > 0) note(Noted::Close, nullptr);
}

bool EditorCallGate::closeNoted() const {
    std::lock_guard<std::mutex> held(lock);
    return noted != Noted::Nothing || closing;
}

void EditorCallGate::enter(AEffEditor& editor) {
    if (depth == 0) {
        runningThread = std::this_thread::get_id();
        roundDone = false;
        // The size before the first open, taken before any call can change it.
        if (!shownSize.current()) publishSizeOf(editor);
    }
    ++depth;
}

void EditorCallGate::note(Noted what, void* parentWindow) {
    // The later request wins: a close after an open leaves the editor closed.
    noted = what;
    reopenParent = parentWindow;
}

void EditorCallGate::forgetNoted() {
    noted = Noted::Nothing;
    reopenParent = nullptr;
}

void EditorCallGate::carryOutNoted(AEffEditor& editor) {
    std::unique_lock<std::mutex> held(lock);
    if (depth != 1 || roundDone || noted == Noted::Nothing) return;
    // Still counted while it carries out what was noted, so that what the
    // host asks for meanwhile is noted too.
    roundDone = true;
    Noted what = noted;
    void* parent = reopenParent;
    forgetNoted();
    held.unlock();
    editor.close();
    held.lock();
    // Asked during the close, so asked last: a close is done with, an open
    // goes where it names.
    if (noted != Noted::Nothing) {
        what = noted;
        parent = reopenParent;
        forgetNoted();
    }
    const bool reopen = what == Noted::Reopen && !closing;
    held.unlock();
    if (reopen) openEditor(editor, parent);
}

bool EditorCallGate::openEditor(AEffEditor& editor, void* parentWindow) {
    const bool opened = editor.open(parentWindow);
    if (opened) publishSizeOf(editor);
    return opened;
}

void EditorCallGate::leave(AEffEditor& editor) {
    std::unique_lock<std::mutex> held(lock);
    if (depth == 1 && !roundDone && noted != Noted::Nothing) {
        held.unlock();
        carryOutNoted(editor);
        held.lock();
    }
    if (--depth == 0) runningThread = std::thread::id();
}

void EditorCallGate::publishSizeOf(AEffEditor& editor) {
    ERect* size = nullptr;
    if (editor.getRect(&size) && size) shownSize.publish(*size);
}
