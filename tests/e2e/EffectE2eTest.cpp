// The effect build through tarvon-host, beside the instrument: what it
// answers a host, host audio through the auxiliary input into the filter,
// and a pattern sequencer that key releases, all-notes-off and a host's
// suspend leave running.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/RenderE2eSupport.h"
#include "support/SignalMeasure.h"
#include "tools/host/ChunkFile.h"
#include "tools/host/WavWriter.h"

namespace {

using namespace e2e;
using testsupport::rms;
using testsupport::toneMagnitude;

const char* kPlainConfig = "OscModel = 0\n";   // no wavetable files needed
constexpr int kRate = 44100;

struct Build {
    const char* file;
    bool effect;
};
// Every test below loops over both builds, so each expectation is checked against the instrument
// and the effect.
const Build kBuilds[] = {{"Tarvon2.so", false}, {"TarvonFX.so", true}};

// Writes the patch as Test.tarv under Tarvon Patches and names it, quoted, in StartupPatch.ini in
// the same temporary folder.
void startupPatch(const testsupport::TempDir& dir, const PatchText& patch) {
    std::filesystem::create_directories(dir.path() / "Tarvon Patches");
    writeText(dir.file("Tarvon Patches/Test.tarv"), patch.str());
    writeText(dir.file("StartupPatch.ini"), "\"Test.tarv\"\n");
}

// A stereo sine for the host's inputs.
std::string writeSine(const testsupport::TempDir& dir, double hz, float amplitude, double seconds) {
    // One second gives 44100 samples at a peak of amplitude. Both channels read the same buffer,
    // so left and right are identical.
    const std::string path = dir.file("input.wav");
    std::vector<float> x(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / kRate));
    const float* channels[2] = {x.data(), x.data()};
    WavWriter wav;
    wav.open(path, 2, kRate, WavWriter::Format::Float32);
    wav.write(channels, static_cast<int>(x.size()));
    wav.close();
    return path;
}

// ---- identity -------------------------------------------------------------------

