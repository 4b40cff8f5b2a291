// The picture-to-source tool as the build runs it: a real process in a
// fresh folder, its files compared byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/os/ProcessRunner.h"

namespace {

// SetUp saves the working folder and moves into a fresh temporary one, TearDown moves back; the
// tool is given relative paths and writes its output relative to the working folder, so every file
// lands in the temporary folder.
class CgfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // getcwd returns null when the path does not fit in saved's PATH_MAX bytes.
        ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
    void TearDown() override { EXPECT_EQ(chdir(saved), 0); }

    // Runs the built tool as its own process with args after the program name and a 20 s limit;
    // the result holds status, exit code and captured output.
    ProcessResult cgfx(const std::vector<std::string>& args) {
        std::vector<std::string> argv{CGFX_BIN};
        argv.insert(argv.end(), args.begin(), args.end());
        ProcessOptions options;
        options.timeoutMs = 20000;
        return SystemProcessRunner().run(argv, options);
    }

    // Writes n bytes 1, 2, 3, ... wrapping to 0 after 255, e.g. index 255 gives (256 & 255) = 0.
    static void writeRaw(const std::string& path, std::size_t n) {
        std::ofstream out(path, std::ios::binary);
        for (std::size_t i = 0; i < n; ++i) out.put(static_cast<char>((i + 1) & 255));
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    // The text the tool writes for n bytes 1, 2, 3, ... (mod 256).
    static std::string expected(const std::string& name, std::size_t n) {
        // Each value is "0x" plus two hex digits and ", ", six characters; a line break follows
        // every 36th value, and the close follows the last value's trailing space directly.
        std::string text = "unsigned char " + name + "[] = {\n";
        // Eight bytes hold the six characters and the terminator.
        char value[8];
        for (std::size_t i = 0; i < n; ++i) {
            std::snprintf(value, sizeof value, "0x%.2x, ", static_cast<unsigned>((i + 1) & 255));
            text += value;
            if ((i + 1) % 36 == 0) text += "\n";
        }
        return text + "};\n";
    }

    testsupport::TempDir dir;
    char saved[PATH_MAX];
};

}  // namespace

TEST_F(CgfxTest, TwoPixelsMakeTheTwoLineHeader) {
    // Six bytes for a 2 by 1 picture: the sizes used here are always three bytes per pixel.
    writeRaw("dot.raw", 6);
    const ProcessResult r = cgfx({"dot.raw", "2", "1"});
    ASSERT_EQ(r.status, ProcessResult::kExited);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "Converting...\nWriting dot.h\nDone!\n");
    // Fewer than 36 values, so the values and the close share one line.
    EXPECT_EQ(read("dot.h"), "unsigned char dot[] = {\n0x01, 0x02, 0x03, 0x04, 0x05, 0x06, };\n");
}

TEST_F(CgfxTest, TwelvePixelsFillALine) {
    writeRaw("row.raw", 36);
    ASSERT_EQ(cgfx({"row.raw", "12", "1"}).exitCode, 0);
    const std::string text = read("row.h");
    EXPECT_EQ(text, expected("row", 36));
    // The 36th value (0x24) ends a line, so its break comes before "};".
    EXPECT_EQ(text.substr(text.size() - 10), "0x24, \n};\n") << "the line break comes before the close";
}

// 15 by 15 pixels at 3 bytes is 675 bytes; 675 = 18 x 36 + 27, so 18 lines of 216 characters and a
// last line of 27 values (162 characters) plus "};".
TEST_F(CgfxTest, FifteenByFifteenGivesEighteenFullLinesAndAShortOne) {
    writeRaw("knob15.raw", 675);
    ASSERT_EQ(cgfx({"knob15.raw", "15", "15"}).exitCode, 0);
    const std::string text = read("knob15.h");
    EXPECT_EQ(text, expected("knob15", 675));
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) all.push_back(line);
    // getline drops the line breaks, so each counted size excludes them.
    ASSERT_EQ(all.size(), 20u);   // head, 18 full lines, the last values with the close
    for (int i = 1; i <= 18; ++i) EXPECT_EQ(all[i].size(), 36u * 6) << i;
    EXPECT_EQ(all[19].size(), 27u * 6 + 2);
    EXPECT_EQ(all[19].substr(all[19].size() - 2), "};");
}

TEST_F(CgfxTest, PathsWithoutExtensionOrWithADottedFolder) {
    // With no dot anywhere the whole path becomes the array and file name.
    writeRaw("knob", 3);
    ASSERT_EQ(cgfx({"knob", "1", "1"}).exitCode, 0);
    EXPECT_EQ(read("knob.h"), "unsigned char knob[] = {\n0x01, 0x02, 0x03, };\n");

    // The cut is at the path's last dot, even when that dot is in a folder's name.
    std::filesystem::create_directory("skin.v2");
    // "skin.v2/knob" cut at its last dot gives "skin", so the header is skin.h in the working
    // folder, not beside the input.
    writeRaw("skin.v2/knob", 3);
    const ProcessResult r = cgfx({"skin.v2/knob", "1", "1"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "Converting...\nWriting skin.h\nDone!\n");
    EXPECT_EQ(read("skin.h"), "unsigned char skin[] = {\n0x01, 0x02, 0x03, };\n");
    EXPECT_FALSE(exists("skin.v2/knob.h"));
}

TEST_F(CgfxTest, TooFewArgumentsShowTheUsage) {
    // No arguments, one, or two: each prints the usage line with the program path as run and exits
    // 0.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"dot.raw"}, {"dot.raw", "2"}}) {
        const ProcessResult r = cgfx(args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.output, std::string("Usage: ") + CGFX_BIN + " filename.raw width height\n");
    }
    // A usage run creates no file.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(CgfxTest, MissingShortOrUnwritableFilesFail) {
    writeRaw("short.raw", 5);
    writeRaw("fine.raw", 6);
    // A folder with the output's name makes writing taken.h impossible.
    std::filesystem::create_directory("taken.h");   // where the output must go
    writeRaw("taken.raw", 6);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* mustNotExist;
    };
    // Every case must exit non-zero without printing "Done!"; a null mustNotExist skips the file
    // check where the output name is already taken or its folder cannot exist.
    const Case cases[] = {
        {"missing input", {"none.raw", "2", "1"}, "none.h"},
        {"input shorter than the picture", {"short.raw", "2", "1"}, "short.h"},
        {"width not a number", {"fine.raw", "two", "1"}, "fine.h"},
        {"height 0", {"fine.raw", "2", "0"}, "fine.h"},
        {"negative width", {"fine.raw", "-2", "1"}, "fine.h"},
        {"absurd size", {"fine.raw", "100000", "100000"}, "fine.h"},
        {"output cannot be made", {"taken.raw", "2", "1"}, nullptr},
        {"output folder missing", {"nowhere/pic.raw", "2", "1"}, nullptr},
    };
    for (const Case& c : cases) {
        const ProcessResult r = cgfx(c.args);
        // A crash or a hit time limit stops the test here, since the exit code would mean nothing.
        ASSERT_EQ(r.status, ProcessResult::kExited) << c.what;
        EXPECT_NE(r.exitCode, 0) << c.what;
        EXPECT_EQ(r.output.find("Done!"), std::string::npos) << c.what;
        if (c.mustNotExist) {
            EXPECT_FALSE(exists(c.mustNotExist)) << c.what;
        }
    }
    // The failed write must leave the folder that stood in the way.
    EXPECT_TRUE(std::filesystem::is_directory("taken.h"));
}
