// Files the data folder names are read only when they are regular files of
// reasonable size: a FIFO, a device or a folder is refused at once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "mycommon/files/RegularFile.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"

namespace fs = std::filesystem;

namespace {

// The first line of what open_regular_file gives, or "(refused)".
std::string firstLine(const std::string& path, long long maxBytes = kMaxDataFileBytes) {
    FILE* f = open_regular_file(path.c_str(), "r", maxBytes);
    if (f == nullptr) return "(refused)";
    char line[64] = {0};
    if (std::fgets(line, sizeof line, f) == nullptr) line[0] = 0;
    std::fclose(f);
    return line;
}

TEST(RegularFile, OpensRegularFilesAndRefusesEverythingElse) {
    testsupport::TempDir dir;
    std::ofstream(dir.file("plain.ini")) << "plain\n";
    std::ofstream(dir.file("ten.txt")) << "123456789\n";
    fs::create_symlink(dir.file("plain.ini"), dir.file("link.ini"));
    fs::create_directory(dir.file("folder.ini"));
    ASSERT_EQ(mkfifo(dir.file("fifo.ini").c_str(), 0600), 0);
    struct Case { std::string path; long long maxBytes; std::string expect; };
    const Case cases[] = {
        {dir.file("plain.ini"), kMaxDataFileBytes, "plain\n"},
        {dir.file("link.ini"), kMaxDataFileBytes, "plain\n"},       // a link to a file is that file
        {dir.file("ten.txt"), 10, "123456789\n"},                   // exactly the limit
        {dir.file("ten.txt"), 9, "(refused)"},                      // one byte more than it
        {dir.file("missing.ini"), kMaxDataFileBytes, "(refused)"},
        {dir.file("folder.ini"), kMaxDataFileBytes, "(refused)"},
        {dir.file("fifo.ini"), kMaxDataFileBytes, "(refused)"},     // no writer: would block for ever
        {"/dev/zero", kMaxDataFileBytes, "(refused)"},              // would never end
        {"/dev/null", kMaxDataFileBytes, "(refused)"},
        {"", kMaxDataFileBytes, "(refused)"},
    };
    testsupport::Watchdog dog("opening the special files");
    for (const Case& c : cases) EXPECT_EQ(firstLine(c.path, c.maxBytes), c.expect) << c.path;
    EXPECT_EQ(open_regular_file(nullptr), nullptr);
}

}  // namespace
