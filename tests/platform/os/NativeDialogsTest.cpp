// The dialog functions as the desktop's programs see them: the argument
// lists handed to the runner, the answers parsed back, cancel and failure
// leaving the caller's buffers alone, over-long answers cut and terminated;
// and none of them waiting for the user.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "ScriptedProcessRunner.h"
#include "TempDir.h"
#include "Watchdog.h"
#include "platform/os/DesktopDialogs.h"
#include "platform/os/NativeDialogs.h"

namespace {

using testsupport::ScriptedProcessRunner;

// A whole argument must equal arg; a substring or prefix does not count.
bool hasArgument(const std::vector<std::string>& argv, const std::string& arg) {
    return std::find(argv.begin(), argv.end(), arg) != argv.end();
}

// Looks in on a dialog whose scripted program answers at once (a save
// panel's question about replacing a file takes a second look).
bool answered(DesktopDialog& dialog) {
    // Four looks leave room for a panel followed by its replace question. A false result means the
    // dialog still had no answer.
    for (int look = 0; look < 4; ++look)
        if (dialog.poll()) return true;
    return false;
}

// The calls shown and answered at once, read as the caller's idle reads them.
void alertBox(const char* body, const char* heading) {
    DesktopDialog dialog;
    // Each wrapper shows the dialog, requires it to be answered and then reads the answer from the
    // same local DesktopDialog before it goes out of scope.
    ASSERT_TRUE(myAlertBox2(dialog, body, heading));
    EXPECT_TRUE(answered(dialog));
}
int okCancel(const char* message, const char* heading) {
    DesktopDialog dialog;
    // -1 marks a dialog that could not be shown, kept apart from 0 for Cancel.
    if (!myOKCancelCocoaAlert(dialog, message, heading)) return -1;
    EXPECT_TRUE(answered(dialog));
    return myOKCancelAnswer(dialog);
}
// types is a null-terminated list of extensions.
bool openSingleFile(const char* folder, const char* const* types, const char* title, char* out, size_t max) {
    DesktopDialog dialog;
    if (!myOpenSingleFile(dialog, folder, types, title)) return false;
    EXPECT_TRUE(answered(dialog));
    // The chosen path is copied into out, using at most max bytes including the terminator.
    return myChosenFile(dialog, out, max);
}
bool openSingleFile(const char* folder, const char* type, const char* title, char* out, size_t max) {
    DesktopDialog dialog;
    if (!myOpenSingleFile(dialog, folder, type, title)) return false;
    EXPECT_TRUE(answered(dialog));
    return myChosenFile(dialog, out, max);
}
bool saveSingleFile(const char* folder, const char* type, const char* title, char* out, size_t max) {
    DesktopDialog dialog;
    if (!mySaveSingleFile(dialog, folder, type, title)) return false;
    EXPECT_TRUE(answered(dialog));
    return myChosenFile(dialog, out, max);
}
bool openMultipleFiles(const char* folder, const char* type, const char* title, myFilenameSet* set) {
    DesktopDialog dialog;
    if (!myOpenMultipleFiles(dialog, folder, type, title)) return false;
    EXPECT_TRUE(answered(dialog));
    // Fills set from the answer; set->count keeps its old value when nothing is chosen.
    return myChosenFiles(dialog, set);
}

TEST(NativeDialogs, MessageBoxShowsHeadingAboveBodyAsPlainText) {
    // The runner records each argument list in calls and hands back the queued answers in order.
    ScriptedProcessRunner runner;
    runner.answer(0);
    alertBox("Body <b>&amp; text", "Heading");
    ASSERT_EQ(runner.calls.size(), 1u);
    const auto& argv = runner.calls[0];
    EXPECT_EQ(argv[0], "zenity");
    EXPECT_TRUE(hasArgument(argv, "--info"));
    EXPECT_TRUE(hasArgument(argv, "--no-markup"));
    EXPECT_TRUE(hasArgument(argv, "--title=Heading"));
    // The heading is both the window title and the first line of the text, followed by a blank
    // line and the body. With --no-markup, the tags and the entity stay literal.
    EXPECT_TRUE(hasArgument(argv, "--text=Heading\n\nBody <b>&amp; text"));
}

// The alert on its own: the same dialog, started to go on alone; a missing
// program or display is a failure the caller can tell.
TEST(NativeDialogs, AMessageBoxOnItsOwnIsTheSameAlertLeftToRunAlone) {
    ScriptedProcessRunner runner;
    runner.answer(0);
    EXPECT_TRUE(myAlertBox2OnItsOwn("Body <b>&amp; text", "Heading"));
    // The detach option is the only difference between the two forms: the argument list matches
    // that of the waited alert below.
    EXPECT_TRUE(runner.lastOptions.detach);
    alertBox("Body <b>&amp; text", "Heading");
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_EQ(runner.calls[0], runner.calls[1]);
    // Nothing is left running after either form.
    EXPECT_EQ(runner.running(), 0);

    // When the program cannot be found, the call fails and stderr names zenity.
    runner.answerStatus(ProcessResult::kNotFound);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(myAlertBox2OnItsOwn("Body", "Heading"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("zenity"), std::string::npos);

    unsetenv("DISPLAY");
    testing::internal::CaptureStderr();
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedWayland = wayland ? wayland : "";
    unsetenv("WAYLAND_DISPLAY");
    // With neither display variable set, the call fails before running anything. calls stays at 3:
    // the two alerts plus the not-found attempt.
    EXPECT_FALSE(myAlertBox2OnItsOwn("Body", "Heading"));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(runner.calls.size(), 3u);
    if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

TEST(NativeDialogs, OkCancelShowsOnlyTheMessageAndMapsTheAnswer) {
    struct Case { int exitCode; int expected; };
    // Exit 0 maps to 1 (OK); every other exit code here, 1, 5 or 255, maps to 0.
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{5, 0}, Case{255, 0}}) {
        ScriptedProcessRunner runner;
        runner.answer(c.exitCode);
        EXPECT_EQ(okCancel("Are you sure you want to clear the pattern?", "Heading not shown"),
                  c.expected);
        const auto& argv = runner.calls.at(0);
        EXPECT_TRUE(hasArgument(argv, "--question"));
        EXPECT_TRUE(hasArgument(argv, "--no-markup"));
        EXPECT_TRUE(hasArgument(argv, "--ok-label=OK"));
        EXPECT_TRUE(hasArgument(argv, "--cancel-label=Cancel"));
        EXPECT_TRUE(hasArgument(argv, "--text=Are you sure you want to clear the pattern?"));
        // The heading argument is dropped: no element of the argument list contains it.
        for (const std::string& a : argv) EXPECT_EQ(a.find("Heading not shown"), std::string::npos);
    }
}

TEST(NativeDialogs, OpenPanelOffersTheListedTypesAndReturnsThePath) {
    ScriptedProcessRunner runner;
    // The trailing newline of the program's output is not part of the returned path.
    runner.answer(0, "/home/u/patterns/acid line.pat\n");
    char out[1024] = "unchanged";
    const char* const types[] = {"pat", "rbs", nullptr};
    ASSERT_TRUE(openSingleFile("/home/u/patterns", types, "Import Pattern", out, sizeof out));
    EXPECT_STREQ(out, "/home/u/patterns/acid line.pat");
    const auto& argv = runner.calls.at(0);
    EXPECT_TRUE(hasArgument(argv, "--file-selection"));
    EXPECT_TRUE(hasArgument(argv, "--title=Import Pattern"));
    // The folder is passed with a trailing slash added.
    EXPECT_TRUE(hasArgument(argv, "--filename=/home/u/patterns/"));
    // The filter joins the types with ", " for the label, and after the bar it turns each type
    // into a *.ext pattern.
    EXPECT_TRUE(hasArgument(argv, "--file-filter=pat, rbs | *.pat *.rbs"));
    EXPECT_FALSE(hasArgument(argv, "--save"));
    EXPECT_FALSE(hasArgument(argv, "--multiple"));
}

TEST(NativeDialogs, OneTypeFormOffersOnlyThatType) {
    ScriptedProcessRunner runner;
    runner.answer(0, "/s/x.skn\n");
    char out[64];
    ASSERT_TRUE(openSingleFile("/s", "skn", "Select Skin", out, sizeof out));
    EXPECT_TRUE(hasArgument(runner.calls.at(0), "--file-filter=skn | *.skn"));
}

TEST(NativeDialogs, SavePanelAddsTheExtensionWhenLeftOut) {
    struct Case { const char* answer; const char* expected; };
    // The extension is matched without regard to case. A different extension gets .tarv added
    // after it, and a dot in a folder name does not count as an extension.
    const Case cases[] = {
        {"/p/bass\n", "/p/bass.tarv"},
        {"/p/bass.tarv\n", "/p/bass.tarv"},
        {"/p/BASS.TARV\n", "/p/BASS.TARV"},
        {"/p/bass.txt\n", "/p/bass.txt.tarv"},
        {"/p.d/bass\n", "/p.d/bass.tarv"},
    };
    for (const Case& c : cases) {
        ScriptedProcessRunner runner;
        runner.answer(0, c.answer);
        char out[256];
        ASSERT_TRUE(saveSingleFile("/p", "tarv", "Save Patch", out, sizeof out));
        EXPECT_STREQ(out, c.expected);
        const auto& argv = runner.calls.at(0);
        EXPECT_TRUE(hasArgument(argv, "--save"));
        // The panel itself is asked to confirm before overwriting the name it returns.
        EXPECT_TRUE(hasArgument(argv, "--confirm-overwrite"));
    }
}

TEST(NativeDialogs, SavePanelAsksBeforeReplacingTheFileWithTheAddedExtension) {
    testsupport::TempDir dir;
    // An empty bass.tarv is created, so adding the extension to "bass" lands on a name that
    // already exists.
    const std::string existing = dir.file("bass.tarv");
    std::fclose(std::fopen(existing.c_str(), "w"));
    struct Case { int questionExit; bool saved; };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        ScriptedProcessRunner runner;
        // The first queued answer is the panel's path without the extension; the second is the
        // exit code of the replace question.
        runner.answer(0, dir.file("bass") + "\n");
        runner.answer(c.questionExit);
        char out[512] = "untouched";
        EXPECT_EQ(saveSingleFile(dir.path().c_str(), "tarv", "Save Patch", out, sizeof out), c.saved);
        // Exit 0 on the question keeps the extended path. Exit 1 makes the call return false and
        // leaves out as it was.
        EXPECT_EQ(std::string(out), c.saved ? existing : "untouched");
        ASSERT_EQ(runner.calls.size(), 2u);
        EXPECT_TRUE(hasArgument(runner.calls[1], "--question"));
        // The question names only the file, not its folder.
        EXPECT_TRUE(hasArgument(runner.calls[1], "--text=A file named \"bass.tarv\" already exists. Do you want to replace it?"));
    }
    // A new name, or one the panel itself asked about, needs no question.
    for (const std::string& answer : {dir.file("lead"), existing}) {
        ScriptedProcessRunner runner;
        runner.answer(0, answer + "\n");
        char out[512];
        EXPECT_TRUE(saveSingleFile(dir.path().c_str(), "tarv", "Save Patch", out, sizeof out));
        // Each case makes one call: no question follows when the extended name is new or when the
        // panel's answer already carried the extension.
        EXPECT_EQ(runner.calls.size(), 1u);
    }
}

