#pragma once
// An editor for the tests of the call gate: it records what it does and on
// which thread, and its idle can be held inside the call until the test
// releases it, so that another thread's calls come while one is running.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/vst/AEffEditor.h"
#include "platform/vst/EditorCallGate.h"

namespace vsttest {

// What the editor did, and on which thread.
struct Step {
    std::string what;
    std::thread::id thread;
};

class RecordingEditor : public AEffEditor {
public:
    // Which idles wait for the release: only the first one (later ones,
    // carried out for others, go through), or every one until released.
    enum class Held { FirstIdle, EveryIdle };

    explicit RecordingEditor(Held held = Held::FirstIdle) : heldIdles(held) {}

    bool open(void* parent) override;
    void close() override;
    void idle() override;
    bool onKeyDown(VstKeyCode&) override;

    // Until a held idle is inside the editor.
    void waitUntilInside();
    // Lets the held idle go on, and any later idle through.
    void release();
    std::vector<Step> steps();
    void forgetSteps();

protected:
    // What an open in `parent` is recorded as.
    virtual std::string openStep(void* /*parent*/) const { return "open"; }

private:
    void record(const std::string& what);

    const Held heldIdles;
    std::mutex lock;
    std::condition_variable changed;
    bool inside = false;
    bool released = false;
    std::vector<Step> done;
};

// Thread A idles `editor` through `gate`; once A is held inside the idle,
// `fromB` runs on a second thread, B, and returns; then A's idle is let go
// and A returns. Gives A's thread, which the steps carried out on A name.
std::thread::id callFromBWhileAIdles(EditorCallGate& gate, RecordingEditor& editor,
                                     const std::function<void()>& fromB);

}  // namespace vsttest
