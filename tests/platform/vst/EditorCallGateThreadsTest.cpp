// The editor's gate with a second host thread: while thread A is inside an
// idle of the editor, thread B closes the editor, opens it in a new window,
// closes the instance, idles it or passes a key. Nothing of it runs on B:
// a close or an open is noted and carried out on A as its idle unwinds, an
// idle or a key from B does nothing, and A sees the close noted from the
// moment B's call has returned. With no call running, B's calls go through.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/vst/AEffEditor.h"
#include "platform/vst/EditorCallGate.h"

namespace {

// What the editor did, and on which thread.
struct Step {
    std::string what;
    std::thread::id thread;
};

// An editor whose idle waits, inside the call, until the test lets it go on.
class WaitingEditor : public AEffEditor {
public:
    explicit WaitingEditor(EditorCallGate& calls) : gate(calls) {}

    bool open(void* parent) override {
        record(parent == newWindow ? "open in the new window" : "open");
        AEffEditor::open(parent);
        return true;
    }
    void close() override {
        record("close");
        AEffEditor::close();
    }
    void idle() override {
        record("idle");
        std::unique_lock<std::mutex> held(lock);
        inside = true;
        changed.notify_all();
        changed.wait(held, [this] { return released; });
        closeNotedBeforeReturn = gate.closeNoted();
    }
    bool onKeyDown(VstKeyCode&) override {
        record("key");
        return true;
    }

    void waitUntilInside() {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [this] { return inside; });
    }
    void release() {
        std::lock_guard<std::mutex> held(lock);
        released = true;
        changed.notify_all();
    }
    std::vector<Step> steps() {
        std::lock_guard<std::mutex> held(lock);
        return done;
    }

    int window = 0;
    void* const newWindow = &window;
    bool closeNotedBeforeReturn = false;

private:
    void record(const char* what) {
        std::lock_guard<std::mutex> held(lock);
        done.push_back({what, std::this_thread::get_id()});
    }

    EditorCallGate& gate;
    std::mutex lock;
    std::condition_variable changed;
    bool inside = false;
    bool released = false;
    std::vector<Step> done;
};

enum class FromB { CloseEditor, OpenInNewWindow, CloseInstance, Idle, Key };

struct ThreadCase {
    const char* name;
    FromB call;
    int answer;                       // B's call's answer (0 for those without)
    bool noted;                       // A sees a close noted
    std::vector<std::string> steps;   // the editor's, all on A
};

void PrintTo(const ThreadCase& c, std::ostream* os) { *os << c.name; }

int callFromB(EditorCallGate& gate, WaitingEditor& editor, FromB call) {
    VstKeyCode key{'a', 0, 0};
    switch (call) {
        case FromB::CloseEditor: gate.close(editor); return 0;
        case FromB::OpenInNewWindow: return gate.open(editor, editor.newWindow) ? 1 : 0;
        case FromB::CloseInstance: gate.markClosing(); return 0;
        case FromB::Idle: gate.idle(editor); return 0;
        case FromB::Key: return gate.key(editor, key, true) ? 1 : 0;
    }
    return -1;
}

class EditorCallGateThreads : public testing::TestWithParam<ThreadCase> {};

TEST_P(EditorCallGateThreads, BsCallIsCarriedOutOnlyByTheRunningThread) {
    const ThreadCase& c = GetParam();
    EditorCallGate gate;
    WaitingEditor editor(gate);
    int host = 0;
    ASSERT_TRUE(gate.open(editor, &host));

    std::thread a([&] { gate.idle(editor); });
    const std::thread::id aThread = a.get_id();
    editor.waitUntilInside();
    int answer = -1;
    std::thread b([&] { answer = callFromB(gate, editor, c.call); });
    b.join();   // B's call returns while A is still inside its idle
    editor.release();
    a.join();

    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(editor.closeNotedBeforeReturn, c.noted);
    const std::vector<Step> steps = editor.steps();
    ASSERT_EQ(steps.size(), c.steps.size() + 2);   // the first open, A's idle
    for (size_t i = 0; i < c.steps.size(); ++i) {
        EXPECT_EQ(steps[i + 2].what, c.steps[i]);
        EXPECT_EQ(steps[i + 2].thread, aThread);
    }
    // After the unwinding, calls go through (or are refused for good).
    EXPECT_FALSE(gate.closeNoted() && c.call != FromB::CloseInstance);
    EXPECT_EQ(gate.open(editor, &host), c.call != FromB::CloseInstance);
}

INSTANTIATE_TEST_SUITE_P(
    WhileAIdles, EditorCallGateThreads,
    testing::Values(ThreadCase{"CloseEditor", FromB::CloseEditor, 0, true, {"close"}},
                    ThreadCase{"OpenInNewWindow", FromB::OpenInNewWindow, 1, true, {"close", "open in the new window"}},
                    ThreadCase{"CloseInstance", FromB::CloseInstance, 0, true, {"close"}},
                    ThreadCase{"Idle", FromB::Idle, 0, false, {}},
                    ThreadCase{"Key", FromB::Key, 0, false, {}}),
    [](const testing::TestParamInfo<ThreadCase>& info) { return std::string(info.param.name); });

// With no call running, a call from any thread runs there, as the host asks.
TEST(EditorCallGateThreads, WithNoCallRunningACallGoesThroughOnItsOwnThread) {
    EditorCallGate gate;
    WaitingEditor editor(gate);
    editor.release();   // its idles do not wait
    int host = 0;
    std::thread b([&] {
        gate.open(editor, &host);
        gate.idle(editor);
        gate.close(editor);
    });
    const std::thread::id bThread = b.get_id();
    b.join();
    const std::vector<Step> steps = editor.steps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].what, "open");
    EXPECT_EQ(steps[1].what, "idle");
    EXPECT_EQ(steps[2].what, "close");
    for (const Step& s : steps) EXPECT_EQ(s.thread, bThread);
    EXPECT_FALSE(editor.isOpen());
}

}  // namespace
