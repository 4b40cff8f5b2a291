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
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "MidiEvent.h"
#include "PanelRig.h"
#include "Watchdog.h"
#include "mycommon/menus/CMyOptionMenu.h"
#include "tarvon2/editor/menus/MenuCommands.h"
#include "tarvon2/pattern/TarvonPattern.h"

namespace {

using paneltest::PanelRig;
using namespace element;

constexpr int kResonance = 2;

// Renders blocks on a thread of its own until stopped, with MIDI before
// every block as a host's audio thread delivers it (notes, the cutoff's
// controller, bend, program changes); counts the blocks and notes any
// sample that is not a finite number.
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
        testsupport::HostEvents events;
        for (int block = 0; running.load(); ++block) {
            events.clear();
            events.midi(0x90, 36 + block % 24, 100);
            events.midi(0xB0, 74, block % 128, 16);
            events.midi(0xE0, 0, block % 128, 32);
            events.midi(0x80, 36 + (block + 23) % 24, 0, 64);
            // Programs 7 and 8: the two patches of the patch folder when its
            // top menu is the bank (after the menu's commands).
            if (block % 32 == 31) events.midi(0xC0, 7 + block / 32 % 2, 0, 128);
            plugin.processEvents(events.list());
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
    {"knobs turned and learned while controllers move them",
     [](PanelRig& rig, int round) {
         using namespace menucommand;
         VSTGUI::CControl* knob = rig.element(round % 2 ? CUTOFFKNOB : RESONANCEKNOB);
         rig.editor->beginEdit(knob->getTag());
         knob->setValue(static_cast<float>(round % 10) / 10.0f);
         rig.editor->valueChanged(knob);
         rig.editor->endEdit(knob->getTag());
         if (round % 8 == 0) rig.editor->optionDispatch(rig.editor->getOptionEntry(MidiLearn));
         rig.idleAfter(40);
     },
     [](PanelRig& rig) { return true; }},
    {"controller maps, pattern files and songs through their dialogs",
     [](PanelRig& rig, int round) {
         using namespace menucommand;
         const std::string map = rig.dir.file("knobs.map"), pat = rig.dir.file("riff.pat");
         if (round == 0) {
             rig.engine->WriteMidiCC(map.c_str());
             rig.engine->getCurrentPatternPtr()->Save(pat.c_str());
         }
         switch (round % 3) {
             case 0:
                 rig.dialogs.answer(0, map + "\n");
                 rig.editor->optionDispatch(rig.editor->getOptionEntry(LoadMidiCCMap));
                 break;
             case 1:
                 rig.dialogs.answer(0, pat + "\n");
                 rig.editor->patternDispatch(rig.editor->getPatternEntry(ImportPattern));
                 break;
             default:
                 rig.dialogs.answer(0, pat + "\n");
                 rig.editor->patternDispatch(rig.editor->getPatternEntry(ExportPattern));
                 break;
         }
         rig.idleAfter(40);   // the answer: the command finishes here
         rig.idleAfter(40);
     },
     [](PanelRig& rig) { return rig.dialogs.calls.size() == 48u && rig.dialogs.running() == 0; }},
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
    const std::string folder = rig.folder + "Tarvon Patches/";
    std::filesystem::create_directories(folder);
    const std::string a = folder + "a.tarv", b = folder + "b.tarv";
    // Resonance tells the two apart: no controller the render thread sends moves it.
    rig.engine->setParameter(kResonance, 0.2f);
    ASSERT_TRUE(rig.engine->savePatch(a.c_str()));
    rig.engine->setParameter(kResonance, 0.8f);
    ASSERT_TRUE(rig.engine->savePatch(b.c_str()));
    // The patch folder's top menu becomes the bank: the render thread's
    // program changes load its patches at the editor's idle.
    rig.editor->refreshPatchMenu(rig.editor->getPatchMenu());
    rig.menus.script.push_back({7});
    ASSERT_TRUE(rig.editor->getPatchMenu()->popup());
    ASSERT_EQ(rig.editor->getPatchMenu(), rig.editor->getBankMenu());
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
    ASSERT_TRUE(rig.editor->loadPatch(a.c_str()));
    EXPECT_NEAR(0.2f, rig.engine->getParameter(kResonance), 1e-6);
}

}  // namespace