TEST(NativeDialogs, CancelAndFailureLeaveTheBufferUntouched) {
    struct Case { ProcessResult::Ending status; int exitCode; };
    // Cancel (exit 1), error (exit 255), a missing program, a timeout, and exit 0 with empty
    // output all count as no choice.
    const Case cases[] = {{ProcessResult::kExited, 1}, {ProcessResult::kExited, 255}, {ProcessResult::kNotFound, -1},
                          {ProcessResult::kTimedOut, -1}, {ProcessResult::kExited, 0} /* empty answer */};
    for (const Case& c : cases) {
        ScriptedProcessRunner runner;
        if (c.status == ProcessResult::kExited)
            runner.answer(c.exitCode, "");
        else
            runner.answerStatus(c.status);
        char out[32];
        // The buffer is filled with 'q' and kept in a copy, so any byte written, terminator
        // included, would show in the memcmp.
        std::memset(out, 'q', sizeof out);
        char before[32];
        std::memcpy(before, out, sizeof out);
        EXPECT_FALSE(openSingleFile("/", "pat", "t", out, sizeof out));
        EXPECT_FALSE(saveSingleFile("/", "pat", "t", out, sizeof out));
        EXPECT_EQ(std::memcmp(out, before, sizeof out), 0);
        myFilenameSet set;
        // set.count must keep this value through the failed call.
        set.count = 77;
        EXPECT_FALSE(openMultipleFiles("/", "pat", "t", &set));
        EXPECT_EQ(set.count, 77);
    }
}

