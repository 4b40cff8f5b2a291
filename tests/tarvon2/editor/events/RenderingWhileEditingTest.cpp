// A thread renders blocks, as a host's audio thread does, while the editor
// edits on its own thread what the render reads: the live pattern (step
// keys, whole-pattern edits, clear), the cords (drawn, moved, pulled out),
// the states (run/stop, filter model, auxiliary input, sync) and whole
// patches (loaded from files). What matters here is what ThreadSanitizer
// sees (scripts/tsan.sh runs these tests under it); the tests themselves
// check that the sound stays finite, that the render went on throughout
// and that the editor's edits landed.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "PanelRig.h"
#include "Watchdog.h"
#include "tarvon2/editor/MenuCommands.h"
#include "tarvon2/pattern/TarvonPattern.h"

namespace {

using paneltest::PanelRig;
using namespace element;

// Renders blocks on a thread of its own until stopped; counts them and
// notes any sample that is not a finite number.
class RenderThread {
public:
    explicit RenderThread(AudioEffectX& plugin) : plugin(plugin), thread([this] { run(); }) {
        // The edits begin once the render is under way.
        while (blocks.load() == 0) std::this_thread::yield();
    }
    ~RenderThread() { stop(); }
    void stop() {
        running.store(false);
        if (thread.joinable()) thread.join();
    }
    long rendered() const { return blocks.load(); }
    bool allFinite() const { return finite.load(); }

private:
    void run() {
        std::vector<float> l(256), r(256);
        float* outs[2] = {l.data(), r.data()};
        float* ins[2] = {nullptr, nullptr};
        while (running.load()) {
            plugin.processReplacing(ins, outs, 256);
            for (size_t i = 0; i < l.size(); ++i)
                if (!std::isfinite(l[i]) || !std::isfinite(r[i])) finite.store(false);
            blocks.fetch_add(1);
        }
    }

    AudioEffectX& plugin;
    std::atomic<bool> running{true};
    std::atomic<long> blocks{0};
    std::atomic<bool> finite{true};
    std::thread thread;
};

// A note entered at the edit step through the pitch keyboard's white keys.
void enterNote(PanelRig& rig, int whiteKey) {
    const VSTGUI::CRect r = rig.element(PITCHKEYBOARD)->getViewSize();
    rig.click(VSTGUI::CPoint(r.left + 19 * (whiteKey % 14) + 9, r.bottom - 4));
}

struct Case {
    const char* what;
    std::function<void(PanelRig&, int)> edit;     // one round of edits, numbered
    std::function<bool(PanelRig&)> landed;        // the edits reached the engine
};

const Case kCases[] = {
    {"step keys program the running pattern",
     [](PanelRig& rig, int round) {
         enterNote(rig, round);
         rig.click(round % 2 ? B_ACCENT : B_SLIDE);
         rig.click(B_UP);
         rig.click(B_NEXT);
         if (round % 16 == 15) rig.click(B_PATTERNCLEAR);
     },
     [](PanelRig& rig) { return rig.engine->getCurrentPatternPtr()->getLength() > 0; }},
    {"whole-pattern edits",
     [](PanelRig& rig, int round) {
         using namespace menucommand;
         const int commands[] = {TransposeUp, ShiftLeft, RandomizeAll, CopyPattern, ExpandPattern,
                                 ShrinkPattern, PastePattern, AlterPattern, TransposeOctaveDown, AllAccentsOff};
         rig.editor->patternDispatch(rig.editor->getPatternEntry(commands[round % 10]));
         rig.click(B_NEXT);
     },
     [](PanelRig& rig) { return rig.engine->getCurrentPatternPtr()->getLength() > 0; }},
    {"cords drawn, moved and pulled out",
     [](PanelRig& rig, int round) {
         const int out = rig.nthSocket(false, round % 5);
         const int in = rig.nthSocket(true, round % 7);
         const int in2 = rig.nthSocket(true, 7 + round % 5);
         rig.drag(rig.socketCentre(out), rig.socketCentre(in));
         rig.drag(rig.socketCentre(in), rig.socketCentre(in2));
         if (round % 3 == 2) rig.click(rig.socketCentre(out), VSTGUI::kLButton | VSTGUI::kShift);
         rig.idleAfter(40);
     },
     [](PanelRig& rig) { return !rig.routing().empty(); }},
    {"states switched",
     [](PanelRig& rig, int round) {
         using namespace menucommand;
         rig.click(B_RUNSTOP);
         rig.editor->optionDispatch(rig.editor->getOptionEntry(FilterModel));
         rig.editor->optionDispatch(rig.editor->getOptionEntry(round % 2 ? AuxInput : BpmSync));
         rig.click(B_TIMEMODE);
         rig.click(B_AUTOADV);
         rig.idleAfter(40);
     },
     [](PanelRig& rig) { return true; }},
};

TEST(RenderingWhileEditing, TheRenderGoesOnAndTheEditsLand) {
    for (const Case& c : kCases) {
        PanelRig rig;
        ASSERT_TRUE(rig.opened) << c.what;
        rig.click(B_RUNSTOP);   // the sequencer plays the pattern being edited
        testsupport::Watchdog dog(c.what);
        RenderThread render(*rig.engine);
        for (int round = 0; round < 48; ++round) c.edit(rig, round);
        const long during = render.rendered();
        render.stop();
        EXPECT_GT(during, 0) << c.what;
        EXPECT_TRUE(render.allFinite()) << c.what;
        EXPECT_TRUE(c.landed(rig)) << c.what;
    }
}

TEST(RenderingWhileEditing, PatchesLoadedFromTheEditorWhileTheRenderRuns) {
    PanelRig rig;
    ASSERT_TRUE(rig.opened);
    const std::string a = rig.dir.file("a.tarv"), b = rig.dir.file("b.tarv");
    rig.engine->setParameter(1, 0.2f);
    ASSERT_TRUE(rig.engine->savePatch(a.c_str()));
    rig.engine->setParameter(1, 0.8f);
    ASSERT_TRUE(rig.engine->savePatch(b.c_str()));
    rig.click(B_RUNSTOP);
    testsupport::Watchdog dog("patch loads while rendering");
    RenderThread render(*rig.engine);
    for (int round = 0; round < 24; ++round) {
        ASSERT_TRUE(rig.editor->loadPatch(round % 2 ? a.c_str() : b.c_str()));
        enterNote(rig, round);   // edits the pattern of the patch just loaded
        rig.idleAfter(40);
    }
    render.stop();
    EXPECT_TRUE(render.allFinite());
    EXPECT_NEAR(0.2f, rig.engine->getParameter(1), 1e-6);
}

}  // namespace
