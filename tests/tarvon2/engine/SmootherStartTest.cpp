// Parameter smoothing shapes changes made while playing, never the start:
// after start-up, a resume, a patch file or a chunk load the first note
// sounds as the next one does, while a knob moved during play still glides.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/SignalMeasure.h"
#include "tarvon2/engine/EngineHarness.h"
#include "tarvon2/pattern/TarvonPattern.h"

namespace {

using enginetest::Harness;
using namespace testsupport;

constexpr double kStep = 44100.0 * 60.0 / 120.0 / 4.0;   // a sixteenth at 120 BPM

// Two equal gated steps, played round and round.
void twoEqualSteps(Harness& h) {
    TarvonPattern& p = *h.patch()->getPattern(0);
    p.Clear(0);
    p.setLength(2);
    p.StoreNote(0, step_t(0, step_t::kGate));
    p.StoreNote(1, step_t(0, step_t::kGate));
    h.engine->setCurrentPattern(0);
}

void setSound(Harness& h, float volume, float cutoff) {
    h.engine->setParameter(tarvon::kMasterVolume, volume);
    h.engine->setParameter(tarvon::kFilterCutoff, cutoff);
}

// The level of the first sequencer step against the second, in dB.
double firstStepAgainstSecond(Harness& h) {
    h.engine->setRunStop(1);
    const std::vector<float> out = h.render(2.0 * kStep / 44100.0 + 0.01);
    const size_t step = static_cast<size_t>(kStep);
    const double first = rms(out.data(), step), second = rms(out.data() + step, step);
    EXPECT_GT(second, 0.01);
    return 20.0 * std::log10(first / second);
}

struct Start {
    const char* name;
    void (*before)(Harness&);   // brings the engine to where the first step starts
};

// The engine played a quiet, dark sound before; the sound to start with is
// loud and bright.
void quietlyBefore(Harness& h) {
    setSound(h, 0.2f, 0.1f);
    h.render(0.2);
}

const Start kStarts[] = {
    {"start-up", [](Harness& h) { setSound(h, 0.9f, 0.6f); }},
    {"resume",
     [](Harness& h) {
         quietlyBefore(h);
         h.engine->suspend();
         setSound(h, 0.9f, 0.6f);
         h.engine->resume();
     }},
    {"patch file load",
     [](Harness& h) {
         setSound(h, 0.9f, 0.6f);
         const std::string file = (h.dir.path() / "bright.tarv").string();
         ASSERT_TRUE(h.engine->savePatch(file.c_str()));
         quietlyBefore(h);
         ASSERT_TRUE(h.engine->loadPatch(file.c_str()));
     }},
    {"chunk load",
     [](Harness& h) {
         setSound(h, 0.9f, 0.6f);
         void* data = nullptr;
         const VstInt32 size = h.engine->getChunk(&data);
         std::vector<char> chunk(static_cast<const char*>(data), static_cast<const char*>(data) + size);
         quietlyBefore(h);
         ASSERT_EQ(h.engine->setChunk(chunk.data(), size), size);
     }},
};

TEST(SmootherStart, TheFirstStepSoundsLikeTheSecond) {
    for (const Start& start : kStarts) {
        Harness h;
        twoEqualSteps(h);
        start.before(h);
        EXPECT_NEAR(firstStepAgainstSecond(h), 0.0, 1.0) << start.name;
    }
}

TEST(SmootherStart, AVolumeMovedWhilePlayingStillGlides) {
    Harness h;
    h.engine->setMidiMode(1);
    h.engine->setParameter(tarvon::kVcaSustain, 1.0f);
    h.midi(0, 0x90, 45, 100);
    const std::vector<float> before = h.render(0.5);
    h.engine->setParameter(tarvon::kMasterVolume, 0.0f);
    const std::vector<float> after = h.render(0.5);
    const double level = rms(before.data() + before.size() - 2048, 2048);
    // Within the first 200 samples the gain has moved about a fifth of the
    // way (one-pole, 0.001 a sample); after 0.5 s it has arrived.
    EXPECT_GT(rms(after.data(), 200), 0.7 * level);
    EXPECT_LT(rms(after.data() + after.size() - 2048, 2048), 0.01 * level);
}

}  // namespace
