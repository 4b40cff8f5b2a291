/*
 * Records each call the editor gets, with its thread, under one mutex, and can hold an idle inside
 * the call until release() so that another thread's calls arrive while it runs.
 * callFromBWhileAIdles drives that order.
 */
#include "RecordingEditor.h"

namespace vsttest {

bool RecordingEditor::open(void* parent) {
    record(openStep(parent));
    AEffEditor::open(parent);
    return true;
}

void RecordingEditor::close() {
    record("close");
    AEffEditor::close();
}

void RecordingEditor::idle() {
    record("idle");
    std::unique_lock<std::mutex> held(lock);
    // A second idle arriving while one is held returns at once under FirstIdle; under EveryIdle it
    // waits like the first, and after release each idle passes straight through.
    if (inside && heldIdles == Held::FirstIdle) return;
    inside = true;
    changed.notify_all();
    changed.wait(held, [this] { return released; });
}

bool RecordingEditor::onKeyDown(VstKeyCode&) {
    record("key");
    return true;
}

void RecordingEditor::waitUntilInside() {
    std::unique_lock<std::mutex> held(lock);
    changed.wait(held, [this] { return inside; });
}

void RecordingEditor::release() {
    std::lock_guard<std::mutex> held(lock);
    released = true;
    changed.notify_all();
}

std::vector<Step> RecordingEditor::steps() {
    std::lock_guard<std::mutex> held(lock);
    return done;
}

void RecordingEditor::forgetSteps() {
    std::lock_guard<std::mutex> held(lock);
    done.clear();
}

void RecordingEditor::record(const std::string& what) {
    std::lock_guard<std::mutex> held(lock);
    done.push_back({what, std::this_thread::get_id()});
}

std::thread::id callFromBWhileAIdles(EditorCallGate& gate, RecordingEditor& editor,
                                     const std::function<void()>& fromB) {
    std::thread a([&] { gate.idle(editor); });
    const std::thread::id aThread = a.get_id();
    // B starts only once A is held, so B's calls land while A is inside its idle.
    editor.waitUntilInside();
    std::thread b(fromB);
    b.join();   // B's call returns while A is still inside its idle
    editor.release();
    a.join();
    return aThread;
}

}  // namespace vsttest
