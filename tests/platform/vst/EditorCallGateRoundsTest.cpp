// The editor's gate bounds what a call carries out for others: thread A's
// idle is inside the editor when B opens the editor in a new window; as
// A's idle unwinds it closes the editor and opens it there, and during that
// open B asks again. A returns to its host after that one close and one
// open, B's later request stays noted (the editor takes no input
// meanwhile), and the next call, on another thread, carries it out first.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "RecordingEditor.h"
#include "platform/vst/EditorCallGate.h"

namespace {

using vsttest::callFromBWhileAIdles;
using vsttest::RecordingEditor;
using vsttest::Step;

// A recording editor whose first idle is held, that names the host's window
// it opens in, and whose open may run what the test gives it (another
// thread's call while the open runs).
class WindowNamingEditor : public RecordingEditor {
public:
    bool open(void* parent) override {
        RecordingEditor::open(parent);
        if (duringOpen) {
            auto once = std::move(duringOpen);
            duringOpen = nullptr;
            once();
        }
        return true;
    }

    int windows[4] = {};   // the host's windows: the first, then three more
    std::function<void()> duringOpen;

protected:
    std::string openStep(void* parent) const override {
        static const char* const names[] = {"w0", "w1", "w2", "w3"};
        for (int i = 0; i < 4; ++i)
            if (parent == &windows[i]) return std::string("open ") + names[i];
        return "open ?";
    }
};

// What B asks while the open A carries out for it runs.
enum class Later { Close, OpenInW2 };
// The host's next call after A has returned, on a third thread.
enum class Next { Idle, OpenInW3, Close, Key };

struct RoundCase {
    const char* name;
    Later later;
    Next next;
    std::vector<std::string> nextSteps;   // the editor's, all on the next call's thread
    bool openAtEnd;
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class EditorCallGateRounds : public testing::TestWithParam<RoundCase> {};

TEST_P(EditorCallGateRounds, ACallCarriesOutOneCloseAndOneOpenForOthers) {
    const RoundCase& c = GetParam();
    EditorCallGate gate;
    WindowNamingEditor editor;
    ASSERT_TRUE(gate.open(editor, &editor.windows[0]));
    editor.forgetSteps();

    // B's second request comes while A opens the editor for B's first.
    editor.duringOpen = [&] {
        std::thread b2([&] {
            if (c.later == Later::Close)
                gate.close(editor);
            else
                gate.open(editor, &editor.windows[2]);
        });
        b2.join();
    };
    const std::thread::id aThread =
        callFromBWhileAIdles(gate, editor, [&] { gate.open(editor, &editor.windows[1]); });

    // A returned after one close and one open, those of B's first request.
    std::vector<Step> steps = editor.steps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].what, "idle");
    EXPECT_EQ(steps[1].what, "close");
    EXPECT_EQ(steps[2].what, "open w1");
    for (const Step& s : steps) EXPECT_EQ(s.thread, aThread);
    // B's later request waits, and the editor is to close meanwhile.
    EXPECT_TRUE(gate.closeNoted());
    editor.forgetSteps();

    std::thread next([&] {
        VstKeyCode key{'a', 0, 0};
        switch (c.next) {
            case Next::Idle: gate.idle(editor); break;
            case Next::OpenInW3: gate.open(editor, &editor.windows[3]); break;
            case Next::Close: gate.close(editor); break;
            case Next::Key: gate.key(editor, key, true); break;
        }
    });
    const std::thread::id nextThread = next.get_id();
    next.join();
    steps = editor.steps();
    ASSERT_EQ(steps.size(), c.nextSteps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].what, c.nextSteps[i]);
        EXPECT_EQ(steps[i].thread, nextThread);
    }
    EXPECT_FALSE(gate.closeNoted());
    EXPECT_EQ(editor.isOpen(), c.openAtEnd);
}

INSTANTIATE_TEST_SUITE_P(
    AfterTheRound, EditorCallGateRounds,
    testing::Values(RoundCase{"CloseThenIdle", Later::Close, Next::Idle, {"close", "idle"}, false},
                    RoundCase{"CloseThenOpen", Later::Close, Next::OpenInW3, {"close", "open w3"}, true},
                    RoundCase{"CloseThenClose", Later::Close, Next::Close, {"close"}, false},
                    RoundCase{"CloseThenKey", Later::Close, Next::Key, {"close", "key"}, false},
                    RoundCase{"ReopenThenIdle", Later::OpenInW2, Next::Idle, {"close", "open w2", "idle"}, true},
                    RoundCase{"ReopenThenOpen", Later::OpenInW2, Next::OpenInW3, {"close", "open w3"}, true},
                    RoundCase{"ReopenThenClose", Later::OpenInW2, Next::Close, {"close"}, false},
                    RoundCase{"ReopenThenKey", Later::OpenInW2, Next::Key, {"close", "open w2", "key"}, true}),
    [](const testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

// A request made during the round's close is the latest: the round opens
// where it names (or not at all, for a close), and nothing is left noted.
TEST(EditorCallGateRounds, ARequestDuringTheRoundsCloseIsTakenIntoTheRound) {
    EditorCallGate gate;
    struct ClosingEditor : WindowNamingEditor {
        void close() override {
            WindowNamingEditor::close();
            if (duringClose) {
                auto once = std::move(duringClose);
                duringClose = nullptr;
                once();
            }
        }
        std::function<void()> duringClose;
    } editor;
    ASSERT_TRUE(gate.open(editor, &editor.windows[0]));
    editor.forgetSteps();
    editor.duringClose = [&] {
        std::thread b2([&] { gate.open(editor, &editor.windows[2]); });
        b2.join();
    };
    callFromBWhileAIdles(gate, editor, [&] { gate.open(editor, &editor.windows[1]); });
    const std::vector<Step> steps = editor.steps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].what, "close");
    EXPECT_EQ(steps[2].what, "open w2");
    EXPECT_FALSE(gate.closeNoted());
}

}  // namespace
