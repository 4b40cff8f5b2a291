// A host that calls the instrument again from inside the display update a
// dialog's answer makes: the idle after the answer of Open Patch loads the
// patch, the engine asks the host to update its display, and the host idles
// the plug-in, closes the panel, opens it again, or closes the instance.
// The panel is off-screen (no window) and every call goes through the
// plug-in's dispatcher, as a host makes it. Each case runs in a child
// process: a crash or a sanitizer's report fails it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "ScriptedProcessRunner.h"
#include "TempDir.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/editor/TestSkin.h"
#include "tarvon2/editor/settings/GuiConfigFile.h"
#include "tarvon2/engine/TarvonEdit.h"

namespace {

enum class Reentry { Idle, CloseEditor, OpenAgain, CloseInstance };

struct Case {
    const char* name;
    Reentry call;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// What the host does at the display update; one at a time, as the cases run
// in children of their own.
std::function<void()> atDisplayUpdate;

VstIntPtr host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    if (opcode == audioMasterVersion) return 2400;
    if (opcode == audioMasterUpdateDisplay && atDisplayUpdate) {
        const std::function<void()> call = std::move(atDisplayUpdate);
        atDisplayUpdate = nullptr;
        call();
    }
    return 0;
}

VstIntPtr dispatch(AEffect* effect, VstInt32 opcode) {
    return effect->dispatcher(effect, opcode, 0, 0, nullptr, 0.0f);
}

int fails(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

int runCase(const Case& c) {
    testsupport::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    setenv("TARVON_DATA_DIR", folder.c_str(), 1);
    editortest::TestSkin skin;
    skin.folder = folder;
    skin.write();
    WriteGuiConfig(folder.c_str(), GuiSettings());
    testsupport::ScriptedProcessRunner runner;
    installTarvonEditor();
    auto* engine = new TarvonEdit(&host);
    auto* editor = dynamic_cast<TarvonGui*>(engine->getEditor());
    AEffect* effect = engine->getAeffect();
    const std::string patch = folder + "answer.tarv";
    if (!editor || !engine->savePatch(patch.c_str())) return fails("no editor, or no patch to open");

    if (dispatch(effect, effEditOpen) != 1) return fails("the panel did not open");
    runner.answer(0, patch + "\n");
    editor->openPatchCommand();
    if (!editor->isDialogOpen()) return fails("the file panel did not show");

    bool called = false;
    atDisplayUpdate = [&] {
        called = true;
        switch (c.call) {
            case Reentry::Idle: dispatch(effect, effEditIdle); break;
            case Reentry::CloseEditor: dispatch(effect, effEditClose); break;
            case Reentry::OpenAgain: dispatch(effect, effEditOpen); break;
            case Reentry::CloseInstance: dispatch(effect, effClose); break;
        }
    };
    const std::string kept = folder + "Tarvon Patch.tarv";   // the instance keeps its patch there when it goes
    if (std::filesystem::exists(kept)) return fails("the kept patch is there before the close");
    dispatch(effect, effEditIdle);   // the answer's command loads the patch
    if (!called) return fails("the loaded patch asked for no display update");

    if (c.call == Reentry::CloseInstance) {
        if (!std::filesystem::exists(kept)) return fails("the instance was not closed");
        return 0;
    }
    char loaded[1024] = {};
    engine->getCurrentPatchFilename(loaded);
    if (patch != loaded) return fails("the answer's patch was not loaded");
    const bool open = c.call != Reentry::CloseEditor;
    if (editor->isOpened() != open || (editor->getFrame() != nullptr) != open)
        return fails(open ? "the panel is not open" : "the panel was not closed");
    if (!open && dispatch(effect, effEditOpen) != 1) return fails("the panel did not open again");
    dispatch(effect, effEditIdle);
    if (!editor->isOpened() || editor->getIdleCount() < 1) return fails("the panel does not idle");
    dispatch(effect, effClose);
    return 0;
}

class DialogAnswerReentryTest : public testing::TestWithParam<Case> {};

TEST_P(DialogAnswerReentryTest, NothingIsFreedUnderTheIdle) {
    const Case c = GetParam();
    EXPECT_EXIT(_exit(runCase(c)), testing::ExitedWithCode(0), "");
}

const Case kCases[] = {
    {"Idle", Reentry::Idle},
    {"CloseEditor", Reentry::CloseEditor},
    {"OpenAgain", Reentry::OpenAgain},
    {"CloseInstance", Reentry::CloseInstance},
};

INSTANTIATE_TEST_SUITE_P(DisplayUpdate, DialogAnswerReentryTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