TEST(EffectThroughHost, NamesAndIdOfTheEffect) {
    testsupport::TempDir data;
    // The info command prints "key: value" lines, which infoFields reads into a map.
    HostRun run = runHost(data, "info '" + pluginPath("TarvonFX.so") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto f = infoFields(run.output);
    EXPECT_EQ(f["effect name"], "Tarvon FX");
    EXPECT_EQ(f["product"], "Quintessonic Tarvon FX");
    EXPECT_EQ(f["vendor"], "Quintessonic");
    EXPECT_EQ(f["unique id"], "tvf3 0x74766633");
    EXPECT_EQ(f["category"], "1");
    // The effect must not report itself as a synth, but must still report replacing processing and
    // two outputs.
    EXPECT_EQ(f["flags"].find("is-synth"), std::string::npos);
    EXPECT_NE(f["flags"].find("can-replacing"), std::string::npos);
    EXPECT_EQ(f["outputs"], "2");
}

TEST(EffectThroughHost, CapabilityAnswersOfBothBuilds) {
    // Expected answers for each build. The instrument answers -1 to the effect-only queries. Both
    // builds answer -1 to case variants, added spaces, the empty string and unknown queries, so
    // matching must be exact and case-sensitive.
    const struct {
        const char* text;
        int instrument;
        int effect;
    } cases[] = {
        {"receiveVstEvents", 1, 1},     {"receiveVstMidiEvent", 1, 1}, {"receiveVstTimeInfo", 1, 1},
        {"1in2out", 1, 1},              {"2in2out", 1, 1},             {"plugAsChannelInsert", -1, 1},
        {"plugAsSend", -1, 1},          {"mixDryWet", -1, 1},          {"metapass", -1, 1},
        {"multipass", -1, 1},           {"MixDryWet", -1, -1},         {"PLUGASSEND", -1, -1},
        {"receivevstmidievent", -1, -1}, {"mixDryWet ", -1, -1},       {"2in2out ", -1, -1},
        {" 1in2out", -1, -1},           {"", -1, -1},                  {"sendVstMidiEvent", -1, -1},
        {"offline", -1, -1},
    };
    for (const Build& build : kBuilds) {
        std::string arguments = "info '" + pluginPath(build.file) + "'";
        // All queries go into one host run per build, each quoted as its own --can-do argument.
        for (const auto& c : cases) arguments += " --can-do '" + std::string(c.text) + "'";
        testsupport::TempDir data;
        HostRun run = runHost(data, arguments);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        auto f = infoFields(run.output);
        // Each answer appears under the field name canDo followed by the quoted query text.
        for (const auto& c : cases)
            EXPECT_EQ(f["canDo \"" + std::string(c.text) + "\""], std::to_string(build.effect ? c.effect : c.instrument))
                << build.file << " \"" << c.text << '"';
    }
}

// ---- host audio through the auxiliary input ----------------------------------------

// A held note opens the amplifier. With the oscillator level at 0 whatever
// sounds came in through the auxiliary input and the filter.
Stereo renderThroughAux(const Build& build, int auxInput, double cutoff, bool withInput, double oscillator = 0.0) {
    testsupport::TempDir dir;
    startupPatch(dir, PatchText()
                          .state("MidiMode", 1)
                          .state("NoteMode", 0)
                          .state("AuxInput", auxInput)
                          .parameter("AUX Level", 1.0)
                          .parameter("VCO-1 Level", oscillator)
                          .parameter("VCO-2 Level", 0.0)
                          .parameter("Filter Cutoff", cutoff));
    RenderJob job;
    job.plugin = build.file;
    job.config = kPlainConfig;
    // A note-on at sample 0 that is never released, so the amplifier stays open for the whole
    // second.
    job.score = "0 on 45 100\n";
    job.seconds = 1.0;
    if (withInput) job.options = "--input '" + writeSine(dir, 1000.0, 0.5f, 1.0) + "'";
    const RenderResult r = render(dir, job);
    EXPECT_EQ(r.run.exitCode, 0) << r.run.output;
    EXPECT_EQ(r.audio.left.size(), static_cast<size_t>(kRate));
    return r.audio;
}

TEST(EffectThroughHost, HostAudioIsHeardThroughTheFilterWhileTheAuxInputIsOn) {
    for (const Build& build : kBuilds) {
        SCOPED_TRACE(build.file);
        // Skips the first 0.2 s and measures the rest of the second, with the same input and only
        // the cutoff changed.
        const std::vector<float> a = range(renderThroughAux(build, 1, 0.9, true).left, 0.2, 1.0, kRate);
        const std::vector<float> b = range(renderThroughAux(build, 1, 0.1, true).left, 0.2, 1.0, kRate);
        // The 1 kHz input passes an open filter and is mostly taken away by a closed one.
        EXPECT_GT(toneMagnitude(a, 1000.0, kRate), 0.05);
        EXPECT_GT(rms(a), 10.0 * rms(b));
        // The closed filter must still let some signal through; the output must not be silence.
        EXPECT_GT(rms(b), 0.0);
    }
}

TEST(EffectThroughHost, WithTheAuxInputOffHostAudioChangesNothing) {
    for (const Build& build : kBuilds) {
        SCOPED_TRACE(build.file);
        // Sample for sample the same as without any input.
        const Stereo fed = renderThroughAux(build, 0, 0.9, true, 1.0);
        const Stereo silent = renderThroughAux(build, 0, 0.9, false, 1.0);
        EXPECT_GT(rms(fed.left), 0.02);   // the oscillator sounds
        EXPECT_EQ(fed.left, silent.left);
        EXPECT_EQ(fed.right, silent.right);
    }
}

// ---- pattern mode: what stops the sequencer -----------------------------------------

struct StopCase {
    const char* name;
    const char* score;              // a key starts pattern 40 at 0; the event at 0.5 s
    bool instrumentSendsAllNotesOff;
    bool effectSendsAllNotesOff;
};

// Each case starts pattern 40 at sample 0 and sends its event at sample 22050. A velocity-0
// note-on counts as a release, controller 123 is all-notes-off, and restart is the host's suspend
// and resume. Only all-notes-off makes both builds send one out.
const StopCase kStopCases[] = {
    {"key released", "0 on 40 100\n22050 off 40\n", true, false},
    {"key released by velocity 0", "0 on 40 100\n22050 on 40 0\n", true, false},
    {"all notes off", "0 on 40 100\n22050 cc 123 0\n", true, true},
    {"host suspends and resumes", "0 on 40 100\n22050 restart\n", false, false},
};

TEST(EffectThroughHost, InPatternModeOnlyTheInstrumentStopsTheSequencer) {
    for (const Build& build : kBuilds) {
        for (const StopCase& c : kStopCases) {
            SCOPED_TRACE(std::string(build.file) + ": " + c.name);
            // No startupPatch is written, so the render runs without Test.tarv.
            testsupport::TempDir dir;   // the factory patch: MidiMode 0, patterns of gated steps
            RenderJob job;
            job.plugin = build.file;
            // Turns on MIDI output on channel 10, so any controller message goes out with status
            // b9.
            job.config = std::string(kPlainConfig) + "MidiOutput = 1\nMidiOutputChannel = 10\n";
            job.score = c.score;
            job.seconds = 2.0;
            job.options = "--save-chunk '" + dir.file("end.chunk") + "'";
            const RenderResult r = render(dir, job);
            ASSERT_EQ(r.run.exitCode, 0) << r.run.output;

            // Sound between 0.1 and 0.5 s shows the sequencer was playing before the event.
            EXPECT_GT(rms(range(r.audio.left, 0.1, 0.5, kRate)), 0.02);
            const double late = rms(range(r.audio.left, 1.5, 2.0, kRate));
            std::vector<unsigned char> chunk;
            std::string why;
            int runStop = -1;
            ASSERT_TRUE(chunk_file::load(dir.file("end.chunk"), chunk, why)) << why;
            // States record 0 is kStateRunStop, read from the chunk saved after rendering.
            ASSERT_TRUE(chunk_file::getRecordInt(chunk, chunk_file::kStatesTag, 0, runStop));
            // The effect keeps playing after every event and stays in run. The instrument falls
            // silent and ends in stop.
            if (build.effect) {
                EXPECT_GT(late, 0.02);
                EXPECT_EQ(runStop, 1);
            } else {
                EXPECT_LT(late, 0.002);
                EXPECT_EQ(runStop, 0);
            }
            // Only what went out while rendering: the plug-in also sends one when it is closed.
            const std::string rendering = r.run.output.substr(0, r.run.output.find("wrote "));
            // Control change 123 with value 0 on channel 10, as the host prints it.
            const bool sent = rendering.find(" b9 123 0") != std::string::npos;
            EXPECT_EQ(sent, build.effect ? c.effectSendsAllNotesOff : c.instrumentSendsAllNotesOff) << r.run.output;
        }
    }
}

}  // namespace
