// What tarvon-host says to the mistakes a user makes on its command line:
// each is refused with a message that names what is wrong, a non-zero exit
// and no file written. And a plug-in named without a slash is the file in
// the current folder, as every command-line tool reads a file name.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "e2e/RenderE2eSupport.h"

namespace {

namespace fs = std::filesystem;
using e2e::pluginPath;

struct Mistake {
    const char* typed;   // what the user typed, for the failure message
    // The command line: {host}, {plugin} and {source} stand for the built
    // host, Tarvon2.so and the source tree; it runs in an empty folder of
    // its own, without an X display.
    const char* command;
    const char* score;   // written to score.txt in that folder first, when there is one
    std::vector<const char*> said;   // what the message must say
};

const Mistake kMistakes[] = {
    {"--load-chunk nosuch.bin", "{host} render {plugin} --load-chunk nosuch.bin --out out.wav", nullptr,
     {"cannot read the chunk nosuch.bin", "No such file or directory"}},
    {"--data /no/such/dir", "{host} render {plugin} --data /no/such/dir --out out.wav", nullptr,
     {"the data folder /no/such/dir", "No such file or directory"}},
    {"gui --out x.jpg", "{host} gui {plugin} --seconds 1 --out x.jpg", nullptr, {"PNG only", "x.jpg"}},
    {"--set \"Filter Cutoff=1.5\"", "{host} render {plugin} --set 'Filter Cutoff=1.5' --out out.wav", nullptr,
     {"--set Filter Cutoff=1.5", "outside 0..1"}},
    {"--set 99=0.5", "{host} render {plugin} --set 99=0.5 --out out.wav", nullptr,
     {"parameter 99 is out of range", "0..72"}},
    {"score param 99 0.5", "{host} render {plugin} --score score.txt --out out.wav", "0 param 99 0.5\n",
     {"score line 1", "parameter 99 is out of range", "0..72"}},
    {"score param 1 1.5", "{host} render {plugin} --score score.txt --out out.wav", "0 on 36 100\n0 param 1 1.5\n",
     {"score line 2", "outside 0..1"}},
    {"--set \"Output Variable=0.5\"", "{host} render {plugin} --set 'Output Variable=0.5' --out out.wav", nullptr,
     {"parameters 62 and 64", "give the index"}},
    {"--bars 0", "{host} render {plugin} --bars 0 --out out.wav", nullptr, {"--bars 0", "no samples"}},
    {"--seconds 0", "{host} render {plugin} --seconds 0 --out out.wav", nullptr, {"--seconds 0", "no samples"}},
    {"score on 36 200", "{host} render {plugin} --score score.txt --out out.wav", "0 on 36 200\n",
     {"score line 1", "velocity 200 is outside 0..127"}},
    {"score on 128 100", "{host} render {plugin} --score score.txt --out out.wav", "0 on 128 100\n",
     {"score line 1", "key 128 is outside 0..127"}},
    {"score on 36", "{host} render {plugin} --score score.txt --out out.wav", "0 on 36\n",
     {"score line 1", "velocity is missing"}},
    {"bench/compare_editor.sh without DISPLAY", "bash {source}/bench/compare_editor.sh old new", nullptr,
     {"needs an X display"}},
};

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) names.insert(entry.path().string());
    return names;
}

TEST(HostMistakes, EachIsRefusedWithItsReasonAndWritesNothing) {
    for (const Mistake& m : kMistakes) {
        testsupport::TempDir data, work;
        if (m.score) e2e::writeText(work.file("score.txt"), m.score);
        const std::set<std::string> before = filesIn(work.path());
        std::string command = m.command;
        replaceAll(command, "{host}", std::string("'") + TARVON_HOST_BIN + "'");
        replaceAll(command, "{plugin}", "'" + pluginPath("Tarvon2.so") + "'");
        replaceAll(command, "{source}", std::string("'") + TARVON_SOURCE_DIR + "'");
        const e2e::HostRun run = e2e::runWithDataFolder(
            data.path().string(), "env -u DISPLAY -C '" + work.path().string() + "' " + command);
        EXPECT_NE(run.exitCode, 0) << m.typed << "\n" << run.output;
        for (const char* words : m.said)
            EXPECT_NE(run.output.find(words), std::string::npos) << m.typed << "\n" << run.output;
        EXPECT_EQ(filesIn(work.path()), before) << m.typed;
    }
}

TEST(HostMistakes, APluginNamedWithoutASlashIsTheFileInTheCurrentFolder) {
    testsupport::TempDir data, work;
    const std::string host = std::string("'") + TARVON_HOST_BIN + "'";
    e2e::HostRun run = e2e::runWithDataFolder(
        data.path().string(), std::string("env -C '") + TARVON_PLUGIN_DIR + "' " + host + " info Tarvon2.so");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(e2e::infoFields(run.output)["effect name"], "Tarvon 2");
    // A name the current folder lacks is not looked for where the system
    // keeps its libraries.
    run = e2e::runWithDataFolder(data.path().string(),
                                 "env -C '" + work.path().string() + "' " + host + " info libc.so.6");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("cannot load libc.so.6"), std::string::npos) << run.output;
}

}  // namespace
