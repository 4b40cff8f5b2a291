// The editor never waits for a desktop dialog: every command that asks the
// user (a file panel or a question) shows its dialog and returns, the
// editor goes on taking idle calls and control events while the user has
// not answered, a second command meanwhile shows nothing new, and the
// command finishes at the idle after the answer. Closing the editor (or
// destroying the plug-in) closes the dialog and drops the command.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "MenuRig.h"
#include "RebirthSong.h"
#include "platform/gui/CControl.h"
#include "tarvon2/editor/elements/ElementIds.h"
#include "tarvon2/pattern/TarvonPattern.h"

namespace {

using menutest::MenuRig;
namespace fs = std::filesystem;
namespace rs = rebirthsong;

struct DialogRig : MenuRig {
    DialogRig() {
        GuiSettings settings;
        settings.clearConfirm = 1;   // the clear key asks first
        writeSettings(settings);
    }
    TarvonPattern& current() { return *engine->getCurrentPatternPtr(); }
    bool pickPattern(int entry) { return choose(editor->getPatternMenu(), {entry}); }
    bool pickOption(int entry) { return choose(editor->getOptionMenu(), {entry}); }
    bool pickPatch(int entry) { return choose(editor->getPatchMenu(), {entry}); }
    // A control's report, as the frame makes it when the user moves it.
    void report(int tag, float value) {
        VSTGUI::CControl* control = editor->getElement(tag);
        ASSERT_NE(nullptr, control) << tag;
        control->setValue(value);
        editor->valueChanged(control);
    }
};

// One command that asks: what it is given as the answer, how it is started,
// and whether it has done its work.
struct Case {
    const char* what;
    std::function<std::string(DialogRig&)> prepare;   // returns the dialog's output
    std::function<void(DialogRig&)> start;
    std::function<bool(DialogRig&)> done;
};

const Case kCases[] = {
    {"Open Patch",
     [](DialogRig& r) { return r.writePatch("open.tarv", 0.3f) + "\n"; },
     [](DialogRig& r) { ASSERT_TRUE(r.pickPatch(0)); },
     [](DialogRig& r) { return r.currentFile() == r.patchFolder() + "open.tarv"; }},
    {"Save Patch As",
     [](DialogRig& r) { return r.patchFolder() + "saved.tarv\n"; },
     [](DialogRig& r) { ASSERT_TRUE(r.pickPatch(3)); },
     [](DialogRig& r) { return fs::exists(r.patchFolder() + "saved.tarv"); }},
    {"Import pattern",
     [](DialogRig& r) {
         TarvonPattern p;
         p.setLength(7);
         p.Save(r.dir.file("seven.pat").c_str());
         return r.dir.file("seven.pat") + "\n";
     },
     [](DialogRig& r) { ASSERT_TRUE(r.pickPattern(24)); },
     [](DialogRig& r) { return r.current().getLength() == 7; }},
    {"Export pattern",
     [](DialogRig& r) { return r.dir.file("out.pat") + "\n"; },
     [](DialogRig& r) { ASSERT_TRUE(r.pickPattern(25)); },
     [](DialogRig& r) { return fs::exists(r.dir.file("out.pat")); }},
    {"Import Rebirth song",
     [](DialogRig& r) {
         rs::Bytes unit = rs::emptyRecord();
         unit[1] = 9;   // the selected pattern
         rs::writeFile(r.dir.file("song.rbs"), rs::group({rs::chunk("303 ", unit)}));
         return r.dir.file("song.rbs") + "\n";
     },
     [](DialogRig& r) { ASSERT_TRUE(r.pickPattern(26)); },
     [](DialogRig& r) { return r.engine->getCurrentPattern() == 9; }},
    {"Load MidiCC map",
     [](DialogRig& r) {
         r.engine->ReplaceCC(74, 1);
         r.engine->WriteMidiCC(r.dir.file("knobs.map").c_str());
         r.engine->ReplaceCC(20, 1);
         return r.dir.file("knobs.map") + "\n";
     },
     [](DialogRig& r) { ASSERT_TRUE(r.pickOption(8)); },
     [](DialogRig& r) { return r.engine->LookupCC(1) == 74; }},
    {"Save MidiCC map",
     [](DialogRig& r) { return r.dir.file("saved.map") + "\n"; },
     [](DialogRig& r) { ASSERT_TRUE(r.pickOption(9)); },
     [](DialogRig& r) { return fs::exists(r.dir.file("saved.map")); }},
    {"Select skin",
     [](DialogRig& r) {
         r.skin.fileName = "Other.skn";
         r.skin.write();
         return r.folder + "Other.skn\n";
     },
     [](DialogRig& r) { ASSERT_TRUE(r.pickOption(12)); },
     [](DialogRig& r) { return r.editor->getSettings().skinPath == r.folder + "Other.skn"; }},
    {"Clear pattern, asked first",
     [](DialogRig& r) {
         r.current().StoreNote(0, step_t(3, step_t::kGate | step_t::kAccent));
         return std::string();
     },
     [](DialogRig& r) {
         r.report(element::B_PATTERNCLEAR, 1.0f);
         r.report(element::B_PATTERNCLEAR, 0.0f);
     },
     [](DialogRig& r) { return !r.current().FetchNote(0)->hasFlag(step_t::kAccent); }},
};

// Opens the panel and starts the case's command; its dialog is answered
// only when the test releases the answers.
void startUnanswered(DialogRig& rig, const Case& c) {
    const std::string answer = c.prepare(rig);
    ASSERT_TRUE(rig.openPanel()) << c.what;
    rig.runner.holdAnswers();
    rig.runner.answer(0, answer);
    c.start(rig);
    ASSERT_EQ(1u, rig.runner.calls.size()) << c.what;
    ASSERT_EQ(1, rig.runner.running()) << c.what;
}

TEST(DialogsWithoutWaiting, TheEditorGoesOnWorkingAndTheCommandFinishesAtTheIdleAfterTheAnswer) {
    for (const Case& c : kCases) {
        DialogRig rig;
        ASSERT_NO_FATAL_FAILURE(startUnanswered(rig, c));
        EXPECT_TRUE(rig.editor->isDialogOpen()) << c.what;

        // The user has not answered: the editor answers the host and the
        // controls, and the command waits.
        const int idles = rig.editor->getIdleCount();
        for (int i = 0; i < 3; ++i) rig.editor->idle();
        EXPECT_GT(rig.editor->getIdleCount(), idles) << c.what;
        rig.report(element::CUTOFFKNOB, 0.62f);
        EXPECT_NEAR(0.62f, rig.cutoff(), 1e-6) << c.what;
        EXPECT_FALSE(c.done(rig)) << c.what;

        // Another command that asks shows nothing new meanwhile.
        rig.editor->openPatchCommand();
        rig.editor->savePatchAsCommand();
        ASSERT_TRUE(rig.pickPattern(24));
        EXPECT_EQ(1u, rig.runner.calls.size()) << c.what;

        // Answered: done at the next idle, and the dialog is free again.
        rig.runner.releaseAnswers();
        EXPECT_FALSE(c.done(rig)) << c.what;
        rig.editor->idle();
        EXPECT_TRUE(c.done(rig)) << c.what;
        EXPECT_FALSE(rig.editor->isDialogOpen()) << c.what;
        EXPECT_EQ(0, rig.runner.running()) << c.what;
        EXPECT_EQ(0, rig.runner.killed()) << c.what;
    }
}

TEST(DialogsWithoutWaiting, ClosingTheEditorEndsTheDialogAndDropsItsCommand) {
    for (const Case& c : kCases) {
        DialogRig rig;
        ASSERT_NO_FATAL_FAILURE(startUnanswered(rig, c));

        rig.editor->close();
        EXPECT_EQ(0, rig.runner.running()) << c.what;
        EXPECT_EQ(1, rig.runner.killed()) << c.what;
        EXPECT_FALSE(rig.editor->isDialogOpen()) << c.what;

        // The answer it would have had finishes nothing, in this window or the next.
        rig.runner.releaseAnswers();
        rig.editor->idle();
        ASSERT_TRUE(rig.openPanel()) << c.what;
        rig.editor->idle();
        EXPECT_FALSE(c.done(rig)) << c.what;
        EXPECT_EQ(1u, rig.runner.calls.size()) << c.what;
    }
}

TEST(DialogsWithoutWaiting, DestroyingThePluginEndsAnOpenDialog) {
    DialogRig rig;
    ASSERT_TRUE(rig.openPanel());
    rig.runner.holdAnswers();
    rig.editor->savePatchAsCommand();
    ASSERT_EQ(1, rig.runner.running());
    delete rig.engine;   // the engine deletes its editor
    rig.engine = nullptr;
    rig.editor = nullptr;
    EXPECT_EQ(0, rig.runner.running());
    EXPECT_EQ(1, rig.runner.killed());
}

TEST(DialogsWithoutWaiting, AFailedSaveIsToldAtTheIdleThatSavedAndAnsweredAtALaterOne) {
    DialogRig rig;
    ASSERT_TRUE(rig.openPanel());
    rig.runner.answer(0, rig.folder + "no such folder/x.tarv\n");
    rig.runner.answer(0);   // the alert
    rig.editor->savePatchAsCommand();
    rig.editor->idle();   // the panel's answer: the save fails and the alert is shown
    ASSERT_EQ(2u, rig.runner.calls.size());
    EXPECT_EQ("Quintessonic Tarvon", MenuRig::argument(rig.runner.calls[1], "--title="));
    EXPECT_TRUE(rig.editor->isDialogOpen());
    rig.editor->idle();
    EXPECT_FALSE(rig.editor->isDialogOpen());
    EXPECT_EQ(0, rig.runner.killed());
}

}  // namespace
