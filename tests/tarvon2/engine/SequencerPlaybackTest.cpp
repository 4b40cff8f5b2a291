// Through the host: with the run state on the instrument plays the current
// pattern, at the engine tempo or, with host sync, at the host's.
#include <gtest/gtest.h>

#include <vector>

#include "support/SignalMeasure.h"
#include "support/SequencerKeyRig.h"
#include "tarvon2/sequencer/StepKeys.h"

using keyrig::FakeHost;
using keyrig::Rig;

namespace {

// Sample indexes where the 256-sample rms rises through a threshold.
std::vector<long> onsets(const std::vector<float>& x, double threshold) {
    std::vector<long> at;
    bool above = false;
    for (size_t i = 0; i + 256 <= x.size(); i += 64) {
        const double level = testsupport::rms(x.data() + i, 256);
        if (!above && level > threshold) {
            at.push_back(static_cast<long>(i));
            above = true;
        } else if (level < threshold * 0.5) {
            above = false;
        }
    }
    return at;
}

// One gated note at the start of a four-step pattern: a note every beat.
void onePerBeat(TarvonPattern& p) {
    p.Clear(0);
    p.setLength(4);
    p.StoreNote(0, step_t(0, step_t::kGate | step_t::kAccent));
}

}  // namespace

TEST(SequencerPlayback, ThroughTheHostTheRunStatePlaysTheCurrentPattern) {
    Rig rig;
    rig.engine->setCurrentPattern(9);
    onePerBeat(rig.pattern());
    rig.engine->setTempo(120.0);
    EXPECT_LT(testsupport::rms(rig.render(0.5)), 1e-4);  // stopped: silence
    rig.keys({kStepKeyRunStop});
    const std::vector<float> out = rig.render(3.0);
    ASSERT_TRUE(testsupport::allFinite(out));
    EXPECT_GT(testsupport::rms(out), 0.01);
    const std::vector<long> t = onsets(out, 0.02);
    ASSERT_GE(t.size(), 5u);
    // from the second note on (the first rises from silence and crosses the
    // level a little later): one beat at 120
    for (size_t k = 2; k < t.size(); ++k) EXPECT_NEAR(t[k] - t[k - 1], 22050, 200) << k;
}

TEST(SequencerPlayback, ThroughTheHostSyncFollowsTheHostTempo) {
    Rig rig;
    onePerBeat(rig.pattern());
    rig.engine->setTempo(120.0);
    rig.engine->setSyncMode(1);
    FakeHost::time = VstTimeInfo{};
    FakeHost::time.tempo = 90.0;
    FakeHost::time.sampleRate = 44100.0;
    FakeHost::time.flags = kVstTempoValid;
    FakeHost::giveTime = true;
    rig.keys({kStepKeyRunStop});
    const std::vector<float> out = rig.render(4.0);
    EXPECT_DOUBLE_EQ(rig.engine->getTempo(), 90.0);
    const std::vector<long> t = onsets(out, 0.02);
    ASSERT_GE(t.size(), 5u);
    for (size_t k = 2; k < t.size(); ++k) EXPECT_NEAR(t[k] - t[k - 1], 29400, 200) << k;  // one beat at 90
}

// A host restoring a session sets its stored parameters first and gives the
// chunk after: the sequencer plays at the tempo saved in the chunk.
TEST(SequencerPlayback, ARestoredChunkPlaysAtItsOwnTempo) {
    std::vector<unsigned char> saved;
    {
        Rig session;
        onePerBeat(session.pattern());
        session.engine->setTempo(90.0);
        session.keys({kStepKeyRunStop});
        void* data = nullptr;
        const VstInt32 size = session.engine->getChunk(&data);
        ASSERT_GT(size, 0);
        saved.assign(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    }
    Rig restored;
    restored.engine->setParameter(tarvon::kTempo, (150.0f - 25.0f) / 225.0f);  // the host's stale value
    ASSERT_EQ(VstInt32(saved.size()), restored.engine->setChunk(saved.data(), VstInt32(saved.size())));
    EXPECT_NEAR(restored.engine->getTempo(), 90.0, 1e-3);
    const std::vector<float> out = restored.render(4.0);
    const std::vector<long> t = onsets(out, 0.02);
    ASSERT_GE(t.size(), 5u);
    for (size_t k = 2; k < t.size(); ++k) EXPECT_NEAR(t[k] - t[k - 1], 29400, 200) << k;  // one beat at 90
}
