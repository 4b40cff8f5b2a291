// Blocks render on one thread while other threads do what an editor and a
// host do at the same time. Run plainly it catches crashes and non-finite
// output; built with -fsanitize=thread (scripts/tsan.sh) it also reports
// every unsynchronised access between the threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/SignalMeasure.h"
#include "tarvon2/dsp/voice/Voice.h"
#include "tarvon2/engine/EngineHarness.h"
#include "tarvon2/sequencer/StepKeys.h"

namespace {

using enginetest::Harness;

// Each job runs its own seeded loop on its own thread for `rounds` rounds
// while the test thread renders, queueing host MIDI (seeded too) before each
// block; the output must stay finite throughout.
void renderDuring(Harness& h, const std::vector<std::function<void(std::mt19937&)>>& jobs, int rounds) {
    std::atomic<int> running{static_cast<int>(jobs.size())};
    std::vector<std::thread> threads;
    for (size_t j = 0; j < jobs.size(); ++j) {
        threads.emplace_back([&, j] {
            std::mt19937 rng(1000u + static_cast<unsigned>(j));
            for (int r = 0; r < rounds; ++r) jobs[j](rng);
            running.fetch_sub(1);
        });
    }
    std::vector<float> l, r;
    bool finite = true;
    int blocks = 0;
    std::mt19937 midi(7);
    while (running.load() > 0 || blocks < 20) {
        const int status = std::uniform_int_distribution<int>(0x80, 0xEF)(midi);
        h.midi(std::uniform_int_distribution<int>(0, 127)(midi), status,
               std::uniform_int_distribution<int>(24, 96)(midi), std::uniform_int_distribution<int>(0, 127)(midi));
        h.block(l, r, 128);
        finite = finite && testsupport::allFinite(l) && testsupport::allFinite(r);
        ++blocks;
    }
    for (std::thread& t : threads) t.join();
    EXPECT_TRUE(finite);
}

int pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

TEST(ThreadStress, StepKeysLoadsChunksParametersAndPanicWhileRendering) {
    Harness h;
    const std::string file = h.dir.file("Stress.tarv");
    const std::string saved = h.dir.file("Saved.tarv");
    const std::string tuning = h.dir.file("Stretched.tun");
    {
        std::ofstream out(tuning);
        for (int k = 0; k < 128; ++k) out << 8.0 * std::pow(2.0, k / 11.9) << "\n";
    }
    ASSERT_TRUE(h.engine->savePatch(file.c_str()));
    void* data = nullptr;
    const VstInt32 size = h.engine->getChunk(&data);
    ASSERT_GT(size, 0);
    const std::vector<char> chunk(static_cast<char*>(data), static_cast<char*>(data) + size);

    // The editor: step keys, note keys, its own loads and panic button.
    auto editor = [&](std::mt19937& rng) {
        switch (pick(rng, 0, 13)) {
            case 0: h.engine->SwitchBoard(kStepKeyRunStop); break;
            case 1: h.engine->SwitchBoard(pick(rng, kStepKeyClear, kStepKeyLengthDown)); break;
            case 2: h.engine->SwitchBoard(pick(rng, kStepKeyFirstNote, kStepKeyLastNote)); break;
            case 3: h.engine->setEditNotePitch(pick(rng, 0, 24)); break;
            case 4: h.engine->NoteOn(pick(rng, 30, 80), 100, 0); break;
            case 5: h.engine->NoteOff(pick(rng, 30, 80), 0); break;
            case 6: h.engine->loadPatch(file.c_str()); break;
            case 7: h.engine->Panic(); break;
            case 8: h.engine->setMidiMode(pick(rng, 0, 1)); break;
            case 9: h.engine->MakeConnection(pick(rng, 0, 41), pick(rng, 0, 41)); break;
            case 10: h.engine->RemoveConnection(pick(rng, 0, 41), pick(rng, 0, 41)); break;
            case 11: h.engine->savePatch(saved.c_str()); break;
            case 12: EXPECT_TRUE(h.engine->ReadTuning(tuning.c_str())); h.engine->setTuningExact(pick(rng, 0, 1)); break;
            default: h.engine->setNoteMode(pick(rng, 0, 1)); break;
        }
    };
    // The host: automation, chunks both ways, block size, suspend and rate.
    auto host = [&](std::mt19937& rng) {
        switch (pick(rng, 0, 7)) {
            case 0:
            case 1: h.engine->setParameter(pick(rng, 0, Tarvon::kNumParams - 1),
                                           std::uniform_real_distribution<float>(0.0f, 1.0f)(rng)); break;
            case 2: {
                void* out = nullptr;
                const VstInt32 n = h.engine->getChunk(&out);
                EXPECT_EQ(n, size);
                break;
            }
            case 3: {
                std::vector<char> copy(chunk);
                EXPECT_EQ(h.engine->setChunk(copy.data(), size), size);
                break;
            }
            case 4: h.engine->setBlockSize(pick(rng, 1, 8) * 64); break;
            case 5:
                h.engine->suspend();
                h.engine->setSampleRate(pick(rng, 0, 1) ? 48000.0f : 44100.0f);
                h.engine->resume();
                break;
            case 6: {
                char text[tarvon::kDisplayTextSize];
                h.engine->getParameterDisplay(pick(rng, 0, Tarvon::kNumParams - 1), text);
                break;
            }
            default: (void)h.engine->getParameter(pick(rng, 0, Tarvon::kNumParams - 1)); break;
        }
    };
    renderDuring(h, {editor, host}, 400);
    EXPECT_EQ(h.engine->loading.load(), 0);
}

}  // namespace
