// The README's score example, taken from README.md itself so the two cannot
// drift apart, run the way a new user runs it after the main job: from the
// clone's root, with the score where the README says to save it, the data
// folder the build generated and its start-up patch. Also what --midi-mode
// does with a key in either mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/RenderE2eSupport.h"
#include "support/SignalMeasure.h"

namespace {

using namespace e2e;
using testsupport::peak;
using testsupport::rms;

std::vector<std::string> readmeLines() {
    std::ifstream in(TARVON_README);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

struct ScoreExample {
    std::string score;      // the lines of the score
    std::string command;    // the render command, its continued lines joined
    std::string scoreFile;  // where the command reads the score (--score)
    std::string wavFile;    // and writes the sound (--out, else the host's out.wav)
};

// The word after an option in a command line; empty when the option is not there.
std::string optionValue(const std::string& command, const std::string& option) {
    std::istringstream words(command);
    for (std::string word; words >> word;)
        if (word == option && words >> word) return word;
    return "";
}

// The render command that reads a score named notes.txt, and the last
// ```text block before it: the score the README tells the user to save.
ScoreExample findScoreExample(const std::vector<std::string>& lines) {
    ScoreExample example;
    std::string lastText;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "```text") {
            lastText.clear();
            for (++i; i < lines.size() && lines[i] != "```"; ++i) lastText += lines[i] + "\n";
            continue;
        }
        if (!startsWith(lines[i], "build/bin/tarvon-host render")) continue;
        std::string command = lines[i];
        while (!command.empty() && command.back() == '\\' && i + 1 < lines.size())
            command = command.substr(0, command.size() - 1) + lines[++i];
        const std::string scoreFile = optionValue(command, "--score");
        if (std::filesystem::path(scoreFile).filename() != "notes.txt") continue;
        example.score = lastText;
        example.command = command;
        example.scoreFile = scoreFile;
        example.wavFile = optionValue(command, "--out");
        if (example.wavFile.empty()) example.wavFile = "out.wav";
        return example;
    }
    return example;
}

// The build's generated data folder, copied: the plug-in writes into its
// data folder, and tests run side by side.
void copyDataFolder(const testsupport::TempDir& dir) {
    std::filesystem::copy(TARVON_DATA_FOLDER, dir.path(), std::filesystem::copy_options::recursive);
}

TEST(ReadmeScoreExample, SoundsAsWrittenWithTheStartUpPatch) {
    const ScoreExample example = findScoreExample(readmeLines());
    ASSERT_FALSE(example.command.empty()) << "no render command reading notes.txt in " << TARVON_README;
    ASSERT_NE(example.score.find(" on "), std::string::npos) << "no score with a note before it";

    testsupport::TempDir data, work;
    copyDataFolder(data);
    // The folders the main job leaves in the clone (out/) are there.
    const std::filesystem::path scoreFile = work.path() / example.scoreFile;
    std::filesystem::create_directories(scoreFile.parent_path());
    std::filesystem::create_directories((work.path() / example.wavFile).parent_path());
    writeText(scoreFile.string(), example.score);
    std::string command = example.command;
    replaceAll(command, "build/bin/tarvon-host", std::string("'") + TARVON_HOST_BIN + "'");
    replaceAll(command, "build/plugins/", std::string(TARVON_PLUGIN_DIR) + "/");
    // Run from the clone's root (env -C: the data folder's variable must
    // reach the host, not a cd).
    const HostRun run = runWithDataFolder(data.path().string(), "env -C '" + work.path().string() + "' " + command);
    ASSERT_EQ(run.exitCode, 0) << command << "\n" << run.output;

    const Stereo audio = readFloatWav((work.path() / example.wavFile).string());
    ASSERT_GT(audio.rate, 0) << run.output;
    EXPECT_GT(peak(audio.left), 0.05) << command;
    EXPECT_GT(rms(audio.left), 0.005) << command;
    // Its first note sounds from the start, not only some later event.
    EXPECT_GT(rms(range(audio.left, 0.05, 0.4, audio.rate)), 0.005) << command;
}

// A key in pattern mode picks the pattern of its number and runs it while
// held; in keys mode it plays its note. The factory patches are in pattern
// mode with patterns from 0 on, so key 36 there picks an empty pattern.
TEST(ReadmeScoreExample, MidiModeDecidesWhatAKeyDoes) {
    struct Case {
        const char* mode;
        int key;
        bool sounds;
    };
    const Case cases[] = {
        {"synth", 36, true},
        {"pattern", 36, false},
        {"pattern", 0, true},
        {"", 36, false},   // as the start-up patch has it
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        copyDataFolder(dir);
        RenderJob job;
        std::ifstream config(dir.file("Config.ini"));   // kept as generated
        std::ostringstream text;
        text << config.rdbuf();
        job.config = text.str();
        job.score = "0 on " + std::to_string(c.key) + " 100\n33075 off " + std::to_string(c.key) + "\n";
        job.options = *c.mode ? std::string("--midi-mode ") + c.mode : "";
        const RenderResult r = render(dir, job);
        ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
        const double level = rms(range(r.audio.left, 0.0, 0.75, 44100));
        if (c.sounds) {
            EXPECT_GT(level, 0.005) << c.mode << " key " << c.key;
        } else {
            EXPECT_LT(level, 1e-4) << c.mode << " key " << c.key;   // the filter's last breath only
        }
    }
}

TEST(ReadmeScoreExample, AnUnknownMidiModeIsRefused) {
    testsupport::TempDir dir;
    const HostRun run = runHost(dir, "render '" + pluginPath("Tarvon2.so") + "' --midi-mode piano --seconds 0.1");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("--midi-mode wants pattern or synth"), std::string::npos) << run.output;
}

}  // namespace
