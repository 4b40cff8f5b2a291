// The whole plug-in's real-time factor: seconds of audio rendered per CPU
// second at 44100 Hz in blocks of 512, for a sequenced bassline on the
// factory patch and for 1, 6 and 32 held voices.
//
// The engine is built as a host builds it, on a fresh data folder that
// holds the generated wavetables, so the band-limited oscillators run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "support/TempDir.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/patch/TarvonPatch.h"
#include "tarvon2/pattern/TarvonPattern.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 512;

// The generated wavetables live in the build tree next to bench/.
void linkWavetables(const std::filesystem::path& dataFolder) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    const auto tables = exe.parent_path().parent_path() / "data" / "Tarvon Data";
    if (std::filesystem::exists(tables)) std::filesystem::create_directory_symlink(tables, dataFolder / "Tarvon Data", ec);
}

struct Instance {
    testsupport::TempDir dir;
    std::unique_ptr<Tarvon> engine;
    std::vector<float> left = std::vector<float>(kBlock), right = std::vector<float>(kBlock);

    Instance() {
        linkWavetables(dir.path());
        const std::string folder = dir.path().string() + "/";
        setenv("TARVON_DATA_DIR", folder.c_str(), 1);
        engine = std::make_unique<Tarvon>(nullptr);
        engine->setSampleRate(kRate);
        engine->setBlockSize(kBlock);
        engine->resume();
    }

    void block() {
        float* outs[2] = {left.data(), right.data()};
        float* ins[2] = {nullptr, nullptr};
        engine->processReplacing(ins, outs, kBlock);
    }
};

void report(benchmark::State& state) {
    const double audioSeconds = static_cast<double>(state.iterations()) * kBlock / kRate;
    state.counters["realtime_x"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}

// A sixteen-step acid line: notes, rests, accents and slides.
void writeBassline(TarvonPattern& p) {
    struct Step { int note; int flags; };
    const int G = step_t::kGate, A = step_t::kAccent, S = step_t::kSlide, U = step_t::kUp;
    const Step line[16] = {{0, G | A}, {0, G}, {12, G | S}, {10, G},  {0, 0},     {7, G | A}, {3, G | S}, {5, G},
                           {0, G},     {0, 0}, {7, G | U},  {0, G | A}, {3, G | S}, {5, G},     {10, G | A}, {0, G}};
    p.Clear();
    p.setLength(16);
    for (int i = 0; i < 16; ++i) p.StoreNote(i, step_t(static_cast<unsigned char>(line[i].note),
                                                      static_cast<unsigned char>(line[i].flags)));
}

void BM_SequencedBassline(benchmark::State& state) {
    Instance in;
    in.engine->setMidiMode(0);
    writeBassline(*in.engine->getCurrentPatch()->getPattern(0));
    in.engine->setCurrentPattern(0);
    in.engine->setRunStop(1);
    for (int i = 0; i < 100; ++i) in.block();   // past the first notes
    for (auto _ : state) {
        in.block();
        benchmark::DoNotOptimize(in.left.data());
    }
    report(state);
}
BENCHMARK(BM_SequencedBassline);

void BM_HeldVoices(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    Instance in;
    in.engine->setMidiMode(1);
    in.engine->setNoteMode(1);
    in.engine->setMaxPolyphony(voices);
    in.engine->setParameter(46, 1.0f);   // VCA sustain: held notes keep sounding
    for (int v = 0; v < voices; ++v) in.engine->HandleMidi(0x90, 36 + v, 100);
    for (int i = 0; i < 100; ++i) in.block();
    for (auto _ : state) {
        in.block();
        benchmark::DoNotOptimize(in.left.data());
    }
    report(state);
}
BENCHMARK(BM_HeldVoices)->Arg(1)->Arg(6)->Arg(32);

}  // namespace
