#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
        ASSERT_NE(out.file(), nullptr);
        std::fputs("text", out.file());
        EXPECT_FALSE(out.commit());
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(testsupport::readText(folder + "/inside"), "kept");
    EXPECT_EQ(entriesIn(dir.path()), 1);
}

}  // namespace
