// The editor's gate bounds what a call carries out for others: thread A's
// idle is inside the editor when B opens the editor in a new window; as
// A's idle unwinds it closes the editor and opens it there, and during that
// open B asks again. A returns to its host after that one close and one
// open, B's later request stays noted (the editor takes no input
// meanwhile), and the next call, on another thread, carries it out first.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/vst/AEffEditor.h"
#include "platform/vst/EditorCallGate.h"

namespace {

struct Step {
    std::string what;
    std::thread::id thread;
};

// An editor that records its steps; its first idle waits until the test
// lets it go on, and an open may run what the test gives it (another
// thread's call while the open runs).
class RecordingEditor : public AEffEditor {
public:
    bool open(void* parent) override {
        record(std::string("open ") + nameOf(parent));
        AEffEditor::open(parent);
        if (duringOpen) {
            auto once = std::move(duringOpen);
            duringOpen = nullptr;
            once();
        }
        return true;
    }
    void close() override {
        record("close");
        AEffEditor::close();
    }
    void idle() override {
        record("idle");
        std::unique_lock<std::mutex> held(lock);
        if (inside) return;   // only the first idle waits
        inside = true;
        changed.notify_all();
        changed.wait(held, [this] { return released; });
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
    void forgetSteps() {
        std::lock_guard<std::mutex> held(lock);
        done.clear();
    }

    int windows[4] = {};   // the host's windows: the first, then three more
    std::function<void()> duringOpen;

private:
    const char* nameOf(void* parent) const {
        static const char* const names[] = {"w0", "w1", "w2", "w3"};
        for (int i = 0; i < 4; ++i)
            if (parent == &windows[i]) return names[i];
        return "?";
    }
    void record(const std::string& what) {
        std::lock_guard<std::mutex> held(lock);
        done.push_back({what, std::this_thread::get_id()});
    }

    std::mutex lock;
    std::condition_variable changed;
    bool inside = false;
    bool released = false;
    std::vector<Step> done;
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
    RecordingEditor editor;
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
    std::thread a([&] { gate.idle(editor); });
    const std::thread::id aThread = a.get_id();
    editor.waitUntilInside();
    std::thread b([&] { gate.open(editor, &editor.windows[1]); });
    b.join();
    editor.release();
    a.join();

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
    struct ClosingEditor : RecordingEditor {
        void close() override {
            RecordingEditor::close();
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
    std::thread a([&] { gate.idle(editor); });
    editor.waitUntilInside();
    std::thread b([&] { gate.open(editor, &editor.windows[1]); });
    b.join();
    editor.release();
    a.join();
    const std::vector<Step> steps = editor.steps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].what, "close");
    EXPECT_EQ(steps[2].what, "open w2");
    EXPECT_FALSE(gate.closeNoted());
}

}  // namespace
