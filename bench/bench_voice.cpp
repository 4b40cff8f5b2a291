// Cost of one sounding voice: one second of audio at 44100 Hz per
// iteration, rendered through the voice rig in host blocks of 256 samples,
// for the default saturated filter, the oversampled filter, and both
// oscillator forms. The "load" counter is the fraction of one core that a
// voice needs in real time.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tarvon2/dsp/voice/VoiceRig.h"

namespace {

void BM_VoiceSecond(benchmark::State& state) {
    const int filterMode = static_cast<int>(state.range(0));
    const bool bandLimited = state.range(1) != 0;
    constexpr long kRate = 44100;
    constexpr long kBlock = 256;

    auto rig = std::make_unique<voicetest::VoiceRig>(static_cast<double>(kRate));
    rig->settings.filterMode = filterMode;
    rig->settings.bandLimited = bandLimited;
    rig->settings.resonance = 0.8f;
    rig->settings.envMod = 0.6f;
    rig->settings.vcaSustain = 1.0f;   // the voice keeps sounding
    rig->apply({0, voicetest::RigEvent::kNoteOn, 45, 100});

    std::vector<float> out(kBlock);
    for (auto _ : state) {
        for (long done = 0; done < kRate; done += kBlock) {
            rig->render(out.data(), kBlock);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string("filter mode ") + std::to_string(filterMode) +
                   (bandLimited ? ", band-limited oscillator" : ", parabola oscillator"));
    state.counters["load"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_VoiceSecond)
    ->ArgNames({"mode", "bandlimited"})
    ->Args({3, 1})
    ->Args({3, 0})
    ->Args({5, 1})
    ->Args({5, 0})
    ->Unit(benchmark::kMillisecond);