TEST(NativeDialogs, OverlongAnswerIsCutAndTerminated) {
    // With max 1 only the terminator fits. With max 8 the result is "/a/very", the first 7
    // characters.
    for (size_t max : {size_t(1), size_t(2), size_t(8), size_t(16)}) {
        ScriptedProcessRunner runner;
        runner.answer(0, "/a/very/long/path/name.pat\n");
        char out[32];
        std::memset(out, 'q', sizeof out);
        ASSERT_TRUE(openSingleFile("/", "pat", "t", out, max));
        EXPECT_EQ(std::strlen(out), max - 1);
        EXPECT_EQ(std::string(out), std::string("/a/very/long/path/name.pat").substr(0, max - 1));
        // out[max] is the first byte outside the allowed size and must still hold the 'q' fill.
        EXPECT_EQ(out[max], 'q');   // nothing written past max
    }
}

TEST(NativeDialogs, MultiplePanelKeepsSelectionOrderAndAtMost128Paths) {
    // 130 exceeds the capacity, so the count is capped and the first entries are kept in order.
    for (int chosen : {1, 3, 128, 130}) {
        std::string answer;
        for (int i = 0; i < chosen; ++i) answer += "/f/file" + std::to_string(i) + ".pat\n";
        ScriptedProcessRunner runner;
        runner.answer(0, answer);
        auto set = std::make_unique<myFilenameSet>();
        ASSERT_TRUE(openMultipleFiles("/f", "pat", "Open", set.get()));
        EXPECT_EQ(set->count, std::min(chosen, kFilenameSetCapacity));
        for (int i = 0; i < set->count; ++i) EXPECT_EQ(std::string(set->names[i]), "/f/file" + std::to_string(i) + ".pat");
        EXPECT_TRUE(hasArgument(runner.calls.at(0), "--multiple"));
        // Paths are asked for one per line, matching the newline-separated answer.
        EXPECT_TRUE(hasArgument(runner.calls.at(0), "--separator=\n"));
    }
}

