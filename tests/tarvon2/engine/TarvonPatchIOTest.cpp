/*
 * Exercises saving and loading patches through an engine built by enginetest::Harness, both as
 * files in the engine's patch folder and as host chunks from getChunk and setChunk. Each test
 * builds its own Harness, then changes parameters, states or connections and saves the patch or
 * takes a chunk. It then disturbs that state, restores it and checks what came back: parameter
 * values, pattern, connection count and current file name. After every load attempt, whether it
 * succeeds or fails, the loading flag must be back at zero. The failure tests also require that a
 * refused file or chunk leaves the same patch object and its values in place.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "EngineHarness.h"
#include "tarvon2/dsp/voice/Voice.h"
#include "tarvon2/patch/TarvonChunk.h"

namespace fs = std::filesystem;

namespace {

// Callers append relative paths straight onto this string, so the tests rely on it ending with a
// path separator.
std::string patchFolder(enginetest::Harness& h) { return h.engine->getPatchDir(); }

std::string savedPatch(enginetest::Harness& h, const std::string& rel) {
    std::string path = patchFolder(h) + rel;
    // Missing subfolders are made first, because savePatch on its own fails for a folder that does
    // not exist, as FailedLoadKeepsEverything shows.
    fs::create_directories(fs::path(path).parent_path());
    // EXPECT rather than ASSERT: a failed save is reported, but the path is still returned, so the
    // test goes on to its own checks.
    EXPECT_TRUE(h.engine->savePatch(path.c_str()));
    return path;
}

std::vector<unsigned char> chunkOf(enginetest::Harness& h) {
    void* data = nullptr;
    // getChunk hands back a pointer and a size; copying the bytes lets tests edit them without
    // touching the buffer the engine pointed at.
    VstInt32 size = h.engine->getChunk(&data);
    const unsigned char* p = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(p, p + size);
}

}  // namespace

TEST(TarvonPatchIO, SaveAndLoadThroughTheEngine) {
    enginetest::Harness h;
    h.engine->setParameter(2, 0.625f);
    // The value is chosen so that getTempo reads 140 after the reload below.
    h.engine->setParameter(9, (140.0f - 25.0f) / 225.0f);
    h.patch()->setState(tarvon::kStateCurrentPattern, 9);
    ASSERT_TRUE(h.engine->MakeConnection(4, 17));
    const std::string path = savedPatch(h, "Bass/Acid.tarv");
    EXPECT_EQ(path, h.engine->getCurrentPatchFilename());

    // Changed after the save, so only a real load can bring back 0.625.
    h.engine->setParameter(2, 0.1f);
    TarvonPatch* before = h.patch();
    ASSERT_TRUE(h.engine->loadPatch(path.c_str()));
    // A successful load installs a new patch object rather than writing into the old one.
    EXPECT_NE(before, h.patch());
    EXPECT_NEAR(0.625f, h.engine->getParameter(2), 1e-7);
    EXPECT_EQ(9, h.engine->getCurrentPattern());
    EXPECT_EQ(1, h.engine->getConnectionCount());
    EXPECT_NEAR(140.0, h.engine->getTempo(), 1e-3);
    EXPECT_EQ(1, h.engine->patchChanged.load());
    EXPECT_EQ(0, h.engine->loading.load());

    // Name and folder are split from the path relative to the patch folder: "Bass/Acid.tarv" gives
    // the folder "Bass/" and the name "Acid" without its extension.
    char name[Tarvon::kNameSize], dir[Tarvon::kNameSize];
    h.engine->getCurrentPatchName(name);
    h.engine->getCurrentPatchDir(dir);
    EXPECT_STREQ("Acid", name);
    EXPECT_STREQ("Bass/", dir);
}

TEST(TarvonPatchIO, FailedLoadKeepsEverything) {
    enginetest::Harness h;
    const std::string good = savedPatch(h, "Good.tarv");
    // Changed after the save and never saved, so the failed loads below must leave this unsaved
    // value at 0.9.
    h.engine->setParameter(3, 0.9f);
    const std::string notAPatch = h.dir.file("notes.tarv");
    // A text file with the patch extension, so the load has to reject it by its content and not by
    // its name.
    std::ofstream(notAPatch) << "shopping list\nmilk\n";
    TarvonPatch* before = h.patch();
    EXPECT_FALSE(h.engine->loadPatch(notAPatch.c_str()));
    EXPECT_FALSE(h.engine->loadPatch(h.dir.file("absent.tarv").c_str()));
    EXPECT_FALSE(h.engine->loadPatch(nullptr));
    // The same pointer proves that no failed load replaced the patch, even partly.
    EXPECT_EQ(before, h.patch());
    EXPECT_FLOAT_EQ(0.9f, h.engine->getParameter(3));
    EXPECT_EQ(good, h.engine->getCurrentPatchFilename());
    EXPECT_EQ(0, h.engine->loading.load());
    // Unlike the savedPatch helper, this call makes no folders, so the save fails and the current
    // file name stays on the last good one.
    EXPECT_FALSE(h.engine->savePatch(h.dir.file("no/such/folder/x.tarv").c_str()));
    EXPECT_EQ(good, h.engine->getCurrentPatchFilename());
}

TEST(TarvonPatchIO, AutoRunStartsTheSequencerVoiceOnlyWhenAskedTo) {
    struct Case {
        // Only the case with autoRun 1, midiMode 0 and runStop 1 expects voice 0 to be gated after
        // the load.
        int autoRun, midiMode, runStop;
        int wantGate;
    } cases[] = {{1, 0, 1, 1}, {1, 0, 0, 0}, {0, 0, 1, 0}, {1, 1, 1, 0}};
    for (const Case& c : cases) {
        enginetest::Harness h;
        h.patch()->setState(tarvon::kStateMidiMode, c.midiMode);
        h.patch()->setState(tarvon::kStateRunStop, c.runStop);
        const std::string path = savedPatch(h, "Run.tarv");
        h.engine->setAutoRun(c.autoRun);
        // Voice 3 is sounding before the load, so that the release checked at the end is visible.
        h.engine->voices[3]->NoteOn(50, 90);
        ASSERT_TRUE(h.engine->loadPatch(path.c_str()));
        std::vector<float> l, r;
        h.block(l, r, 64);   // the voices follow the load at the next render call
        EXPECT_EQ(c.wantGate, h.engine->voices[0]->gate.load()) << c.autoRun << c.midiMode << c.runStop;
        if (c.wantGate) {
            // The auto-run sequencer voice plays note 36 at velocity 100.
            EXPECT_EQ(36, h.engine->voices[0]->note.load());
            EXPECT_EQ(100, h.engine->voices[0]->velocity.load());
        }
        EXPECT_EQ(0, h.engine->voices[3]->gate.load());  // every load releases the voices
    }
}

TEST(TarvonPatchIO, ChunkRoundTripRestoresThePatchAndItsFile) {
    enginetest::Harness h;
    h.engine->setParameter(5, 0.33f);
    h.engine->setCurrentPattern(17);
    ASSERT_TRUE(h.engine->MakeConnection(11, 0));
    const std::string path = savedPatch(h, "Lead/Squelch.tarv");
    const std::vector<unsigned char> chunk = chunkOf(h);
    // A chunk always has the fixed size TarvonChunk::kSize.
    ASSERT_EQ(size_t(TarvonChunk::kSize), chunk.size());

    h.engine->setParameter(5, 0.8f);
    // The file name is cleared so that getting it back proves the chunk carries the path.
    h.engine->setCurrentPatchFilename("");
    // setChunk gets a separate writable copy, so nothing it does to the buffer can alter chunk.
    std::vector<unsigned char> copy = chunk;
    // setChunk returns the number of bytes it accepted; RefusedChunkLeavesTheCurrentPatch shows it
    // returns 0 on refusal.
    ASSERT_EQ(VstInt32(copy.size()), h.engine->setChunk(copy.data(), VstInt32(copy.size())));
    EXPECT_FLOAT_EQ(0.33f, h.engine->getParameter(5));
    EXPECT_EQ(17, h.engine->getCurrentPattern());
    EXPECT_EQ(1, h.engine->getConnectionCount());
    EXPECT_EQ(path, h.engine->getCurrentPatchFilename());
    EXPECT_EQ(0, h.engine->loading.load());
}

TEST(TarvonPatchIO, ChunkPathCannotChooseWhereALaterSaveWrites) {
    enginetest::Harness h;
    const std::string folder = patchFolder(h);
    struct Case {
        const char* stored;
        // Outside the patch folder, a .tarv file keeps only its file name, placed directly in the
        // folder. Any other file, or an empty name, leaves no current file at all.
        std::string want;
    } cases[] = {
        {"/home/other/Tarvon Patches/Bass/Acid.tarv", folder + "Acid.tarv"},
        {"/etc/cron.d/job.tarv", folder + "job.tarv"},
        {"/home/user/.bashrc", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> chunk = chunkOf(h);
        // Points at the stored file name field inside the chunk. The field is zero-filled first
        // and then copied with at most kNameSize − 1 bytes, so the name stays terminated.
        char* name = reinterpret_cast<char*>(chunk.data()) + 23816 + 8 + 1029;
        std::memset(name, 0, TarvonPatchInfo::kNameSize);
        std::strncpy(name, c.stored, TarvonPatchInfo::kNameSize - 1);
        // A previous name is set first so each case shows setChunk replaces it, even with an empty
        // name.
        h.engine->setCurrentPatchFilename("/previous.tarv");
        ASSERT_EQ(VstInt32(chunk.size()), h.engine->setChunk(chunk.data(), VstInt32(chunk.size()))) << c.stored;
        EXPECT_EQ(c.want, h.engine->getCurrentPatchFilename()) << c.stored;
    }
    // A path inside the patch folder, but leaving it again by "..", is not taken as it is.
    std::vector<unsigned char> chunk = chunkOf(h);
    char* name = reinterpret_cast<char*>(chunk.data()) + 23816 + 8 + 1029;
    std::string escape = folder + "../../x.tarv";
    // strncpy pads the rest of the field with zeros up to its limit, so no memset is needed here.
    std::strncpy(name, escape.c_str(), TarvonPatchInfo::kNameSize - 1);
    h.engine->setChunk(chunk.data(), VstInt32(chunk.size()));
    // The ".." parts are not followed; only the last path part is kept, inside the folder.
    EXPECT_EQ(folder + "x.tarv", h.engine->getCurrentPatchFilename());
}

// A chunk's file that lies elsewhere lends only its name to the current
// file in the patch folder: saving must ask first, and the session's next
// chunk still names the file it came from, so no round trip turns the
// stand-in into a file that is saved over unasked.
TEST(TarvonPatchIO, AChunkNamingAFileElsewhereLendsItsNameUntilOneIsChosen) {
    enginetest::Harness h;
    const std::string folder = patchFolder(h);
    // Takes a fresh chunk of the current state, writes the given path into its last kNameSize
    // bytes (the file name field) and restores it.
    auto restoreNaming = [&](const std::string& stored) {
        std::vector<unsigned char> chunk = chunkOf(h);
        char* name = reinterpret_cast<char*>(chunk.data()) + TarvonChunk::kSize - TarvonPatchInfo::kNameSize;
        std::memset(name, 0, TarvonPatchInfo::kNameSize);
        std::strncpy(name, stored.c_str(), TarvonPatchInfo::kNameSize - 1);
        ASSERT_EQ(VstInt32(chunk.size()), h.engine->setChunk(chunk.data(), VstInt32(chunk.size())));
    };
    // Reads the same field from a new chunk as a C string.
    auto nameInNextChunk = [&] {
        const std::vector<unsigned char> chunk = chunkOf(h);
        return std::string(reinterpret_cast<const char*>(chunk.data()) + TarvonChunk::kSize - TarvonPatchInfo::kNameSize);
    };
    struct Case {
        std::string stored, current;
        // needsName is true when the stored path lies outside the patch folder or leaves it by
        // "..". A file inside the folder is taken as it is, and a non-.tarv file gives no current
        // file.
        bool needsName;
    } cases[] = {
        {"/home/other/Tarvon Patches/Bass/Acid.tarv", folder + "Acid.tarv", true},
        {folder + "../../x.tarv", folder + "x.tarv", true},
        {folder + "Bass/Acid.tarv", folder + "Bass/Acid.tarv", false},   // its own file: saved back
        {"/home/user/.bashrc", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        h.engine->setCurrentPatchFilename("/previous.tarv");
        restoreNaming(c.stored);
        EXPECT_EQ(c.current, h.engine->getCurrentPatchFilename());
        EXPECT_EQ(c.needsName, h.engine->currentPatchFileNeedsAName());
        // While a name is needed, the next chunk still carries the stored path, not the folder
        // path shown as the current file.
        EXPECT_EQ(c.needsName ? c.stored : c.current, nameInNextChunk());
        // Restored from that next chunk, it is the same again.
        restoreNaming(nameInNextChunk());
        EXPECT_EQ(c.current, h.engine->getCurrentPatchFilename());
        EXPECT_EQ(c.needsName, h.engine->currentPatchFileNeedsAName());
    }

    // A save, a load or a file set by name ends the loan.
    const std::string chosen = savedPatch(h, "Chosen.tarv");
    // Each way of ending the loan runs after a fresh borrow, so each is checked on its own.
    const std::function<void()> ends[] = {
        [&] { EXPECT_TRUE(h.engine->savePatch(chosen.c_str())); },
        [&] { EXPECT_TRUE(h.engine->loadPatch(chosen.c_str())); },
        [&] { h.engine->setCurrentPatchFilename(chosen.c_str()); },
    };
    for (const auto& end : ends) {
        restoreNaming("/home/other/Chosen.tarv");
        ASSERT_TRUE(h.engine->currentPatchFileNeedsAName());
        end();
        EXPECT_FALSE(h.engine->currentPatchFileNeedsAName());
        EXPECT_EQ(chosen, nameInNextChunk());
    }
}

TEST(TarvonPatchIO, RefusedChunkLeavesTheCurrentPatch) {
    enginetest::Harness h;
    h.engine->setParameter(4, 0.44f);
    TarvonPatch* before = h.patch();
    // 300 bytes of one repeated value, which cannot pass as a chunk.
    std::vector<unsigned char> garbage(300, 0x41);
    EXPECT_EQ(0, h.engine->setChunk(garbage.data(), VstInt32(garbage.size())));
    EXPECT_EQ(0, h.engine->setChunk(nullptr, 0));
    std::vector<unsigned char> cut = chunkOf(h);
    // A real chunk cut short to 10000 bytes, so its records end early.
    cut.resize(10000);
    EXPECT_EQ(0, h.engine->setChunk(cut.data(), VstInt32(cut.size())));
    EXPECT_EQ(before, h.patch());
    EXPECT_FLOAT_EQ(0.44f, h.engine->getParameter(4));
    EXPECT_EQ(0, h.engine->loading.load());
}

TEST(TarvonPatchIO, LoadsWhileTheAudioThreadRenders) {
    enginetest::Harness h;
    h.engine->setParameter(1, 0.7f);
    const std::string path = savedPatch(h, "Loop.tarv");
    const std::vector<unsigned char> chunk = chunkOf(h);
    std::atomic<bool> done{false};
    // Renders 64-frame blocks until done is set, racing every load and restore below.
    std::thread audio([&] {
        std::vector<float> l, r;
        while (!done.load()) h.block(l, r, 64);
    });
    // 100 rounds, each doing a file load then a chunk restore, both of which carry parameter 1 at
    // 0.7.
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(h.engine->loadPatch(path.c_str()));
        std::vector<unsigned char> copy = chunk;
        ASSERT_EQ(VstInt32(copy.size()), h.engine->setChunk(copy.data(), VstInt32(copy.size())));
    }
    done.store(true);
    audio.join();
    EXPECT_FLOAT_EQ(0.7f, h.engine->getParameter(1));
}

TEST(TarvonPatchIO, ProgramSelectionAndStartPatchUseThePatchFolder) {
    enginetest::Harness h;
    h.engine->setParameter(6, 0.25f);
    const std::string path = savedPatch(h, "Only.tarv");  // saving rescans the tree
    h.engine->setParameter(6, 0.75f);
    // Bank 0, subbank 0 and program 0 is the only saved patch after the rescan; selecting it loads
    // it, restoring 0.25.
    h.engine->selectBank(0);
    h.engine->selectSubbank(0);
    ASSERT_TRUE(h.engine->selectProgram(0));
    EXPECT_FLOAT_EQ(0.25f, h.engine->getParameter(6));
    // There is no second program and no bank 3, so both selections fail.
    EXPECT_FALSE(h.engine->selectProgram(1));
    h.engine->selectBank(3);
    EXPECT_FALSE(h.engine->selectProgram(0));

    const std::string ini = h.dir.file("StartupPatch.ini");
    savedPatch(h, "Bass/Acid.tarv");
    // Writes the current file's path relative to the patch folder, in double quotes, to
    // StartupPatch.ini in the harness directory.
    h.engine->setStartPatch();
    std::ifstream in(ini);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ("\"Bass/Acid.tarv\"", text);

    fs::remove(ini);
    // A file outside the patch folder has no relative path, so no start-up file is written.
    h.engine->setCurrentPatchFilename("/somewhere/else/Lead.tarv");
    h.engine->setStartPatch();
    EXPECT_FALSE(fs::exists(ini));
}
