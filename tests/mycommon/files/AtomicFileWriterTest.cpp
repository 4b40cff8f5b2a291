#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mycommon/files/AtomicFileWriter.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

int entriesIn(const std::filesystem::path& folder) {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++n;
    }
    return n;
}

TEST(AtomicFileWriter, CommitPutsTheTextUnderTheTargetNameAndLeavesNoTemporary) {
    testsupport::TempDir dir;
    const std::string path = dir.file("Config.ini");
    {
        AtomicFileWriter out(path.c_str());
        ASSERT_NE(out.file(), nullptr);
        std::fprintf(out.file(), "MaxPolyphony = %d\n", 6);
        EXPECT_TRUE(out.commit());
        EXPECT_FALSE(out.commit());
    }
    EXPECT_EQ(testsupport::readText(path), "MaxPolyphony = 6\n");
    EXPECT_EQ(entriesIn(dir.path()), 1);
}

TEST(AtomicFileWriter, AnUncommittedWriteLeavesTheOldFileAsItWas) {
    testsupport::TempDir dir;
    const std::string path = dir.file("MidiCC.ini");
    testsupport::writeText(path, "old text\n");
    {
        AtomicFileWriter out(path.c_str());
        ASSERT_NE(out.file(), nullptr);
        std::fprintf(out.file(), "half a new");
        EXPECT_EQ(testsupport::readText(path), "old text\n");
    }
    EXPECT_EQ(testsupport::readText(path), "old text\n");
    EXPECT_EQ(entriesIn(dir.path()), 1);
}

TEST(AtomicFileWriter, ReplacingKeepsThePermissionsOfTheOldFile) {
    testsupport::TempDir dir;
    const std::string path = dir.file("patch.tarv");
    testsupport::writeText(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    AtomicFileWriter out(path.c_str());
    ASSERT_NE(out.file(), nullptr);
    std::fputs("new", out.file());
    ASSERT_TRUE(out.commit());
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(testsupport::readText(path), "new");
}

TEST(AtomicFileWriter, FailuresReportFalseAndLoseNothing) {
    testsupport::TempDir dir;
    // No such folder, or no name at all: nothing to write into.
    for (const std::string& path : {dir.file("missing/Config.ini"), std::string(), dir.path().string() + "/"}) {
        AtomicFileWriter out(path.c_str());
        EXPECT_EQ(out.file(), nullptr) << path;
        EXPECT_FALSE(out.commit()) << path;
    }
    AtomicFileWriter none(nullptr);
    EXPECT_FALSE(none.commit());

    // A folder standing under the target name cannot be replaced by a file.
    const std::string folder = dir.file("Tarvon Patch.tarv");
    std::filesystem::create_directory(folder);
    testsupport::writeText(folder + "/inside", "kept");
    {
        AtomicFileWriter out(folder.c_str());
        EXPECT_EQ(out.file(), nullptr);
        EXPECT_FALSE(out.commit());
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(testsupport::readText(folder + "/inside"), "kept");
    EXPECT_EQ(entriesIn(dir.path()), 1);
}

// What the user protected stays as it was, whoever runs the writer: a file
// nobody may write (read-only or no permissions at all) and anything but a
// regular file. (A file only its owner may not read is left alone as well;
// the end-to-end tests show it as an unprivileged user.)
TEST(AtomicFileWriter, ProtectedTargetsAreLeftAlone) {
    testsupport::TempDir dir;
    testsupport::writeText(dir.file("readonly.ini"), "the user's own\n");
    ASSERT_EQ(::chmod(dir.file("readonly.ini").c_str(), 0444), 0);
    testsupport::writeText(dir.file("locked.ini"), "the user's own\n");
    ASSERT_EQ(::chmod(dir.file("locked.ini").c_str(), 0000), 0);
    ASSERT_EQ(::mkfifo(dir.file("fifo.ini").c_str(), 0600), 0);
    for (const char* name : {"readonly.ini", "locked.ini", "fifo.ini"}) {
        const std::string path = dir.file(name);
        AtomicFileWriter out(path.c_str());
        EXPECT_EQ(out.file(), nullptr) << name;
        EXPECT_FALSE(out.commit()) << name;
    }
    ::chmod(dir.file("locked.ini").c_str(), 0600);
    EXPECT_EQ(testsupport::readText(dir.file("readonly.ini")), "the user's own\n");
    EXPECT_EQ(testsupport::readText(dir.file("locked.ini")), "the user's own\n");
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo.ini")));
    EXPECT_EQ(entriesIn(dir.path()), 3);
}

// A link is written through to the file it names, however many links lead
// there and whether they are absolute or relative; the links stay links.
TEST(AtomicFileWriter, ALinkIsWrittenThroughToItsTarget) {
    testsupport::TempDir dir;
    namespace fs = std::filesystem;
    fs::create_directories(dir.path() / "maps");
    testsupport::writeText(dir.file("maps/mine.ini"), "old\n");
    fs::create_symlink("maps/mine.ini", dir.file("relative.ini"));
    fs::create_symlink(dir.file("relative.ini"), dir.file("MidiCC.ini"));   // absolute, to the relative one
    fs::create_symlink(dir.file("maps/new.ini"), dir.file("dangling.ini"));
    for (const char* name : {"MidiCC.ini", "dangling.ini"}) {
        AtomicFileWriter out(dir.file(name).c_str());
        ASSERT_NE(out.file(), nullptr) << name;
        std::fprintf(out.file(), "written through %s\n", name);
        EXPECT_TRUE(out.commit()) << name;
    }
    EXPECT_TRUE(fs::is_symlink(dir.file("MidiCC.ini")));
    EXPECT_TRUE(fs::is_symlink(dir.file("relative.ini")));
    EXPECT_TRUE(fs::is_symlink(dir.file("dangling.ini")));
    EXPECT_EQ(testsupport::readText(dir.file("maps/mine.ini")), "written through MidiCC.ini\n");
    EXPECT_EQ(testsupport::readText(dir.file("maps/new.ini")), "written through dangling.ini\n");
    EXPECT_EQ(entriesIn(dir.path() / "maps"), 2);
}

// A writer killed in mid-write leaves its temporary; the next write to the
// same target removes it, and only temporaries of ours whose process is gone.
TEST(AtomicFileWriter, TheNextWriteRemovesTemporariesAKilledWriterLeft) {
    testsupport::TempDir dir;
    const std::string gone = std::to_string(2147483646);   // no such process
    const std::string self = std::to_string(::getpid());
    const std::vector<std::string> stale = {"MidiCC.ini." + gone + ".0.tmp", "MidiCC.ini." + gone + ".17.tmp"};
    const std::vector<std::string> kept = {"MidiCC.ini." + self + ".9.tmp", "MidiCC.ini.notes.tmp",
                                           "Gui.ini." + gone + ".0.tmp", "MidiCC.ini." + gone + ".0.tmp.bak"};
    for (const auto& name : stale) testsupport::writeText(dir.file(name), "half");
    for (const auto& name : kept) testsupport::writeText(dir.file(name), "other");
    AtomicFileWriter out(dir.file("MidiCC.ini").c_str());
    ASSERT_NE(out.file(), nullptr);
    std::fputs("map\n", out.file());
    ASSERT_TRUE(out.commit());
    for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
    for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;
    EXPECT_EQ(testsupport::readText(dir.file("MidiCC.ini")), "map\n");
}

}  // namespace
