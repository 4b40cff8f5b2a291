#include "platform/vst/EditorCallGate.h"

#include "platform/vst/AEffEditor.h"

// One host call into the editor: counts the calls on the stack, and the
// outermost one carries out what was deferred before it returns.
class EditorCallGate::Call {
public:
    Call(EditorCallGate& owner, AEffEditor& called) : gate(owner), editor(called) { ++gate.depth; }
    ~Call() {
        // Still counted while it finishes, so that what the host asks for
        // meanwhile is deferred too.
        if (gate.depth == 1) gate.finishDeferred(editor);
        --gate.depth;
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

private:
    EditorCallGate& gate;
    AEffEditor& editor;
};

bool EditorCallGate::open(AEffEditor& editor, void* parentWindow) {
    if (closedForGood) return false;
    if (depth > 0) {
        // Only after the close of the editor the outer call works in.
        defer(editor, Deferred::Reopen, parentWindow);
        return true;
    }
    Call call(*this, editor);
    return editor.open(parentWindow);
}

void EditorCallGate::close(AEffEditor& editor) {
    if (depth > 0) {
        defer(editor, Deferred::Close, nullptr);
        return;
    }
    Call call(*this, editor);
    editor.close();
}

void EditorCallGate::idle(AEffEditor& editor) {
    if (depth > 0) return;
    Call call(*this, editor);
    editor.idle();
}

bool EditorCallGate::key(AEffEditor& editor, VstKeyCode& key, bool down) {
    // An editor about to close takes no more input.
    if (deferred != Deferred::Nothing || closedForGood) return false;
    Call call(*this, editor);
    return down ? editor.onKeyDown(key) : editor.onKeyUp(key);
}

void EditorCallGate::closeForGood(AEffEditor& editor) {
    closedForGood = true;
    if (depth > 0) defer(editor, Deferred::Close, nullptr);
}

void EditorCallGate::defer(AEffEditor& editor, Deferred what, void* parentWindow) {
    // The later request wins: a close after an open leaves the editor closed.
    deferred = what;
    reopenParent = parentWindow;
    editor.closeAfterThisCall();
}

void EditorCallGate::finishDeferred(AEffEditor& editor) {
    while (deferred != Deferred::Nothing) {
        const Deferred what = deferred;
        void* parent = reopenParent;
        deferred = Deferred::Nothing;
        reopenParent = nullptr;
        editor.close();
        if (what == Deferred::Reopen && !closedForGood) editor.open(parent);
    }
}
