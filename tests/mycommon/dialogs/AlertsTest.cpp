// Alerts, questions, web pages and the update check as the desktop's
// programs receive them (through a scripted runner).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "ScriptedProcessRunner.h"
#include "TempDir.h"
#include "mycommon/dialogs/Alerts.h"
#include "platform/os/NativeDialogs.h"

namespace {

using testsupport::ScriptedProcessRunner;

// Sets the update server variable for one test's scope and unsets it on destruction, so later
// tests see no setting rather than an earlier value.
class UpdateServer {
public:
    explicit UpdateServer(const char* server) { setenv("TARVON_UPDATE_SERVER", server, 1); }
    ~UpdateServer() { unsetenv("TARVON_UPDATE_SERVER"); }
};

// The dialog text joins heading and message with a blank line, heading first. The test looks for
// that exact --text argument in the first recorded call.
TEST(Alerts, MessageBoxPutsTheHeadingFirst) {
    ScriptedProcessRunner runner;
    runner.answer(0);
    DesktopDialog dialog;
    ASSERT_TRUE(myAlertBox(dialog, "Could not load the patch.", "Tarvon Error"));
    EXPECT_TRUE(dialog.poll());
    const auto& argv = runner.calls.at(0);
    EXPECT_NE(std::find(argv.begin(), argv.end(), "--text=Tarvon Error\n\nCould not load the patch."), argv.end());
}

// Each round opens two dialogs, so it scripts two answers. Exit status 0 must read as 1 (OK) and
// status 1 as 0.
TEST(Alerts, OkCancelAnswers) {
    for (int exitCode : {0, 1}) {
        ScriptedProcessRunner runner;
        runner.answer(exitCode);
        runner.answer(exitCode);
        DesktopDialog dialog;
        ASSERT_TRUE(OKCancelAlert(dialog, "Are you sure you want to clear the pattern?", "ignored"));
        ASSERT_TRUE(dialog.poll());
        EXPECT_EQ(myOKCancelAnswer(dialog), exitCode == 0 ? 1 : 0);
        ASSERT_TRUE(myOkCancelBox(dialog, "Sure?", "ignored"));
        ASSERT_TRUE(dialog.poll());
        EXPECT_EQ(myOKCancelAnswer(dialog) == 1, exitCode == 0);
    }
}

// The version is percent-encoded into the query with uppercase hex. Space becomes %20, &, = and #
// are escaped, ~ _ - pass through, bytes above ASCII become %XX, and an empty version gives an
// empty query.
TEST(Alerts, UpdateAddressEncodesTheVersion) {
    UpdateServer server("https://updates.test/tarvon");
    struct Case { const char* version; const char* query; };
    const Case cases[] = {{"2.0.0.0", "2.0.0.0"},
                          {"2.0 beta", "2.0%20beta"},
                          {"1&x=2#f", "1%26x%3D2%23f"},
                          {"", ""},
                          {"\xc3\xa9~_-", "%C3%A9~_-"}};
    for (const Case& c : cases) {
        char address[256];
        ASSERT_TRUE(update_page_address(c.version, address, sizeof address));
        EXPECT_EQ(std::string(address), std::string("https://updates.test/tarvon/checkUpdate.php?version=") + c.query);
    }
}

// 300 characters cannot fit in 256 bytes, and the 48-character address for "2.0" cannot fit in 20.
// Either way the result is false and the buffer is left as an empty string.
TEST(Alerts, UpdateAddressThatDoesNotFitIsRefused) {
    UpdateServer server("https://updates.test");
    char address[256];
    EXPECT_FALSE(update_page_address(std::string(300, 'v').c_str(), address, sizeof address));
    EXPECT_STREQ(address, "");
    char small[20];
    EXPECT_FALSE(update_page_address("2.0", small, sizeof small));
    EXPECT_STREQ(small, "");
}

// The update check runs exactly one process, xdg-open, with the page address built as above.
TEST(Alerts, UpdateCheckOpensThePageInTheBrowser) {
    UpdateServer server("https://updates.test/t2");
    ScriptedProcessRunner runner;
    runner.answer(0);
    checkForUpdate("2.0.0.0");
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0],
              (std::vector<std::string>{"xdg-open", "https://updates.test/t2/checkUpdate.php?version=2.0.0.0"}));
}

TEST(Alerts, BuiltInUpdateServerWithoutSetting) {
    unsetenv("TARVON_UPDATE_SERVER");
    EXPECT_EQ(std::string(update_server()).rfind("https://", 0), 0u);
}

TEST(Alerts, FileExists) {
    testsupport::TempDir dir;
    const std::string path = dir.file("here.txt");
    EXPECT_FALSE(myFileExists(path.c_str()));
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(myFileExists(path.c_str()));
    // An empty path and a null path both count as missing.
    EXPECT_FALSE(myFileExists(""));
    EXPECT_FALSE(myFileExists(nullptr));
}

TEST(Alerts, DebugStringIsWrittenVerbatim) {
    testing::internal::CaptureStdout();
    // The string is not used as a format, so %d comes out literally.
    printDebugString("value %d\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "value %d\n");
}

}  // namespace
