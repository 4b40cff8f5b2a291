/*
 * Drives tarvon-host through runHost, with a fresh temporary data folder for each run, and reads
 * its info output as fields by name with infoFields. Both instrument builds are held to one
 * identity table. The effect build is checked for its category and flags, and each of the 73
 * parameter rows for a name and a label. A render of a fixed score is judged by the size of the
 * WAV file it writes, and command-line mistakes by their exit codes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "E2eSupport.h"

namespace {

using e2e::infoFields;
using e2e::pluginPath;
using e2e::runHost;

// One instrument build's expected identity; the fields left out of it are the same for both
// instrument builds.
struct Identity {
    const char* file;
    const char* name;
    const char* product;
    const char* id;
    const char* category;
    bool synth;
};

const Identity kInstrument{"Tarvon2.so", "Tarvon 2", "Quintessonic Tarvon", "tvx4 0x74767834", "2", true};
const Identity kLegacy{"Tarvon.so", "Tarvon", "Quintessonic Tarvon", "tvx3 0x74767833", "2", true};

void expectIdentity(const Identity& expected) {
    testsupport::TempDir data;
    e2e::HostRun run = runHost(data, "info '" + pluginPath(expected.file) + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto f = infoFields(run.output);
    EXPECT_EQ(f["effect name"], expected.name);
    EXPECT_EQ(f["vendor"], "Quintessonic");
    EXPECT_EQ(f["product"], expected.product);
    EXPECT_EQ(f["vendor version"], "1");
    EXPECT_EQ(f["vst version"], "2400");
    EXPECT_EQ(f["unique id"], expected.id);
    EXPECT_EQ(f["category"], expected.category);
    EXPECT_EQ(f["inputs"], "2");
    EXPECT_EQ(f["outputs"], "2");
    EXPECT_EQ(f["programs"], "1");
    EXPECT_EQ(f["parameters"], "73");
    EXPECT_NE(f["flags"].find("can-replacing"), std::string::npos);
    EXPECT_NE(f["flags"].find("program-chunks"), std::string::npos);
    // is-synth must appear exactly when the identity says synth.
    EXPECT_EQ(f["flags"].find("is-synth") != std::string::npos, expected.synth);
    EXPECT_EQ(f["output pin 0"], "\"Tarvon 1\" flags 3");
    EXPECT_EQ(f["output pin 1"], "\"Tarvon 2\" flags 3");
    EXPECT_EQ(f["canDo receiveVstMidiEvent"], "1");
    EXPECT_EQ(f["canDo receiveVstTimeInfo"], "1");
    EXPECT_EQ(f["canDo 2in2out"], "1");
    EXPECT_EQ(f["canDo sendVstMidiEvent"], "-1");
}

TEST(HostInfo, InstrumentIdentityAndFlags) { expectIdentity(kInstrument); }

TEST(HostInfo, TheInstrumentUnderItsEarlierName) { expectIdentity(kLegacy); }

// The effect build reports category 1 and no is-synth flag, while still taking two inputs.
TEST(HostInfo, EffectBuildIsAnEffectWithoutTheSynthesizerFlag) {
    testsupport::TempDir data;
    e2e::HostRun run = runHost(data, "info '" + pluginPath("TarvonFX.so") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto f = infoFields(run.output);
    EXPECT_EQ(f["category"], "1");
    EXPECT_EQ(f["flags"].find("is-synth"), std::string::npos);
    EXPECT_EQ(f["inputs"], "2");
}

TEST(HostInfo, EveryParameterHasItsName) {
    testsupport::TempDir data;
    e2e::HostRun run = runHost(data, "info '" + pluginPath("Tarvon2.so") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto f = infoFields(run.output);
    struct Case {
        int index;
        const char* name;
    } cases[] = {{0, "Master Tuning"}, {1, "Filter Cutoff"}, {9, "Tempo"}, {30, "MG Frequency"},
                 {61, "Env Follow Release"}, {64, "Output Variable"}, {72, "Inverter 2 Mode"}};
    // rfind with start 0 returns 0 only when the row begins with name="...", so this checks the
    // row's prefix.
    for (const Case& c : cases)
        EXPECT_EQ(f["parameter " + std::to_string(c.index)].rfind("name=\"" + std::string(c.name) + "\"", 0), 0u)
            << c.index << ": " << f["parameter " + std::to_string(c.index)];
    // Every one of the 73 rows must have a non-empty name and a label of a single space.
    for (int i = 0; i < 73; ++i) {
        const std::string& row = f["parameter " + std::to_string(i)];
        EXPECT_EQ(row.find("name=\"\""), std::string::npos) << i;
        EXPECT_NE(row.find("label=\" \""), std::string::npos) << i;
    }
    EXPECT_EQ(f.count("parameter 73"), 0u);
    // Tempo, parameter 9, has no display value and shows N/A.
    EXPECT_NE(f["parameter 9"].find("display=\"N/A\""), std::string::npos);
}

TEST(HostRender, WritesTheRequestedLength) {
    testsupport::TempDir data;
    std::string wav = data.file("out.wav");
    std::string score = data.file("score.txt");
    std::ofstream(score) << "0 on 36 100\n11025 off 36\n";
    e2e::HostRun run = runHost(data, "render '" + pluginPath("Tarvon2.so") + "' --rate 48000 --block 100 "
                                     "--samples 24000 --int16 --score '" + score + "' --out '" + wav + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(wav, std::ios::binary | std::ios::ate);
    // A 44-byte header plus 24000 frames of two channels at two bytes each gives 44 + 96000 =
    // 96044 bytes, read from the end position that ios::ate opens at.
    EXPECT_EQ(static_cast<long>(in.tellg()), 44 + 24000 * 2 * 2);
    EXPECT_NE(run.output.find("24000 frames at 48000 Hz"), std::string::npos) << run.output;
}

TEST(HostCommandLine, MistakesEndWithAnErrorCode) {
    testsupport::TempDir data;
    // Usage errors (no command, an unknown command, an unknown parameter name, a rate that is not
    // a number) exit with 2, while a plug-in file that cannot be loaded exits with 1.
    EXPECT_EQ(runHost(data, "").exitCode, 2);
    EXPECT_EQ(runHost(data, "fly '" + pluginPath("Tarvon2.so") + "'").exitCode, 2);
    EXPECT_EQ(runHost(data, "info '" + data.file("missing.so") + "'").exitCode, 1);
    EXPECT_EQ(runHost(data, "render '" + pluginPath("Tarvon2.so") + "' --set nosuch=1").exitCode, 2);
    EXPECT_EQ(runHost(data, "render '" + pluginPath("Tarvon2.so") + "' --rate fast").exitCode, 2);
}

}  // namespace
