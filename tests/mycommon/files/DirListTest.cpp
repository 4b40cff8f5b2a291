/*
 * Builds real folder trees in a temporary directory and checks what dirList makes of them. refresh
 * walks the folder given to setDirectory and keeps files whose extension matches the filter
 * without regard to case. Each folder is placed directly before its contents, one sub-level
 * deeper. The entries form a linked chain read through the list's cursor with getFirstEntry and
 * nextEntry, and are also reached by index with getEntry and by path and name with find. Further
 * tests cover link loops, very deep or fanned-out trees, sorting, and chains built by hand with
 * addEntry and removeAll.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "mycommon/files/FolderReader.h"
#include "mycommon/files/dirList.h"
#include "support/LinkFan.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"

namespace fs = std::filesystem;

namespace {

// Creates or truncates p with one byte of content, so it exists as a regular file; the temporary
// stream closes at the end of the statement.
void touch(const fs::path& p) { std::ofstream(p) << "x"; }

std::set<std::string> names(dirList& list) {
    std::set<std::string> out;
    // Restarts the list's own cursor from the first entry. The set drops order, so tests that
    // check order collect a vector instead.
    for (dirEntry* e = list.getFirstEntry(); e; e = list.nextEntry()) out.insert(e->getFilename());
    return out;
}

}  // namespace

TEST(DirList, ListsMatchingFilesWithoutRegardToCase) {
    testsupport::TempDir dir;
    touch(dir.path() / "a.tarv");
    touch(dir.path() / "B.TARV");
    touch(dir.path() / "c.txt");
    // A file with another extension and one with no extension are both left out.
    touch(dir.path() / "noext");
    dirList list;
    list.setDirectory(dir.path().c_str());
    list.setExtensionFilter("tarv");
    list.refresh();
    EXPECT_EQ((std::set<std::string>{"a.tarv", "B.TARV"}), names(list));
    for (dirEntry* e = list.getFirstEntry(); e; e = list.nextEntry()) {
        EXPECT_EQ(0, e->getSubLevel());
        EXPECT_EQ(0, e->isDirectory());
        // Every entry's path is the folder exactly as given, with no trailing separator.
        EXPECT_STREQ(dir.path().c_str(), e->getPath());
    }
}

TEST(DirList, FolderIsFollowedDirectlyByItsContents) {
    testsupport::TempDir dir;
    fs::create_directory(dir.path() / "s");
    touch(dir.path() / "s" / "x.tarv");
    dirList list;
    list.setDirectory(dir.path().c_str());
    list.setExtensionFilter("tarv");
    list.refresh();
    // The count includes the folder entry itself, so one file in one sub-folder gives 2.
    ASSERT_EQ(2, list.getCount(list.getFirstEntry()));
    dirEntry* folder = list.getEntry(0);
    dirEntry* file = list.getEntry(1);
    EXPECT_STREQ("s", folder->getFilename());
    EXPECT_EQ(1, folder->isDirectory());
    EXPECT_EQ(0, folder->getSubLevel());
    EXPECT_EQ((dir.path() / "s").string(), folder->getPath());
    EXPECT_STREQ("x.tarv", file->getFilename());
    EXPECT_EQ(1, file->getSubLevel());
    EXPECT_EQ((dir.path() / "s").string(), file->getPath());
    char full[512];
    ASSERT_TRUE(file->getFullPath(full, sizeof(full)));
    // getFullPath joins path and name with a backslash, even here.
    EXPECT_EQ((dir.path() / "s").string() + "\\x.tarv", full);
    char tiny[8];
    // An 8-byte buffer makes the call fail, yet it still holds a terminated string cut to 7
    // characters.
    EXPECT_FALSE(file->getFullPath(tiny, sizeof(tiny)));
    EXPECT_EQ(7u, std::string(tiny).size());
}

TEST(DirList, EntryLookupAndFind) {
    testsupport::TempDir dir;
    touch(dir.path() / "one.tarv");
    dirList list;
    list.setDirectory(dir.path().c_str());
    list.setExtensionFilter("tarv");
    list.refresh();
    EXPECT_NE(nullptr, list.getEntry(0));
    // An index past the last entry and a negative index both give null.
    EXPECT_EQ(nullptr, list.getEntry(1));
    EXPECT_EQ(nullptr, list.getEntry(-1));
    EXPECT_EQ(0, list.find(dir.path().c_str(), "one.tarv"));
    std::string upper = dir.path().string();
    for (char& c : upper) c = char(std::toupper(c));
    // find compares the path exactly, so the same folder written in capitals is not found, unlike
    // the case-blind extension filter.
    EXPECT_EQ(-1, list.find(upper.c_str(), "one.tarv"));
    EXPECT_EQ(-1, list.find(dir.path().c_str(), "two.tarv"));
    // A second refresh gives the same list, not a longer one.
    list.refresh();
    EXPECT_EQ(1, list.getCount(list.getFirstEntry()));
    // Once the cursor has passed the last entry, nextEntry keeps returning null instead of
    // wrapping round.
    EXPECT_EQ(nullptr, list.nextEntry());
    EXPECT_EQ(nullptr, list.nextEntry());
}

TEST(DirList, MissingFolderGivesAnEmptyList) {
    testsupport::TempDir dir;
    dirList list;
    list.setDirectory((dir.path() / "absent").c_str());
    list.setExtensionFilter("tarv");
    list.refresh();
    // A folder that does not exist is not an error; refresh leaves an empty chain.
    EXPECT_EQ(nullptr, list.getFirstEntry());
}

TEST(DirList, SymbolicLinkLoopsAndDeepTreesEnd) {
    testsupport::TempDir dir;
    fs::create_directories(dir.path() / "a" / "b");
    touch(dir.path() / "a" / "b" / "p.tarv");
    // One link points from deep inside back to the root, and another points from inside a back to
    // a itself, so the walk meets two loops.
    fs::create_directory_symlink(dir.path(), dir.path() / "a" / "b" / "loop");
    fs::create_directory_symlink(dir.path() / "a", dir.path() / "a" / "up");
    fs::path deep = dir.path() / "deep";
    // Forty nested folders named d put bottom.tarv far below dirList::kMaxLevel, so it must not
    // appear.
    for (int i = 0; i < 40; ++i) deep /= "d";
    fs::create_directories(deep);
    touch(deep / "bottom.tarv");

    dirList list;
    list.setDirectory(dir.path().c_str());
    list.setExtensionFilter("tarv");
    list.refresh();
    int files = 0, deepest = 0;
    for (dirEntry* e = list.getFirstEntry(); e; e = list.nextEntry()) {
        files += e->isDirectory() ? 0 : 1;
        // deepest tracks the largest sub-level of any entry, whether folder or file.
        deepest = std::max(deepest, e->getSubLevel());
    }
    EXPECT_EQ(1, files);  // p.tarv once; bottom.tarv lies below the depth limit
    EXPECT_LE(deepest, dirList::kMaxLevel);
}

// Links that fan out (every level linking five times to the next) make a
// small tree look endless without a loop or a file: the walk still ends,
// folders counting against its limit as well as files.
TEST(DirList, AFanOfLinkedFoldersEndsTheWalk) {
    testsupport::TempDir dir;
    testsupport::makeLinkFan(dir.path() / "Patches", 12, 5);
    dirList list;
    list.setDirectory((dir.path() / "Patches").c_str());
    list.setExtensionFilter("tarv");
    {
        // The watchdog lives only for this block, so only refresh itself is timed.
        testsupport::Watchdog dog("the folder list over linked folders");
        list.refresh();
    }
    const int count = list.getCount(list.getFirstEntry());
    EXPECT_GT(count, 10);   // every level once at least
    // Folder entries count too, so the whole list must stay within FolderChain::kMaxReads.
    EXPECT_LE(count, FolderChain::kMaxReads);
}

TEST(DirList, SortOrdersTheFilesOfEachLevelAndKeepsFoldersInPlace) {
    testsupport::TempDir dir;
    for (const char* n : {"c.tarv", "a.tarv", "b.tarv"}) touch(dir.path() / n);
    fs::create_directory(dir.path() / "sub");
    for (const char* n : {"z.tarv", "y.tarv"}) touch(dir.path() / "sub" / n);
    dirList list;
    list.setDirectory(dir.path().c_str());
    list.setExtensionFilter("tarv");
    list.refresh();
    // The folder's index is taken before sort so that its position can be compared afterwards.
    const int folderAt = list.find((dir.path() / "sub").c_str(), "sub");
    ASSERT_GE(folderAt, 0);
    list.sort();
    // sort moves files only; the folder entry keeps its index.
    EXPECT_EQ(folderAt, list.find((dir.path() / "sub").c_str(), "sub"));
    std::vector<std::string> top, inner;
    for (dirEntry* e = list.getFirstEntry(); e; e = list.nextEntry())
        if (!e->isDirectory()) (e->getSubLevel() == 0 ? top : inner).push_back(e->getFilename());
    EXPECT_EQ((std::vector<std::string>{"a.tarv", "b.tarv", "c.tarv"}), top);
    EXPECT_EQ((std::vector<std::string>{"y.tarv", "z.tarv"}), inner);
    // Nothing is added or lost by sorting: 3 files, the folder and its 2 files make 6.
    EXPECT_EQ(6, list.getCount(list.getFirstEntry()));
}

TEST(DirList, AddEntryAndRemoveAllKeepTheChainSound) {
    dirList list;
    dirEntry* chain = nullptr;
    // Starting from a null chain, addEntry returns the new entry as the head.
    chain = list.addEntry(chain, "c.tarv", "/p", 0, 0, 0, 0);
    EXPECT_STREQ("c.tarv", chain->getFilename());
    // addEntry appends, so the returned head stays c.tarv's entry and a.tarv follows it through
    // next.
    chain = list.addEntry(chain, "a.tarv", "/p", 1, 0, 0, 0);
    EXPECT_EQ(2, list.getCount(chain));
    EXPECT_STREQ("a.tarv", chain->next->getFilename());
    list.removeAll(chain);  // a chain of its own, not the list's
}

TEST(DirList, EachFolderIsListedByNameWhateverTheFileSystemKeeps) {
    testsupport::TempDir dir;
    // Made out of order; letter case does not put capitals first.
    for (const char* name : {"m.tarv", "B.tarv", "a.tarv", "c.tarv"}) touch(dir.path() / name);
    fs::create_directory(dir.path() / "Kit");
    touch(dir.path() / "Kit" / "z.tarv");
    touch(dir.path() / "Kit" / "d.tarv");
    dirList list;
    list.setDirectory(dir.path().c_str());
    list.setExtensionFilter("tarv");
    list.refresh();
    std::vector<std::string> order;
    for (dirEntry* e = list.getFirstEntry(); e; e = list.nextEntry()) order.push_back(e->getFilename());
    // Top-level files and the folder Kit are merged by name without regard to case. Kit therefore
    // sits between c.tarv and m.tarv and is followed at once by its own files in name order.
    EXPECT_EQ((std::vector<std::string>{"a.tarv", "B.tarv", "c.tarv", "Kit", "d.tarv", "z.tarv", "m.tarv"}), order);
}
