// What the engine calls, from whatever thread it is on. On the editor's
// own thread a call acts at once; from any other thread (the host's
// processing thread above all) it is posted to the inbox, which the next
// idle empties on the editor's thread. Posting stores into atomics and a
// bounded lock-free queue only: the caller never waits and never touches a
// control, and a close or destruction of the panel meanwhile is safe.
#include "mycommon/controls/CMyKnob.h"
#include "mycommon/controls/CMyMovieBitmap.h"
#include "tarvon2/editor/TarvonGui.h"

namespace {

// A token unique to each live thread.
std::uintptr_t thisThread() {
    static thread_local char marker;
    return reinterpret_cast<std::uintptr_t>(&marker);
}

}  // namespace

void TarvonGui::claimEditorThread() { editorThread.store(thisThread(), std::memory_order_relaxed); }

bool TarvonGui::onEditorThread() const { return editorThread.load(std::memory_order_relaxed) == thisThread(); }

void TarvonGui::setParameter(VstInt32 index, float value) {
    if (!isOpened()) return;
    if (onEditorThread())
        showParameter(index, value);
    else
        inbox.postParameter(index, value);
}

void TarvonGui::setMidiLed(bool on) {
    if (!isOpened()) return;
    if (!onEditorThread()) {
        inbox.postMidiLed(on);
        return;
    }
    if (frame) midiLight.show(on, now());
}

bool TarvonGui::selectPatch(int number, bool fromMidi) {
    if (!isOpened()) return false;
    if (onEditorThread()) return selectPatchNow(number, fromMidi);
    inbox.postSelection({EditorInbox::RequestKind::SelectPatch, number, fromMidi});
    return true;
}

bool TarvonGui::selectBank(int bank) {
    if (!isOpened()) return false;
    if (onEditorThread()) return selectBankNow(bank);
    inbox.postSelection({EditorInbox::RequestKind::SelectBank, bank, true});
    return true;
}

void TarvonGui::startKnobAnimation() {
    if (!onEditorThread()) {
        inbox.postKnobAnimation();
        return;
    }
    knobAnimationTick = now();
    knobAnimationOn = true;
    CMyKnob::setAnimation(true);
}

void TarvonGui::stopKnobAnimation() {
    knobAnimationOn = false;
    CMyKnob::setAnimation(false);
}

void TarvonGui::UpdateGUI() {
    if (!isOpened()) return;
    if (onEditorThread())
        refreshPanel();
    else
        inbox.postRefresh();
}

void TarvonGui::UpdateCables(bool jitter) {
    if (!onEditorThread()) {
        if (isOpened()) inbox.postCables(jitter);
        return;
    }
    rebuildCables(jitter);
}

void TarvonGui::applyInbox() {
    // Patch and bank selections first, in their order: a loaded patch
    // brings its own values, which the refresh below shows. One idle takes
    // at most a queue's worth (and what a full queue folded), so a stream of
    // program changes cannot keep the host's shared UI thread here; and of
    // patch selections that follow one another in one bank only the last
    // loads, as the ones before it would be replaced at once.
    using Kind = EditorInbox::RequestKind;
    EditorInbox::Request batch[EditorInbox::kSelectionBatch];
    const int count = inbox.takeSelections(batch);
    for (int i = 0; i < count; ++i) {
        const EditorInbox::Request& request = batch[i];
        if (request.kind == Kind::SelectBank)
            selectBankNow(request.number);
        else if (i + 1 == count || batch[i + 1].kind != Kind::SelectPatch)
            selectPatchNow(request.number, request.fromMidi);
    }
    if (inbox.takeKnobAnimation()) startKnobAnimation();
    inbox.takeParameters([this](int index, float value) { showParameter(index, value); });
    const int led = inbox.takeMidiLed();
    if (led >= 0) setMidiLed(led == 1);
    if (inbox.takeRefresh()) refreshPanel();
    bool jitter = false;
    if (inbox.takeCables(&jitter)) rebuildCables(jitter);
}
