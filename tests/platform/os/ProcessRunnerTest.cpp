// The system runner against real programs: arguments reach the program
// literally, output is captured, missing programs and hung programs end
// with a clear status instead of a hang; a started program is looked in on
// without waiting and never outlives its owner.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "TempDir.h"
#include "Watchdog.h"
#include "platform/os/ProcessRunner.h"

namespace {

ProcessResult runProgram(const std::vector<std::string>& argv, ProcessOptions options = {}) {
    SystemProcessRunner runner;
    return runner.run(argv, options);
}

TEST(ProcessRunner, ArgumentsReachTheProgramLiterally) {
    // Shell syntax in an argument is only text: no shell ever sees it.
    const std::vector<std::string> texts = {"plain", "two words", "$(id); echo x > /dev/null", "'quoted' \"too\"",
                                            "--text=<b>not markup</b>", ""};
    for (const std::string& text : texts) {
        const ProcessResult r = runProgram({"printf", "%s", text});
        EXPECT_EQ(r.status, ProcessResult::kExited) << text;
        EXPECT_EQ(r.exitCode, 0) << text;
        EXPECT_EQ(r.output, text);
    }
}

TEST(ProcessRunner, ExitCodesAreReported) {
    EXPECT_EQ(runProgram({"true"}).exitCode, 0);
    const ProcessResult r = runProgram({"false"});
    EXPECT_EQ(r.status, ProcessResult::kExited);
    EXPECT_EQ(r.exitCode, 1);
}

TEST(ProcessRunner, MissingProgramIsNotFound) {
    for (bool detach : {false, true}) {
        ProcessOptions options;
        options.detach = detach;
        const auto start = std::chrono::steady_clock::now();
        const ProcessResult r = runProgram({"tarvon-no-such-program-here"}, options);
        EXPECT_EQ(r.status, ProcessResult::kNotFound) << "detach " << detach;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
}

TEST(ProcessRunner, HungProgramIsEndedAfterTheTimeout) {
    for (bool capture : {true, false}) {
        ProcessOptions options;
        options.timeoutMs = 200;
        options.captureOutput = capture;
        const auto start = std::chrono::steady_clock::now();
        const ProcessResult r = runProgram({"sleep", "30"}, options);
        EXPECT_EQ(r.status, ProcessResult::kTimedOut) << "capture " << capture;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
}

TEST(ProcessRunner, OutputIsKeptUpToTheLimit) {
    ProcessOptions options;
    options.outputLimit = 10;
    const ProcessResult r = runProgram({"printf", "%s", "0123456789abcdef"}, options);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "0123456789");
}

TEST(ProcessRunner, DetachedProgramDoesNotHoldTheCaller) {
    ProcessOptions options;
    options.detach = true;
    const auto start = std::chrono::steady_clock::now();
    const ProcessResult r = runProgram({"sleep", "3"}, options);
    EXPECT_EQ(r.status, ProcessResult::kExited);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(ProcessRunner, ProgramDoesNotInheritTheCallersFiles) {
    // A descriptor the caller left open for its children by mistake.
    const int fd = dup2(STDERR_FILENO, 57);
    ASSERT_EQ(fd, 57);
    const ProcessResult r = runProgram({"ls", "/proc/self/fd"});
    close(fd);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output.find("57"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1\n"), std::string::npos) << r.output;   // its own output stays
}

TEST(ProcessRunner, EmptyArgumentListFails) { EXPECT_EQ(runProgram({}).status, ProcessResult::kFailed); }

// Polls a started program to its end.
ProcessResult pollToEnd(ChildProcess& child) {
    testsupport::Watchdog dog("a started program's end");
    ProcessResult r;
    while (!child.poll(r)) usleep(2000);
    return r;
}

TEST(ProcessRunner, StartedProgramIsNotWaitedFor) {
    // The program ends only once the test has seen start() return and made
    // the file it waits for: a start() that waited for it would never return.
    testsupport::Watchdog dog("a start() whose program waits for the caller");
    testsupport::TempDir dir;
    const std::string go = dir.file("go");
    SystemProcessRunner runner;
    auto child = runner.start(
        {"sh", "-c", "while [ ! -e \"$1\" ]; do sleep 0.01; done; printf done; exit 3", "sh", go}, ProcessOptions{});
    ProcessResult r;
    EXPECT_FALSE(child->poll(r)) << "the program still waits";
    std::ofstream(go) << "go";
    r = pollToEnd(*child);
    EXPECT_EQ(r.status, ProcessResult::kExited);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.output, "done");
    EXPECT_TRUE(child->poll(r)) << "ended stays ended";
}

TEST(ProcessRunner, StartedProgramThatCannotStartEndsAtTheFirstLook) {
    SystemProcessRunner runner;
    ProcessResult r;
    EXPECT_TRUE(runner.start({"tarvon-no-such-program-here"}, ProcessOptions{})->poll(r));
    EXPECT_EQ(r.status, ProcessResult::kNotFound);
    EXPECT_TRUE(runner.start({}, ProcessOptions{})->poll(r));
    EXPECT_EQ(r.status, ProcessResult::kFailed);
}

TEST(ProcessRunner, StartedProgramsLongOutputIsTakenWhileItRuns) {
    // More than a pipe holds: the program would block for ever on a full
    // pipe if its output were only read at its end.
    SystemProcessRunner runner;
    auto child = runner.start({"head", "-c", "300000", "/dev/zero"}, ProcessOptions{});
    const ProcessResult r = pollToEnd(*child);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output.size(), 300000u);
}

TEST(ProcessRunner, DroppingAStartedProgramEndsAndReapsIt) {
    SystemProcessRunner runner;
    auto child = runner.start({"sh", "-c", "echo $$; exec sleep 30"}, ProcessOptions{});
    ProcessResult r;
    {
        testsupport::Watchdog dog("the started program's first line");
        while (r.output.find('\n') == std::string::npos) {
            ASSERT_FALSE(child->poll(r));
            usleep(2000);
        }
    }
    const pid_t pid = static_cast<pid_t>(std::stol(r.output));
    ASSERT_EQ(kill(pid, 0), 0);
    const auto start = std::chrono::steady_clock::now();
    child.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Gone, not a zombie waiting to be reaped.
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

}  // namespace
