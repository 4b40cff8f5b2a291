// The editor's gate with a second host thread: while thread A is inside an
// idle of the editor, thread B closes the editor, opens it in a new window,
// closes the instance, idles it or passes a key. Nothing of it runs on B:
// a close or an open is noted and carried out on A as its idle unwinds, an
// idle or a key from B does nothing, and A sees the close noted from the
// moment B's call has returned. With no call running, B's calls go through.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "RecordingEditor.h"
#include "platform/vst/EditorCallGate.h"

namespace {

using vsttest::callFromBWhileAIdles;
using vsttest::RecordingEditor;
using vsttest::Step;

// A recording editor whose every idle waits, inside the call, until the test
// lets it go on, and notes whether the gate had a close noted as it returns.
class WaitingEditor : public RecordingEditor {
public:
    explicit WaitingEditor(EditorCallGate& calls) : RecordingEditor(Held::EveryIdle), gate(calls) {}

    void idle() override {
        RecordingEditor::idle();
        closeNotedBeforeReturn = gate.closeNoted();
    }

    int window = 0;
    void* const newWindow = &window;
    bool closeNotedBeforeReturn = false;

protected:
    std::string openStep(void* parent) const override {
        return parent == newWindow ? "open in the new window" : "open";
    }

private:
    EditorCallGate& gate;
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

    int answer = -1;
    const std::thread::id aThread =
        callFromBWhileAIdles(gate, editor, [&] { answer = callFromB(gate, editor, c.call); });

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