TEST(NativeDialogs, OverlongEntryOfTheMultipleSetIsCut) {
    ScriptedProcessRunner runner;
    // The first entry is 401 characters long. It is cut to the slot size minus the terminator, and
    // the next entry still arrives.
    runner.answer(0, "/" + std::string(400, 'x') + "\n/short.pat\n");
    auto set = std::make_unique<myFilenameSet>();
    ASSERT_TRUE(openMultipleFiles("/", "pat", "Open", set.get()));
    ASSERT_EQ(set->count, 2);
    EXPECT_EQ(std::strlen(set->names[0]), size_t(kFilenameSetPathSize - 1));
    EXPECT_STREQ(set->names[1], "/short.pat");
}

TEST(NativeDialogs, FilesAndAddressesGoToTheOpenerWithoutWaiting) {
    struct Case { const char* given; const char* passed; };
    const Case cases[] = {{"/data/Gui.ini", "/data/Gui.ini"},
                          {"https://example.org/a b?x=1;y", "https://example.org/a b?x=1;y"},
                          {"--help", "./--help"}};
    for (const Case& c : cases) {
        ScriptedProcessRunner runner;
        runner.answer(0);
        myOpenFile(c.given);
        ASSERT_EQ(runner.calls.size(), 1u);
        EXPECT_EQ(runner.calls[0], (std::vector<std::string>{"xdg-open", c.passed}));
        // The opener is started detached, like the alert that runs on its own.
        EXPECT_TRUE(runner.lastOptions.detach);
    }
    ScriptedProcessRunner runner;
    runner.answer(0);
    // myOpenURL2 takes the same route and hands the address over as the single argument after
    // xdg-open.
    myOpenURL2("https://example.org/checkUpdate.php?version=2.0.0.0");
    EXPECT_EQ(runner.calls.at(0), (std::vector<std::string>{"xdg-open", "https://example.org/checkUpdate.php?version=2.0.0.0"}));
}

