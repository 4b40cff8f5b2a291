// The audio thread takes no lock, waits for nothing and (outside the
// sanitizer builds) allocates nothing while it renders: every render call
// below runs inside a watch scope that counts such calls (see
// AudioThreadWatch.h), over scenes that reach every stage of the render
// loop, the noise source included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AudioThreadWatch.h"
#include "tarvon2/engine/EngineHarness.h"

namespace {

using enginetest::Harness;

constexpr int kBlock = 256;

// Renders through the engine's host entry points with every buffer made
// beforehand, so that only the engine's own calls are watched.
class WatchedHost {
public:
    explicit WatchedHost(Harness& h) : harness(h) {
        for (auto* v : {&left, &right, &inLeft, &inRight}) v->assign(kBlock, 0.0f);
        for (int i = 0; i < kBlock; ++i) inLeft[static_cast<size_t>(i)] = inRight[static_cast<size_t>(i)] = (i % 50) / 50.0f - 0.5f;
    }

    void midi(int offset, int status, int d1, int d2) { events.midi(status, d1, d2, offset); }

    // One host block: the queued events, then the render call, watched.
    void block(bool replacing = true) {
        VstEvents* list = events.list();
        float* outs[2] = {left.data(), right.data()};
        float* ins[2] = {inLeft.data(), inRight.data()};
        {
            audiowatch::Scope watch;
            harness.engine->processEvents(list);
            if (replacing)
                harness.engine->processReplacing(ins, outs, kBlock);
            else
                harness.engine->process(ins, outs, kBlock);
        }
        events.clear();
        for (float v : left) peak = std::max(peak, std::fabs(v));
    }

