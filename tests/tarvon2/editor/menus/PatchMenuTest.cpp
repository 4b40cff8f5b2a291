// The patch menu: its commands, the patch folder as a tree of banks,
// choosing patches from it, and program change and bank select.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "MenuRig.h"
#include "Watchdog.h"
#include "mycommon/controls/CTextDisplay.h"
#include "tarvon2/patch/TarvonChunk.h"

namespace {

using menutest::MenuRig;
namespace fs = std::filesystem;

// From another thread, as a host's processing thread delivers events.
void sendFromAudioThread(MenuRig& rig, std::initializer_list<std::array<int, 3>> messages) {
    std::thread audio([&] { rig.sendMidi(messages); });
    audio.join();
}

constexpr int kProgramChange = 0xC0;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
constexpr int kController = 0xB0;

// A patch folder of two banks and top-level patches; every patch has its own cutoff.
struct PatchFolderRig : MenuRig {
    PatchFolderRig() {
        writePatch("a.tarv", 0.1f);
        writePatch("b.tarv", 0.2f);
        writePatch("Bass/c.tarv", 0.3f);
        writePatch("Bass/e.tarv", 0.35f);
        writePatch("Leads/Deep/d.tarv", 0.4f);
        writePatch("Leads/f.tarv", 0.45f);
        fs::copy_file(patchFolder() + "a.tarv", patchFolder() + "caps.TARV");
        std::ofstream(patchFolder() + "notes.txt") << "not a patch";
        engine->setCurrentPatchFilename("");
        engine->setParameter(menutest::kCutoff, 0.9f);
    }
    CMyOptionMenu* top() { return editor->getPatchMenu(); }
    CMyOptionMenu* bank(int k) { return top()->getSubMenu(k); }
};

TEST(PatchMenu, CommandsThenTheFolderTreeByName) {
    PatchFolderRig rig;
    rig.engine->setAutoRun(0);
    ASSERT_TRUE(rig.openPanel());
    EXPECT_EQ((std::vector<std::string>{"Open Patch", "-", "Save Patch", "Save Patch As", "-", "Auto Run/Stop: Off",
                                        "-", "a", "b", "Bass", "Leads"}),
              MenuRig::titles(rig.top()));
    // A capitalised extension is listed by the folder list yet gets no entry.
    ASSERT_EQ(2, rig.top()->getSubMenuCount());
    EXPECT_EQ((std::vector<std::string>{"c", "e"}), MenuRig::titles(rig.bank(0)));
    EXPECT_EQ((std::vector<std::string>{"Deep", "f"}), MenuRig::titles(rig.bank(1)));
    EXPECT_EQ((std::vector<std::string>{"d"}), MenuRig::titles(rig.bank(1)->getSubMenu(0)));
    EXPECT_EQ(rig.patchFolder() + "Leads", rig.bank(1)->getPath());
    EXPECT_EQ(rig.folder + "Tarvon Patches", rig.top()->getPath());

    // Files added outside the plug-in show at the next refresh.
    rig.writePatch("Bass/g.tarv", 0.5f);
    rig.editor->refreshPatchMenu(rig.top());
    EXPECT_EQ((std::vector<std::string>{"c", "e", "g"}), MenuRig::titles(rig.bank(0)));
}

TEST(PatchMenu, ChoosingAPatchInAFolderLoadsItAndMakesTheFolderTheBank) {
    PatchFolderRig rig;
    ASSERT_TRUE(rig.openPanel());
    ASSERT_TRUE(rig.choose(rig.top(), {9, 1}));   // Bass / e
    EXPECT_EQ(rig.patchFolder() + "Bass/e.tarv", rig.currentFile());
    EXPECT_NEAR(0.35f, rig.cutoff(), 1e-6);
    ASSERT_NE(nullptr, rig.editor->getBankMenu());
    EXPECT_EQ(rig.patchFolder() + "Bass", rig.editor->getBankMenu()->getPath());
    EXPECT_EQ(1, rig.editor->getPatchIndex());
    EXPECT_STREQ("e", rig.editor->getPatchNameDisplay()->getText());
    EXPECT_EQ("Open Patch (now Bass/e)", MenuRig::titles(rig.top())[0]);

    // The menu was rebuilt after the choice: the bank is the new Bass menu.
    EXPECT_EQ(rig.bank(0), rig.editor->getBankMenu());
    EXPECT_TRUE(rig.editor->selectPatch(0, true));
    EXPECT_NEAR(0.3f, rig.cutoff(), 1e-6);
}

TEST(PatchMenu, ChoosingATopLevelPatchMakesTheWholeMenuTheBank) {
    PatchFolderRig rig;
    ASSERT_TRUE(rig.openPanel());
    ASSERT_TRUE(rig.choose(rig.top(), {8}));   // b
    EXPECT_NEAR(0.2f, rig.cutoff(), 1e-6);
    EXPECT_EQ(rig.top(), rig.editor->getBankMenu());
    EXPECT_EQ(8, rig.editor->getPatchIndex());

    // Program numbers count the whole menu: the commands, separators and
    // folders there name no file and load nothing.
    const std::string before = rig.currentFile();
    for (int program : {0, 1, 2, 3, 5, 9}) {
        EXPECT_FALSE(rig.editor->selectPatch(program, true)) << program;
        EXPECT_EQ(before, rig.currentFile()) << program;
    }
    EXPECT_TRUE(rig.editor->selectPatch(7, true));
    EXPECT_NEAR(0.1f, rig.cutoff(), 1e-6);
}

TEST(PatchMenu, APatchNamedLikeACommandIsNeverLoadedByTheCommandsNumber) {
    PatchFolderRig rig;
    rig.writePatch("Save Patch.tarv", 0.66f);
    ASSERT_TRUE(rig.openPanel());
    const int own = MenuRig::entryOf(rig.top(), "Save Patch");
    ASSERT_EQ(2, own);   // the command comes first; the file has its own entry later
    ASSERT_TRUE(rig.choose(rig.top(), {7}));   // a: the top menu is the bank
    EXPECT_FALSE(rig.editor->selectPatch(2, true));
    EXPECT_NEAR(0.1f, rig.cutoff(), 1e-6);
}

TEST(PatchMenu, ProgramChangeFollowsTheBanksEntries) {
    PatchFolderRig rig;
    rig.writePatch("Mono/x1.tarv", 0.61f);
    rig.writePatch("Mono/x2-M.tarv", 0.62f);
    rig.writePatch("Mono/x3.tarv", 0.63f);
    ASSERT_TRUE(rig.openPanel());
    ASSERT_TRUE(rig.choose(rig.top(), {11, 0}));   // Mono / x1
    struct Case {
        int program;
        float cutoff;
    };
    // Titles holding "-M" give their number to the entries after them;
    // numbers past the bank land on its last entry.
    for (const Case& c : {Case{0, 0.61f}, Case{1, 0.62f}, Case{2, 0.62f}, Case{3, 0.62f}, Case{127, 0.62f}}) {
        EXPECT_TRUE(rig.editor->selectPatch(c.program, true)) << c.program;
        EXPECT_NEAR(c.cutoff, rig.cutoff(), 1e-6) << c.program;
    }
    // A menu choice takes the entry it names.
    EXPECT_TRUE(rig.editor->selectPatch(2, false));
    EXPECT_NEAR(0.63f, rig.cutoff(), 1e-6);
    EXPECT_EQ(2, rig.editor->getPatchIndex());
}

TEST(PatchMenu, BankSelectNeedsAChosenBankAndAnExistingFolder) {
    PatchFolderRig rig;
    fs::create_directories(rig.patchFolder() + "Empty");
    ASSERT_TRUE(rig.openPanel());
    // Before any patch was chosen from the menu there is no bank.
    EXPECT_FALSE(rig.editor->selectBank(0));
    EXPECT_FALSE(rig.editor->selectPatch(0, true));
    EXPECT_EQ(nullptr, rig.editor->getBankMenu());

    ASSERT_TRUE(rig.choose(rig.top(), {7}));
    EXPECT_TRUE(rig.editor->selectBank(2));   // Leads
    EXPECT_EQ(2, rig.editor->getBankIndex());
    EXPECT_TRUE(rig.editor->selectPatch(1, true));
    EXPECT_NEAR(0.45f, rig.cutoff(), 1e-6);
    EXPECT_FALSE(rig.editor->selectBank(5));   // three folders only: the bank stays
    EXPECT_EQ(rig.patchFolder() + "Leads", rig.editor->getBankMenu()->getPath());

    // An empty folder as the bank loads nothing.
    EXPECT_TRUE(rig.editor->selectBank(1));   // Empty
    const std::string before = rig.currentFile();
    EXPECT_FALSE(rig.editor->selectPatch(0, true));
    EXPECT_EQ(before, rig.currentFile());
}

TEST(PatchMenu, TheBankIsFoundAgainAfterEveryRebuildAndGoesWithItsFolder) {
    PatchFolderRig rig;
    ASSERT_TRUE(rig.openPanel());
    ASSERT_TRUE(rig.choose(rig.top(), {10, 1}));   // Leads / f
    for (int i = 0; i < 3; ++i) rig.editor->refreshPatchMenu(rig.top());
    ASSERT_EQ(rig.bank(1), rig.editor->getBankMenu());
    EXPECT_TRUE(rig.editor->selectPatch(1, true));
    EXPECT_NEAR(0.45f, rig.cutoff(), 1e-6);

    fs::remove_all(rig.patchFolder() + "Leads");
    rig.editor->refreshPatchMenu(rig.top());
    EXPECT_EQ(nullptr, rig.editor->getBankMenu());
    EXPECT_FALSE(rig.editor->selectPatch(0, true));
}

TEST(PatchMenu, ProgramChangeAndBankSelectFromTheAudioThreadWaitForTheNextIdle) {
    PatchFolderRig rig;
    ASSERT_TRUE(rig.openPanel());
    sendFromAudioThread(rig, {{kController, 0, 1}, {kProgramChange, 1, 0}});
    rig.editor->idle();
    EXPECT_EQ(nullptr, rig.editor->getBankMenu());   // no bank chosen yet: nothing happens
    EXPECT_NEAR(0.9f, rig.cutoff(), 1e-6);

    ASSERT_TRUE(rig.choose(rig.top(), {7}));
    sendFromAudioThread(rig, {{kController, 0, 1}, {kProgramChange | 3, 1, 0}});   // any channel
    EXPECT_NEAR(0.1f, rig.cutoff(), 1e-6);   // not yet
    EXPECT_EQ(rig.top(), rig.editor->getBankMenu());
    rig.editor->idle();
    EXPECT_EQ(1, rig.editor->getBankIndex());
    EXPECT_NEAR(0.45f, rig.cutoff(), 1e-6);   // Leads, entry 1
    EXPECT_EQ(rig.patchFolder() + "Leads/f.tarv", rig.currentFile());

    // Closed, the editor takes nothing.
    rig.editor->close();
    sendFromAudioThread(rig, {{kProgramChange, 0, 0}});
    EXPECT_EQ(rig.patchFolder() + "Leads/f.tarv", rig.currentFile());
}

// A controller that sends program changes without pause (or a host that
// floods them) must not hold the editor's idle: each idle takes what is
// queued and returns.
TEST(PatchMenu, AStreamOfProgramChangesLetsEveryIdleReturn) {
    PatchFolderRig rig;
    ASSERT_TRUE(rig.openPanel());
    ASSERT_TRUE(rig.choose(rig.top(), {9, 0}));   // Bass: c, e
    std::atomic<bool> sending{true};
    std::atomic<int> sent{0};
    std::thread audio([&] {
        for (int i = 0; sending.load(); ++i) {
            rig.sendMidi({{kProgramChange, i % 2, 0}});
            sent.store(i + 1);
        }
    });
    {
        testsupport::Watchdog dog("idle under a stream of program changes");
        while (sent.load() < 200) std::this_thread::yield();
        for (int round = 0; round < 8; ++round) rig.editor->idle();
    }
    sending.store(false);
    audio.join();
    rig.editor->idle();   // what came after the last idle above
    // After the flood the next program change is taken as usual.
    sendFromAudioThread(rig, {{kProgramChange, 1, 0}});
    rig.editor->idle();
    EXPECT_EQ(rig.patchFolder() + "Bass/e.tarv", rig.currentFile());
    sendFromAudioThread(rig, {{kProgramChange, 0, 0}});
    rig.editor->idle();
    EXPECT_EQ(rig.patchFolder() + "Bass/c.tarv", rig.currentFile());
}

// Of several program changes between two idles the last one's patch is
// loaded; a bank select between them still applies in its place.
TEST(PatchMenu, ProgramChangesBetweenIdlesEndOnTheLast) {
    PatchFolderRig rig;
    ASSERT_TRUE(rig.openPanel());
    ASSERT_TRUE(rig.choose(rig.top(), {7}));   // the top folder is the bank
    sendFromAudioThread(rig, {{kController, 0, 0}, {kProgramChange, 0, 0}, {kProgramChange, 1, 0},
                              {kController, 0, 1}, {kProgramChange, 1, 0}});
    rig.editor->idle();
    EXPECT_EQ(1, rig.editor->getBankIndex());
    EXPECT_EQ(rig.patchFolder() + "Leads/f.tarv", rig.currentFile());
    sendFromAudioThread(rig, {{kController, 0, 0}, {kProgramChange, 1, 0}, {kProgramChange, 0, 0}});
    rig.editor->idle();
    EXPECT_EQ(0, rig.editor->getBankIndex());
    EXPECT_EQ(rig.patchFolder() + "Bass/c.tarv", rig.currentFile());
}

// More selections between two idles than the editor's queue holds (a host
// sending a burst): the last program change is never lost, and a bank
// select in the burst still applies in its place. One idle takes it all.
TEST(PatchMenu, AnOverfullBurstOfProgramChangesEndsOnTheLast) {
    PatchFolderRig rig;
    for (int i = 0; i < 8; ++i) rig.writePatch("Many/p" + std::to_string(i) + ".tarv", 0.5f + 0.01f * i);
    ASSERT_TRUE(rig.openPanel());
    ASSERT_TRUE(rig.choose(rig.top(), {7}));   // the top folder is the bank
    ASSERT_EQ(2, MenuRig::entryOf(rig.top(), "Many") - MenuRig::entryOf(rig.top(), "Bass"));
    using Burst = std::vector<std::array<int, 3>>;
    auto programChanges = [](Burst burst, int count) {
        for (int i = 0; i < count; ++i) burst.push_back({kProgramChange, i % 7, 0});
        return burst;
    };
    const std::array<int, 3> bass{kController, 0, 0}, leads{kController, 0, 1}, many{kController, 0, 2};
    struct Case {
        const char* name;
        Burst burst;
        std::string file;
        int bank;
    } cases[] = {
        {"65 program changes", programChanges({many}, 65), "Many/p1.tarv", 2},
        {"500 program changes", programChanges({many}, 500), "Many/p2.tarv", 2},
        {"a bank select and a program change past the queue",
         [&] {
             Burst b = programChanges({many}, 100);
             b.push_back(bass);
             b.push_back({kProgramChange, 1, 0});
             return b;
         }(),
         "Bass/e.tarv", 0},
        {"a bank select after the last program change",
         [&] {
             Burst b = programChanges({bass}, 100);
             b.push_back({kProgramChange, 1, 0});
             b.push_back(leads);
             return b;
         }(),
         "Bass/e.tarv", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::thread audio([&] {
            for (const std::array<int, 3>& m : c.burst) rig.sendMidi(m[0], m[1], m[2]);
        });
        audio.join();
        rig.editor->idle();
        EXPECT_EQ(rig.patchFolder() + c.file, rig.currentFile());
        EXPECT_EQ(c.bank, rig.editor->getBankIndex());
    }
}

TEST(PatchMenu, ChangeMessagesLoadNothing) {
    PatchFolderRig rig;
    ASSERT_TRUE(rig.openPanel());
    rig.top()->setCurrent(8);
    rig.editor->notify(rig.top(), "value changed");
    EXPECT_EQ("", rig.currentFile());
    EXPECT_NEAR(0.9f, rig.cutoff(), 1e-6);
}

TEST(PatchMenu, OpenSaveAndSaveAsCommands) {
    PatchFolderRig rig;
    ASSERT_TRUE(rig.openPanel());
    const std::string elsewhere = rig.dir.file("elsewhere.tarv");
    fs::copy_file(rig.patchFolder() + "b.tarv", elsewhere);

    // Open: the panel starts in the data folder and offers patch files.
    rig.runner.answer(0, elsewhere + "\n");
    ASSERT_TRUE(rig.choose(rig.top(), {0}));
    rig.editor->idle();
    ASSERT_EQ(1u, rig.runner.calls.size());
    EXPECT_EQ("Open Tarvon Patch", MenuRig::argument(rig.runner.calls[0], "--title="));
    EXPECT_EQ(rig.folder, MenuRig::argument(rig.runner.calls[0], "--filename="));
    EXPECT_EQ(elsewhere, rig.currentFile());
    EXPECT_NEAR(0.2f, rig.cutoff(), 1e-6);
    EXPECT_EQ("Open Patch", MenuRig::titles(rig.top())[0]);   // outside the patch folder
    EXPECT_STREQ("elsewhere", rig.editor->getPatchNameDisplay()->getText());

    // Save: under the current name.
    rig.engine->setParameter(menutest::kCutoff, 0.77f);
    ASSERT_TRUE(rig.choose(rig.top(), {2}));
    rig.engine->setParameter(menutest::kCutoff, 0.0f);
    ASSERT_TRUE(rig.engine->loadPatch(elsewhere.c_str()));
    EXPECT_NEAR(0.77f, rig.cutoff(), 1e-6);

    // Save As: into the patch folder, which the menu then lists.
    const std::string saved = rig.patchFolder() + "Bass/new.tarv";
    rig.runner.answer(0, saved + "\n");
    ASSERT_TRUE(rig.choose(rig.top(), {3}));
    rig.editor->idle();
    EXPECT_EQ("Save Tarvon Patch", MenuRig::argument(rig.runner.calls.back(), "--title="));
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(saved, rig.currentFile());
    EXPECT_EQ((std::vector<std::string>{"c", "e", "new"}), MenuRig::titles(rig.bank(0)));
    EXPECT_EQ("Open Patch (now Bass/new)", MenuRig::titles(rig.top())[0]);

    // Cancelled panels change nothing.
    rig.runner.answer(1);
    ASSERT_TRUE(rig.choose(rig.top(), {0}));
    rig.editor->idle();
    rig.runner.answer(1);
    ASSERT_TRUE(rig.choose(rig.top(), {3}));
    rig.editor->idle();
    EXPECT_EQ(saved, rig.currentFile());
}

TEST(PatchMenu, SaveWithoutACurrentFileDoesNothingAndAFailedSaveIsTold) {
    PatchFolderRig rig;
    ASSERT_TRUE(rig.openPanel());
    ASSERT_TRUE(rig.choose(rig.top(), {2}));
    EXPECT_TRUE(rig.runner.calls.empty());

    rig.runner.answer(0, rig.folder + "no such folder/x.tarv\n");
    rig.runner.answer(0);   // the alert
    ASSERT_TRUE(rig.choose(rig.top(), {3}));
    rig.editor->idle();
    ASSERT_EQ(2u, rig.runner.calls.size());
    EXPECT_NE(std::string::npos,
              MenuRig::argument(rig.runner.calls[1], "--text=").find("Could not save patch. Try in a different"));
    EXPECT_EQ("Quintessonic Tarvon", MenuRig::argument(rig.runner.calls[1], "--title="));
    EXPECT_STREQ("Tarvon Patch", rig.editor->getPatchNameDisplay()->getText());
}

// A restored session whose chunk names a patch saved elsewhere (another
// folder, another machine) lends that file's name in the patch folder,
// where another patch of that name may be the user's own: saving asks for
// the name until one is chosen, and a cancelled panel writes nothing.
TEST(PatchMenu, ARestoredSessionNeverSavesOverAnotherPatchUnasked) {
    using Save = std::function<void(PatchFolderRig&)>;
    const struct Way {
        const char* name;
        Save save;
    } ways[] = {
        {"Save Patch", [](PatchFolderRig& rig) { ASSERT_TRUE(rig.choose(rig.top(), {2})); }},
        {"Ctrl+S", [](PatchFolderRig& rig) {
             VstKeyCode key{'s', 0, 8};
             EXPECT_TRUE(rig.editor->onKeyDown(key));
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        PatchFolderRig rig;
        const std::string own = rig.writePatch("x.tarv", 0.3f);
        const std::string ownBytes = readAll(own);
        ASSERT_TRUE(rig.openPanel());

        // The session's chunk, naming its patch in a folder of its own.
        void* data = nullptr;
        const VstInt32 size = rig.engine->getChunk(&data);
        std::vector<char> chunk(static_cast<char*>(data), static_cast<char*>(data) + size);
        const std::string elsewhere = rig.dir.file("elsewhere/x.tarv");
        char* name = chunk.data() + TarvonChunk::kSize - TarvonPatchInfo::kNameSize;
        std::memset(name, 0, TarvonPatchInfo::kNameSize);
        std::strncpy(name, elsewhere.c_str(), TarvonPatchInfo::kNameSize - 1);
        ASSERT_EQ(size, rig.engine->setChunk(chunk.data(), size));
        EXPECT_EQ(own, rig.currentFile());   // the name, in the patch folder

        rig.runner.answer(1);   // the save panel, cancelled
        way.save(rig);
        rig.editor->idle();
        EXPECT_EQ(ownBytes, readAll(own));
        ASSERT_EQ(1u, rig.runner.calls.size());
        EXPECT_EQ("Save Tarvon Patch", MenuRig::argument(rig.runner.calls[0], "--title="));

        // A name chosen: saved there, and from then on saved without asking.
        const std::string chosen = rig.patchFolder() + "y.tarv";
        rig.runner.answer(0, chosen + "\n");
        way.save(rig);
        rig.editor->idle();
        EXPECT_EQ(2u, rig.runner.calls.size());
        EXPECT_EQ(chosen, rig.currentFile());
        rig.engine->setParameter(menutest::kCutoff, 0.66f);
        way.save(rig);
        rig.editor->idle();
        EXPECT_EQ(2u, rig.runner.calls.size());
        rig.engine->setParameter(menutest::kCutoff, 0.0f);
        ASSERT_TRUE(rig.engine->loadPatch(chosen.c_str()));
        EXPECT_NEAR(0.66f, rig.cutoff(), 1e-6);
        EXPECT_EQ(ownBytes, readAll(own));
    }
}

TEST(PatchMenu, AutoRunTogglesTheEngineAndItsEntry) {
    PatchFolderRig rig;
    rig.engine->setAutoRun(0);
    ASSERT_TRUE(rig.openPanel());
    ASSERT_TRUE(rig.choose(rig.top(), {5}));
    EXPECT_EQ(1, rig.engine->getAutoRun());
    EXPECT_EQ("Auto Run/Stop: On", MenuRig::titles(rig.top())[5]);
    ASSERT_TRUE(rig.choose(rig.top(), {5}));
    EXPECT_EQ(0, rig.engine->getAutoRun());
    EXPECT_EQ("Auto Run/Stop: Off", MenuRig::titles(rig.top())[5]);
}

}  // namespace

namespace {

TEST(PatchMenu, ThePatchButtonRefreshesThePatchMenuAndPopsItUp) {
    PatchFolderRig rig;
    ASSERT_TRUE(rig.openPanel());
    rig.writePatch("Bass/aa.tarv", 0.55f);   // shows at the refresh before the menu opens
    VSTGUI::CControl* button = rig.editor->getElement(element::PATCHBUTTON);
    ASSERT_NE(nullptr, button);
    rig.presenter.script.push_back({9, 0});
    button->setValue(1.0f);
    rig.editor->valueChanged(button);
    EXPECT_NEAR(0.55f, rig.cutoff(), 1e-6);
    button->setValue(0.0f);
    rig.editor->valueChanged(button);   // the release opens nothing
    EXPECT_TRUE(rig.presenter.script.empty());
}

}  // namespace