TEST(NativeDialogs, MissingDialogProgramIsAFailureWithOneLineOnStderr) {
    ScriptedProcessRunner runner;
    runner.answerStatus(ProcessResult::kNotFound);
    testing::internal::CaptureStderr();
    DesktopDialog dialog;
    // showFilePanel succeeds even though the program is missing; the failure shows at the first
    // poll as kFailed.
    ASSERT_TRUE(dialog.showFilePanel(FilePanelRequest{}));
    ASSERT_TRUE(dialog.poll());
    EXPECT_EQ(dialog.outcome(), DialogOutcome::kFailed);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("zenity"), std::string::npos);
    // The stderr line names the program, and a failed dialog has an empty file list.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_TRUE(dialog.files().empty());
}

TEST(NativeDialogs, NoDisplayFailsWithoutStartingAnything) {
    ScriptedProcessRunner runner;
    unsetenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedWayland = wayland ? wayland : "";
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    DesktopDialog dialog;
    ASSERT_TRUE(dialog.showQuestion("q"));
    ASSERT_TRUE(dialog.poll());
    EXPECT_EQ(dialog.outcome(), DialogOutcome::kFailed);
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    // The display check comes first, so the runner never saw a call.
    EXPECT_TRUE(runner.calls.empty());
    if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

TEST(NativeDialogs, RealMissingProgramDoesNotHang) {
    // The system runner, a program that is not there: false at once.
    setProcessRunner(nullptr);
    const char* path = std::getenv("PATH");
    const std::string savedPath = path ? path : "";
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display ? display : "";
    // PATH points at a folder that does not exist, while DISPLAY is set so that the display check
    // passes and the program lookup is what fails.
    setenv("PATH", "/nonexistent-tarvon", 1);
    setenv("DISPLAY", ":tarvon-test", 1);
    testing::internal::CaptureStderr();
    char out[16] = "same";
    EXPECT_FALSE(openSingleFile("/", "pat", "t", out, sizeof out));
    // Here showing succeeds, and the failure then reads as 0, Cancel, not the -1 of a dialog that
    // could not be shown.
    EXPECT_EQ(okCancel("m", ""), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(out, "same");
    // Stderr gets one line per failed dialog, two in all.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2);
    // Both variables are restored so that later tests see the environment they started with.
    setenv("PATH", savedPath.c_str(), 1);
    if (display) setenv("DISPLAY", savedDisplay.c_str(), 1); else unsetenv("DISPLAY");
}

TEST(NativeDialogs, ADialogReturnsAtOnceAndIsAnsweredAtALaterLook) {
    ScriptedProcessRunner runner;
    // Held answers stay back until releaseAnswers, so the program still looks open.
    runner.holdAnswers();
    runner.answer(0, "/p/late.pat\n");
    DesktopDialog dialog;
    ASSERT_TRUE(myOpenSingleFile(dialog, "/p", "pat", "Import Pattern"));
    char out[64] = "untouched";
    for (int look = 0; look < 5; ++look) {
        EXPECT_FALSE(dialog.poll());
        EXPECT_TRUE(dialog.isOpen());
        // While the dialog is open, no chosen file is reported and out is not written.
        EXPECT_FALSE(myChosenFile(dialog, out, sizeof out));
    }
    // One dialog at a time: nothing new is shown while it is open.
    EXPECT_FALSE(myAlertBox2(dialog, "body", "heading"));
    EXPECT_FALSE(mySaveSingleFile(dialog, "/p", "pat", "Export"));
    // Only the open panel reached the runner; the refused alert and save panel started nothing.
    EXPECT_EQ(runner.calls.size(), 1u);
    EXPECT_STREQ(out, "untouched");

    runner.releaseAnswers();
    ASSERT_TRUE(dialog.poll());
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_FALSE(dialog.poll()) << "the answer is reported once";
    ASSERT_TRUE(myChosenFile(dialog, out, sizeof out));
    EXPECT_STREQ(out, "/p/late.pat");
    // The program finished on its own: nothing is running and nothing was killed.
    EXPECT_EQ(runner.running(), 0);
    EXPECT_EQ(runner.killed(), 0);
    // Answered, the dialog takes the next one.
    runner.answer(0);
    // The same DesktopDialog can be used again once its answer has been read.
    EXPECT_TRUE(myOKCancelCocoaAlert(dialog, "again?", ""));
    ASSERT_TRUE(dialog.poll());
    EXPECT_EQ(myOKCancelAnswer(dialog), 1);
}

TEST(NativeDialogs, ClosingAnOpenDialogEndsItsProgramAndReportsNothing) {
    struct Case { const char* what; bool destroy; };
    for (const Case c : {Case{"cancel", false}, Case{"destroyed", true}}) {
        ScriptedProcessRunner runner;
        runner.holdAnswers();
        runner.answer(0, "/p/x.pat\n");
        // The dialog is held on the heap so the destroy case can end it mid-dialog with reset().
        auto dialog = std::make_unique<DesktopDialog>();
        ASSERT_TRUE(myOpenSingleFile(*dialog, "/p", "pat", "t"));
        EXPECT_EQ(runner.running(), 1) << c.what;
        if (c.destroy) {
            dialog.reset();
        } else {
            // cancel ends the program, and the answer released afterwards is not reported.
            dialog->cancel();
            runner.releaseAnswers();
            EXPECT_FALSE(dialog->poll()) << c.what;
            char out[16] = "same";
            EXPECT_FALSE(myChosenFile(*dialog, out, sizeof out));
            EXPECT_STREQ(out, "same");
        }
        EXPECT_EQ(runner.running(), 0) << c.what;
        // Either way, the held program is killed exactly once and none remains running.
        EXPECT_EQ(runner.killed(), 1) << c.what;
    }
}

TEST(NativeDialogs, SavePanelsQuestionIsAskedWithoutWaitingEither) {
    testsupport::TempDir dir;
    std::fclose(std::fopen(dir.file("bass.tarv").c_str(), "w"));
    ScriptedProcessRunner runner;
    // The panel's answer names an existing file once .tarv is added, so a replace question
    // follows.
    runner.answer(0, dir.file("bass") + "\n");
    runner.holdAnswers();
    runner.answer(0);
    DesktopDialog dialog;
    ASSERT_TRUE(mySaveSingleFile(dialog, dir.path().c_str(), "tarv", "Save Patch"));
    runner.releaseAnswers();
    EXPECT_FALSE(dialog.poll());   // the panel answered: the question is up now
    runner.holdAnswers();
    // While the question's answer is held, each look returns false and the dialog stays open.
    EXPECT_FALSE(dialog.poll());
    EXPECT_TRUE(dialog.isOpen());
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_TRUE(hasArgument(runner.calls[1], "--question"));
    runner.releaseAnswers();
    ASSERT_TRUE(dialog.poll());
    char out[512];
    ASSERT_TRUE(myChosenFile(dialog, out, sizeof out));
    // The result is the extended path that the question confirmed.
    EXPECT_EQ(std::string(out), dir.file("bass.tarv"));
}

// The system runner with a stand-in dialog program on PATH: the dialog is
// answered through a real pipe, and one closed unanswered leaves no process.
class StandInDialogProgram {
public:
    // Writes a shell script named zenity into the temporary folder, puts that folder first on
    // PATH, sets DISPLAY and selects the system runner, so the real process machinery runs the
    // script.
    explicit StandInDialogProgram(const std::string& script) {
        const std::string program = dir.file("zenity");
        std::FILE* f = std::fopen(program.c_str(), "w");
        std::fputs(("#!/bin/sh\n" + script).c_str(), f);
        std::fclose(f);
        // Mode 0755 makes the script executable, so the lookup on PATH can run it.
        chmod(program.c_str(), 0755);
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        setenv("PATH", (dir.path().string() + ":" + savedPath).c_str(), 1);
        const char* display = std::getenv("DISPLAY");
        hadDisplay = display != nullptr;
        if (display) savedDisplay = display;
        setenv("DISPLAY", ":tarvon-test", 1);
        setProcessRunner(nullptr);
    }
    // PATH and DISPLAY return to their saved values; DISPLAY is unset again if it was unset
    // before.
    ~StandInDialogProgram() {
        setenv("PATH", savedPath.c_str(), 1);
        if (hadDisplay) setenv("DISPLAY", savedDisplay.c_str(), 1); else unsetenv("DISPLAY");
    }
    std::string file(const char* name) const { return dir.file(name); }

private:
    // dir is declared first, so it is constructed before the constructor body uses it and
    // destroyed only after the destructor has restored PATH.
    testsupport::TempDir dir;
    std::string savedPath, savedDisplay;
    bool hadDisplay = false;
};

TEST(NativeDialogs, RealProgramIsAnsweredAtALaterLook) {
    // The script answers after 0.3 s.
    StandInDialogProgram program("sleep 0.3; echo /p/chosen.pat\n");
    DesktopDialog dialog;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(myOpenSingleFile(dialog, "/p", "pat", "t"));
    EXPECT_FALSE(dialog.poll());
    // The show and the first look both return in under 250 ms, before the script could have
    // answered.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    testsupport::Watchdog dog("the stand-in dialog's answer");
    while (!dialog.poll()) usleep(5000);
    char out[64];
    ASSERT_TRUE(myChosenFile(dialog, out, sizeof out));
    EXPECT_STREQ(out, "/p/chosen.pat");
}

TEST(NativeDialogs, RealProgramClosedUnansweredIsEndedAndReaped) {
    // The script records its own pid beside itself. exec keeps that pid for sleep, so the recorded
    // process is the one holding the dialog open.
    StandInDialogProgram program("echo $$ > \"$(dirname \"$0\")/pid\"; exec sleep 30\n");
    DesktopDialog dialog;
    ASSERT_TRUE(myAlertBox2(dialog, "b", "h"));
    long pid = 0;
    {
        testsupport::Watchdog dog("the stand-in dialog's start");
        while (pid == 0) {
            EXPECT_FALSE(dialog.poll());
            if (std::FILE* f = std::fopen(program.file("pid").c_str(), "r")) {
                // A failed read, as with a file not yet written, resets pid so the loop looks
                // again.
                if (std::fscanf(f, "%ld", &pid) != 1) pid = 0;
                std::fclose(f);
            }
            usleep(5000);
        }
    }
    // Signal 0 only probes whether the process exists.
    ASSERT_EQ(kill(static_cast<pid_t>(pid), 0), 0) << "running";
    const auto start = std::chrono::steady_clock::now();
    dialog.cancel();
    // cancel must return well before the script's 30 s sleep ends.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Gone, not a zombie: nobody is left to reap it.
    EXPECT_EQ(kill(static_cast<pid_t>(pid), 0), -1);
    // A zombie would still let kill return 0, so ESRCH shows that the process was both ended and
    // reaped.
    EXPECT_EQ(errno, ESRCH);
}

TEST(NativeDialogs, HomeFolderAndBundleResource) {
    char home[512];
    // Fills home with a non-empty folder path.
    getDocumentsDirectoryMac(home, sizeof home);
    EXPECT_GT(std::strlen(home), 0u);
    char small[2];
    getDocumentsDirectoryMac(small, sizeof small);
    // With a 2-byte buffer, the path is cut to one character plus the terminator.
    EXPECT_EQ(std::strlen(small), 1u);
    char bundle[1024];
    // The test executable has no generator.dat beside it.
    EXPECT_EQ(makeBundlePathMac(bundle, sizeof bundle), nullptr);
}

}  // namespace