    float peak = 0.0f;

private:
    static constexpr size_t kMaxEvents = 64;
    Harness& harness;
    std::vector<float> left, right, inLeft, inRight;
    testsupport::HostEvents events{kMaxEvents};
};

void setParameter(Harness& h, int index, float value) { h.engine->setParameter(index, value); }

struct Scene {
    const char* name;
    void (*setUp)(Harness&);
    void (*play)(WatchedHost&);
};

// The sequencer plays voice 0 with the noise up.
void sequencedNoise(Harness& h) {
    setParameter(h, tarvon::kNoiseLevel, 1.0f);
    h.engine->setRunStop(1);
}

// Six voices from MIDI with every optional stage running: noise, the
// modulation generator on every destination, shaper, ring, sync, delay,
// the aux input with the envelope follower, and cords through both
// attenuators and inverters.
void everyStage(Harness& h) {
    Tarvon& e = *h.engine;
    e.setMidiMode(1);
    e.setNoteMode(1);
    e.setAuxInput(1);
    for (int p : {tarvon::kNoiseLevel, tarvon::kAuxLevel, tarvon::kMgAmount, tarvon::kMgVco1Dest, tarvon::kMgVco2Dest,
                  tarvon::kMgVcfDest, tarvon::kMgVcaDest, tarvon::kMgPw1Dest, tarvon::kMgAudioOutput, tarvon::kRing1x2,
                  tarvon::kSync2to1, tarvon::kVco2Level, tarvon::kVco1FilterMod, tarvon::kVco2FreqMod, tarvon::kVco2Mod,
                  tarvon::kVcfTracking, tarvon::kAccentAmount, tarvon::kAccentManual})
        setParameter(h, p, 0.6f);
    setParameter(h, tarvon::kVcoShaper, 0.4f);
    setParameter(h, tarvon::kDelayAmount, 0.5f);
    setParameter(h, tarvon::kDelayFeedback, 0.5f);
    setParameter(h, tarvon::kVcaSustain, 0.8f);
    const int cords[][2] = {
        {tarvon::kSockMgCvOutput, tarvon::kSockAttenuator1Input},
        {tarvon::kSockAttenuator1Out3_4, tarvon::kSockVcfCvInput},
        {tarvon::kSockEnvelopeFollower, tarvon::kSockAttenuator2Input},
        {tarvon::kSockAttenuator2LagOut, tarvon::kSockInverter1Input},
        {tarvon::kSockInverter1Output, tarvon::kSockNoiseCv},
        {tarvon::kSockModWheel, tarvon::kSockInverter2Input},
        {tarvon::kSockInverter2Output, tarvon::kSockDelayTimeLeft},
        {tarvon::kSockVcfEnvCvOut, tarvon::kSockVco1PwCv},
        {tarvon::kSockMidiVelocityCv, tarvon::kSockNoiseAuxBalanceCv},
    };
    for (const auto& c : cords) ASSERT_TRUE(e.MakeConnection(c[0], c[1])) << c[0] << " -> " << c[1];
}

void chords(WatchedHost& host) {
    host.midi(0, 0x90, 48, 100);
    host.midi(3, 0x90, 55, 90);
    host.midi(17, 0x90, 60, 127);
    host.block();
    host.midi(10, 0xB0, 1, 90);     // mod wheel
    host.midi(20, 0xE0, 0, 90);     // pitch bend
    host.midi(30, 0xD0, 60, 0);     // pressure
    host.midi(40, 0xB0, 64, 127);   // sustain pedal
    host.midi(50, 0x90, 67, 80);
    host.midi(60, 0x80, 48, 0);
    host.block();
    for (int b = 0; b < 20; ++b) host.block();
    host.midi(5, 0xB0, 64, 0);
    host.midi(6, 0xB0, 123, 0);     // all notes off
    host.block();
    host.block(false);              // the accumulating call
    for (int b = 0; b < 5; ++b) host.block();
}

void steadyBlocks(WatchedHost& host) {
    for (int b = 0; b < 40; ++b) host.block();
    host.block(false);
}

// The first blocks after a patch load and after a chunk load, which start
// their smoothers anew and clear the delay lines.
void afterLoads(Harness& h) {
    sequencedNoise(h);
    setParameter(h, tarvon::kDelayAmount, 0.5f);
    const std::string file = (h.dir.path() / "scene.tarv").string();
    ASSERT_TRUE(h.engine->savePatch(file.c_str()));
    void* data = nullptr;
    const VstInt32 size = h.engine->getChunk(&data);
    const std::vector<char> chunk(static_cast<const char*>(data), static_cast<const char*>(data) + size);
    ASSERT_TRUE(h.engine->loadPatch(file.c_str()));
    h.engine->setChunk(const_cast<char*>(chunk.data()), size);
    h.engine->setRunStop(1);
}

const Scene kScenes[] = {
    {"the sequencer with noise", sequencedNoise, steadyBlocks},
    {"MIDI chords through every stage", everyStage, chords},
    {"the blocks after a patch and a chunk load", afterLoads, steadyBlocks},
};

TEST(AudioThread, RenderingTakesNoLockWaitsForNothingAndAllocatesNothing) {
    for (const Scene& scene : kScenes) {
        Harness h;
        scene.setUp(h);
        WatchedHost host(h);
        audiowatch::reset();
        scene.play(host);
        EXPECT_EQ(audiowatch::count(), 0) << scene.name << ": " << audiowatch::names();
        EXPECT_GT(host.peak, 0.01f) << scene.name << ": the scene must sound";
    }
}

// The watch itself: each kind of call it must see is seen on a watched
// thread, and nothing is counted outside a scope.
TEST(AudioThread, TheWatchSeesLocksWaitsTheSharedGeneratorAndAllocations) {
    pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
    audiowatch::reset();
    pthread_mutex_lock(&m);
    pthread_mutex_unlock(&m);
    EXPECT_EQ(audiowatch::count(), 0);
    {
        audiowatch::Scope watch;
        pthread_mutex_lock(&m);
        pthread_mutex_unlock(&m);
        (void)std::rand();
        sched_yield();
    }
    EXPECT_EQ(audiowatch::count(), 3);
    EXPECT_STREQ(audiowatch::names(), "pthread_mutex_lock, rand, sched_yield");
    if (audiowatch::watchesAllocation()) {
        audiowatch::reset();
        std::vector<int>* v = nullptr;
        {
            audiowatch::Scope watch;
            v = new std::vector<int>(100);
        }
        delete v;
        EXPECT_EQ(audiowatch::count(), 2);   // the vector and its elements
        EXPECT_STREQ(audiowatch::names(), "malloc");
    }
}

}  // namespace
