#include "platform/vst/EditorCallGate.h"

#include "platform/vst/AEffEditor.h"

// A call entered under the gate's lock: it leaves (and the running call
// carries out what was noted) when it goes out of scope.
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
    {
        std::lock_guard<std::mutex> held(lock);
        if (closing) return false;
        if (depth > 0) {
            // Only after the close of the editor the running call works in.
            note(Noted::Reopen, parentWindow);
            return true;
        }
        enter();
    }
    Call call(*this, editor);
    return editor.open(parentWindow);
}

void EditorCallGate::close(AEffEditor& editor) {
    {
        std::lock_guard<std::mutex> held(lock);
        if (depth > 0) {
            note(Noted::Close, nullptr);
            return;
        }
        enter();
    }
    Call call(*this, editor);
    editor.close();
}

void EditorCallGate::idle(AEffEditor& editor) {
    {
        std::lock_guard<std::mutex> held(lock);
        if (depth > 0) return;
        enter();
    }
    Call call(*this, editor);
    editor.idle();
}

bool EditorCallGate::key(AEffEditor& editor, VstKeyCode& key, bool down) {
    {
        std::lock_guard<std::mutex> held(lock);
        // An editor about to close takes no more input, and one working
        // for another thread takes none of this one's.
        if (noted != Noted::Nothing || closing) return false;
        if (depth > 0 && !onRunningThread()) return false;
        enter();
    }
    Call call(*this, editor);
    return down ? editor.onKeyDown(key) : editor.onKeyUp(key);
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

void EditorCallGate::enter() {
    if (depth == 0) runningThread = std::this_thread::get_id();
    ++depth;
}

void EditorCallGate::note(Noted what, void* parentWindow) {
    // The later request wins: a close after an open leaves the editor closed.
    noted = what;
    reopenParent = parentWindow;
}

void EditorCallGate::leave(AEffEditor& editor) {
    std::unique_lock<std::mutex> held(lock);
    // Still counted while it carries out what was noted, so that what the
    // host asks for meanwhile is noted too.
    while (depth == 1 && noted != Noted::Nothing) {
        const bool reopen = noted == Noted::Reopen && !closing;
        void* parent = reopenParent;
        noted = Noted::Nothing;
        reopenParent = nullptr;
        held.unlock();
        editor.close();
        if (reopen) editor.open(parent);
        held.lock();
    }
    if (--depth == 0) runningThread = std::thread::id();
}
