#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "mycommon/files/FolderReader.h"
#include "mycommon/files/patchEntry.h"
#include "support/LinkFan.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"

namespace fs = std::filesystem;

namespace {

void touch(const fs::path& p) { std::ofstream(p) << "x"; }

std::string slashed(const fs::path& p) { return p.string() + "/"; }

}  // namespace

TEST(PatchTree, BanksFollowTheFolderOrder) {
    testsupport::TempDir dir;
    touch(dir.path() / "p.tarv");
    fs::create_directory(dir.path() / "A");
    fs::create_directory(dir.path() / "B");
    touch(dir.path() / "A" / "q.tarv");
    touch(dir.path() / "B" / "r.tarv");
    touch(dir.path() / "B" / "s.TARV");  // byte comparison: not a patch here
    touch(dir.path() / "B" / "notes.txt");
    listPatches(slashed(dir.path()).c_str());
    EXPECT_EQ(3, patchListCount());

    // Folders are listed by name: the patch folder's own files are bank 0,
    // A bank 1... as the walk meets them.
    patchEntry bank1;
    ASSERT_TRUE(selectPatch(0, 1, 0, &bank1));
    EXPECT_EQ("r.tarv", std::string(bank1.getName()));
    EXPECT_EQ(slashed(dir.path() / "B"), bank1.getPath());
    patchEntry bank0;
    ASSERT_TRUE(selectPatch(0, 0, 0, &bank0));
    const std::string name0 = bank0.getName();
    EXPECT_TRUE(name0 == "p.tarv" || name0 == "q.tarv") << name0;
    EXPECT_FALSE(selectPatch(1, 1, 0, nullptr));
    EXPECT_FALSE(selectPatch(0, 0, 1, nullptr));
}

TEST(PatchTree, DepthLimitAndLinkLoops) {
    testsupport::TempDir dir;
    fs::path p = dir.path();
    for (int level = 1; level <= 11; ++level) {
        p /= "L" + std::to_string(level);
        fs::create_directory(p);
        touch(p / ("f" + std::to_string(level) + ".tarv"));
    }
    fs::create_directory_symlink(dir.path(), dir.path() / "L1" / "loop");
    listPatches(slashed(dir.path()).c_str());
    // Folders down to depth 10 are walked; the eleventh is not; the loop adds nothing.
    EXPECT_EQ(10, patchListCount());
}

// Twelve levels of five links each to the next: no loop, no file, but some
// 5^10 folders to a walk that follows every link. Folders count against the
// walk's limit as well as files, so it ends.
TEST(PatchTree, AFanOfLinkedFoldersEndsTheWalk) {
    testsupport::TempDir dir;
    testsupport::makeLinkFan(dir.path() / "Patches", 12, 5);
    touch(dir.path() / "Patches.levels" / "10" / "deep.tarv");   // at the deepest level walked
    testsupport::Watchdog dog("the patch tree walk over linked folders");
    listPatches(slashed(dir.path() / "Patches").c_str());
    EXPECT_GE(patchListCount(), 1);   // met on the way down
    EXPECT_LE(patchListCount(), FolderChain::kMaxReads);
}

TEST(PatchTree, EntriesCopyTheirTexts) {
    patchEntry a(3, 2, 0, "x.tarv", "/patches/");
    patchEntry b(a);
    patchEntry c;
    c = a;
    EXPECT_STREQ("x.tarv", b.getName());
    EXPECT_STREQ("/patches/", c.getPath());
    EXPECT_EQ(3, c.getIndex());
    EXPECT_EQ(2, c.getBank());
    std::string longName(600, 'n');
    patchEntry d(0, 0, 0, longName.c_str(), "/");
    EXPECT_EQ(size_t(patchEntry::kTextSize - 1), std::string(d.getName()).size());
}

TEST(PatchTree, MissingFolderEmptiesTheList) {
    testsupport::TempDir dir;
    touch(dir.path() / "p.tarv");
    listPatches(slashed(dir.path()).c_str());
    EXPECT_EQ(1, patchListCount());
    listPatches(slashed(dir.path() / "absent").c_str());
    EXPECT_EQ(0, patchListCount());
    listPatches(nullptr);
    EXPECT_EQ(0, patchListCount());
}
