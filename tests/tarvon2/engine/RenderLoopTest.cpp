#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>

#include "support/SignalMeasure.h"
#include "tarvon2/dsp/base/IOModule.h"
#include "tarvon2/dsp/modules/DelayLine.h"
#include "tarvon2/dsp/voice/Voice.h"
#include "tarvon2/engine/EngineHarness.h"
#include "tarvon2/engine/PatchCords.h"
#include "tarvon2/engine/render/BufferManager.h"
#include "tarvon2/registry/TarvonRegistry.h"

namespace {

using enginetest::Harness;
using namespace testsupport;

std::vector<float> slice(const std::vector<float>& x, size_t from, size_t to) {
    return std::vector<float>(x.begin() + static_cast<long>(from), x.begin() + static_cast<long>(to));
}

// Renders blocks on this thread while another thread does its work.
template <class Work>
void renderWhile(Harness& h, Work&& work) {
    std::atomic<bool> done{false};
    std::thread other([&] {
        work();
        done = true;
    });
    std::vector<float> l, r;
    bool finite = true;
    while (!done) {
        h.block(l, r, 256);
        finite = finite && allFinite(l);
    }
    other.join();
    EXPECT_TRUE(finite);
}

void polyMode(Harness& h) {
    h.engine->setMidiMode(1);
    h.engine->setNoteMode(1);
}

TEST(RenderLoop, APlayedNoteSoundsAtItsPitchAtEverySampleRate) {
    for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
        Harness h(rate);
        polyMode(h);
        h.midi(0, 0x90, 57, 100);   // A3, 220 Hz
        const std::vector<float> out = h.render(1.0, 512, rate);
        const std::vector<float> steady = slice(out, out.size() / 4, out.size());
        ASSERT_TRUE(allFinite(out)) << rate;
        EXPECT_GT(rms(steady), 0.01) << rate;
        EXPECT_NEAR(centsBetween(zeroCrossingFrequency(steady, rate), 220.0), 0.0, 10.0) << rate;
    }
}

TEST(RenderLoop, BothChannelsCarryTheVoiceBeforeTheDelay) {
    Harness h;
    polyMode(h);
    h.patch()->setParameter(52, 0.0f);   // no delay
    h.midi(0, 0x90, 45, 100);
    std::vector<float> l, r;
    for (int b = 0; b < 20; ++b) h.block(l, r, 512);
    EXPECT_EQ(l, r);
    EXPECT_GT(rms(l), 0.01);
}

TEST(RenderLoop, EventsTakeEffectAtTheirSampleOffset) {
    struct Case { int offset; };
    for (const Case c : {Case{0}, Case{300}, Case{511}}) {
        Harness h;
        polyMode(h);
        h.patch()->setParameter(44, 0.0f);   // fastest attack
        h.midi(c.offset, 0x90, 57, 127);
        std::vector<float> l, r;
        h.block(l, r, 512);
        const double before = c.offset > 0 ? rms(l.data(), static_cast<size_t>(c.offset)) : 0.0;
        EXPECT_LT(before, 1e-4) << c.offset;
        // Sound starts from the offset on; with the event on the last sample
        // it shows in the next block.
        std::vector<float> l2, r2;
        h.block(l2, r2, 512);
        EXPECT_GT(rms(l2), 0.005) << c.offset;
        if (c.offset < 400) {
            EXPECT_GT(rms(l.data() + c.offset, static_cast<size_t>(512 - c.offset)), 1e-3) << c.offset;
        }
    }
}

TEST(RenderLoop, SeventyEventsInOneBlockApplyTheFirstSixtyFour) {
    Harness h;
    for (int i = 0; i < 70; ++i) h.midi(i, 0xE0, 0, i);   // bend MSB = event number
    std::vector<float> l, r;
    h.block(l, r, 512);
    EXPECT_EQ(h.engine->midiInput.getBend(), 63 * 128);
}

TEST(RenderLoop, OffsetsOutsideTheBlockAreAppliedWithinIt) {
    Harness h;
    polyMode(h);
    h.midi(-20, 0x90, 50, 100);
    h.midi(100000, 0x90, 57, 100);
    std::vector<float> l, r;
    h.block(l, r, 256);
    EXPECT_EQ(h.engine->voices[0]->gate, 1);
    EXPECT_EQ(h.engine->voices[1]->gate, 1);
    EXPECT_TRUE(allFinite(l));
}

TEST(RenderLoop, ABlockLongerThanTheBlockSizeRendersLikeShortOnes) {
    // The same note rendered with buffers of 4096 in one call, and with
    // buffers of 64 by a host that still passes 4096 samples.
    std::vector<float> reference, stretched;
    for (int pass = 0; pass < 2; ++pass) {
        Harness h(44100.0f, pass == 0 ? 4096 : 64);
        polyMode(h);
        h.midi(10, 0x90, 52, 100);
        std::vector<float> l, r;
        h.block(l, r, 4096);
        (pass == 0 ? reference : stretched) = l;
    }
    ASSERT_TRUE(allFinite(stretched));
    double diff = 0.0;
    for (size_t i = 0; i < reference.size(); ++i) diff = std::fmax(diff, std::fabs(reference[i] - stretched[i]));
    EXPECT_LT(diff, 1e-3);
    EXPECT_GT(rms(stretched), 0.01);
}

TEST(RenderLoop, ASampleRateChangeBetweenBlocksKeepsThePitch) {
    // The host's new rate, and the rate the engine then renders at: a rate
    // the modules refuse (too low for their fastest times, or nonsense)
    // leaves everything at the previous one.
    struct Case { float set; float expect; };
    for (const Case c : {Case{96000.0f, 96000.0f}, Case{22050.0f, 22050.0f}, Case{8000.0f, 8000.0f},
                         Case{0.0f, 44100.0f}, Case{-48000.0f, 44100.0f}, Case{1.0f, 44100.0f},
                         Case{500.0f, 44100.0f}, Case{999.0f, 44100.0f}, Case{7000.0f, 44100.0f}}) {
        Harness h(44100.0f);
        polyMode(h);
        h.midi(0, 0x90, 57, 100);
        h.render(0.3);
        h.engine->setSampleRate(c.set);
        const std::vector<float> out = h.render(1.0, 512, c.expect);
        const std::vector<float> steady = slice(out, out.size() / 4, out.size());
        ASSERT_TRUE(allFinite(out)) << c.set;
        EXPECT_LT(peak(out), 8.0) << c.set;
        EXPECT_EQ(h.engine->getSampleRate(), c.expect) << c.set;
        EXPECT_NEAR(centsBetween(zeroCrossingFrequency(steady, c.expect), 220.0), 0.0, 10.0) << c.set;
    }
}

// Two instances in one process at different rates: each plays in tune at
// its own rate, whichever was set last.
TEST(RenderLoop, InstancesAtDifferentRatesDoNotDetuneEachOther) {
    Harness slow(44100.0f);
    Harness fast(96000.0f);
    for (Harness* h : {&slow, &fast}) {
        polyMode(*h);
        h->midi(0, 0x90, 45, 100);   // A2, 110 Hz
    }
    std::vector<float> outSlow, outFast, l, r;
    for (int b = 0; b < 120; ++b) {   // interleaved, as a host renders two tracks
        slow.block(l, r, 512);
        outSlow.insert(outSlow.end(), l.begin(), l.end());
        fast.block(l, r, 512);
        outFast.insert(outFast.end(), l.begin(), l.end());
    }
    const std::vector<float> steadySlow = slice(outSlow, outSlow.size() / 4, outSlow.size());
    const std::vector<float> steadyFast = slice(outFast, outFast.size() / 4, outFast.size());
    EXPECT_NEAR(centsBetween(zeroCrossingFrequency(steadySlow, 44100.0), 110.0), 0.0, 10.0);
    EXPECT_NEAR(centsBetween(zeroCrossingFrequency(steadyFast, 96000.0), 110.0), 0.0, 10.0);
}

// At the lowest rate the engine runs, the fastest envelope, lag, accent and
// follower times stay stable (the follower's fastest attack alone would
// need more than two samples' worth of step).
TEST(RenderLoop, TheFastestTimesStayStableAtTheLowestRate) {
    const float rate = static_cast<float>(IOModule::kMinSampleRate);
    Harness h(rate);
    polyMode(h);
    h.engine->setAuxInput(1);
    TarvonPatch* p = h.patch();
    for (int param : {40, 44, 45, 47, 48, 49, 51, 60, 61, 65}) p->setParameter(param, 0.0f);   // fastest times
    for (int param : {5, 41, 43, 46, 50}) p->setParameter(param, 1.0f);   // accent, sustains
    p->setParameter(28, 0.3f);   // aux level
    ASSERT_TRUE(h.engine->MakeConnection(tarvon::kSockEnvelopeFollower, tarvon::kSockVcaCvInput));
    std::vector<float> in(256), l, r, out;
    float* ins[2] = {in.data(), in.data()};
    for (int b = 0; b < 64; ++b) {
        for (int i = 0; i < 256; ++i) in[i] = ((b * 256 + i) / 20) % 2 ? 0.5f : -0.5f;   // a square wave in
        if (b % 8 == 0) h.midi(0, 0x90, 40 + b / 8, 127);
        if (b % 8 == 4) h.midi(0, 0x80, 40 + b / 8, 0);
        h.block(l, r, 256);   // hands the notes over
        l.resize(256);
        r.resize(256);
        float* outs[2] = {l.data(), r.data()};
        h.engine->processReplacing(ins, outs, 256);
        out.insert(out.end(), l.begin(), l.end());
    }
    ASSERT_TRUE(allFinite(out));
    EXPECT_GT(rms(out), 0.01);
    EXPECT_LT(peak(out), 8.0);
}

TEST(RenderLoop, NonFiniteAuxInputNeverReachesTheOutput) {
    Harness h;
    polyMode(h);
    h.engine->setAuxInput(1);
    h.patch()->setParameter(28, 1.0f);   // AUX level
    h.midi(0, 0x90, 57, 100);
    std::vector<float> inL(512), inR(512), l(512), r(512);
    for (int i = 0; i < 512; ++i) {
        inL[i] = (i % 3 == 0) ? std::numeric_limits<float>::quiet_NaN() : 0.1f;
        inR[i] = (i % 5 == 0) ? std::numeric_limits<float>::infinity() : -0.1f;
    }
    std::vector<float> dummyL, dummyR;
    h.block(dummyL, dummyR, 1);   // hands the note over
    float* ins[2] = {inL.data(), inR.data()};
    float* outs[2] = {l.data(), r.data()};
    for (int b = 0; b < 20; ++b) {
        h.engine->processReplacing(ins, outs, 512);
        ASSERT_TRUE(allFinite(l));
        ASSERT_TRUE(allFinite(r));
    }
    EXPECT_GT(rms(l), 0.001);
}

TEST(RenderLoop, ABrokenParameterDoesNotSilenceTheInstrumentForGood) {
    Harness h;
    polyMode(h);
    h.midi(0, 0x90, 57, 100);
    h.render(0.2);
    // A host stores absurd values: feedback far above one, a NaN cutoff.
    h.engine->setParameter(52, 1.0f);
    h.engine->setParameter(53, 50.0f);
    h.engine->setParameter(1, std::numeric_limits<float>::quiet_NaN());
    h.engine->setParameter(2, 1e30f);   // resonance
    h.engine->setParameter(8, 1e30f);   // volume
    h.engine->setParameter(14, 1e30f);  // VCO-1 -> VCF
    const std::vector<float> broken = h.render(2.0);
    ASSERT_TRUE(allFinite(broken));
    h.engine->setParameter(53, 0.3f);
    h.engine->setParameter(1, 0.5f);
    h.engine->setParameter(2, 0.5f);
    h.engine->setParameter(8, 0.7f);
    h.engine->setParameter(14, 0.0f);
    const std::vector<float> healed = h.render(1.0);
    ASSERT_TRUE(allFinite(healed));
    EXPECT_GT(rms(slice(healed, healed.size() / 2, healed.size())), 0.01);
}

TEST(RenderLoop, WhileLoadingTheOutputIsExactSilenceAndTheDelayEmpties) {
    Harness h;
    polyMode(h);
    h.patch()->setParameter(52, 1.0f);
    h.midi(0, 0x90, 57, 100);
    h.render(0.5);
    h.engine->loading.store(1);
    std::vector<float> l, r;
    h.block(l, r, 512);
    for (float v : l) ASSERT_EQ(v, 0.0f);
    for (float v : r) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(h.engine->delayLeft->Process(0.0f), 0.0f);
    // The accumulating call leaves the host's samples alone.
    std::fill(l.begin(), l.end(), 0.25f);
    std::fill(r.begin(), r.end(), 0.25f);
    h.block(l, r, 512, false);
    for (float v : l) ASSERT_EQ(v, 0.25f);
    h.engine->loading.store(0);
}

TEST(RenderLoop, TheAccumulatingCallKeepsTheHostsLeftChannelInTheMix) {
    Harness h;
    h.render(1.0);   // the output gain settles
    const float gain = h.patch()->getParameter(8);
    std::vector<float> l(256, 0.5f), r(256, -0.5f);
    h.block(l, r, 256, false);   // no note: the instrument adds silence
    for (float v : l) ASSERT_NEAR(v, 0.5f * gain, 1e-3);
    EXPECT_EQ(l, r);   // the right channel becomes a copy of the left
}

TEST(RenderLoop, AfterAPatchLoadTheFirstBlockIsAtTargetWithoutDelay) {
    Harness h;
    polyMode(h);
    h.patch()->setParameter(8, 1.0f);
    h.patch()->setParameter(52, 1.0f);
    h.engine->patchChanged.store(1);
    h.render(512.0 / 44100.0);
    EXPECT_EQ(h.engine->patchChanged.load(), 0);
    EXPECT_NEAR(h.engine->buffers.smoothCutoff[0], h.patch()->getParameter(1), 1e-4);
}

TEST(RenderLoop, ACordFromTheModulationGeneratorMovesTheCutoff) {
    std::vector<float> plain, patched;
    for (int pass = 0; pass < 2; ++pass) {
        Harness h;
        polyMode(h);
        TarvonPatch* p = h.patch();
        p->setParameter(29, 0.0f);    // MG saw
        p->setParameter(30, 0.35f);   // a few Hz
        p->setParameter(31, 1.0f);    // full amount
        p->setParameter(35, 0.0f);    // no MG -> VCF switch
        if (pass == 1) {
            ASSERT_TRUE(h.engine->MakeConnection(4, 34));   // MG CV -> VCF CV input
        }
        h.midi(0, 0x90, 45, 100);
        (pass == 0 ? plain : patched) = h.render(2.0);
    }
    // The cutoff sweep shows as a changing loudness envelope over time.
    auto spread = [](const std::vector<float>& x) {
        double lo = 1e9, hi = 0.0;
        for (size_t s = 22050; s + 2205 <= x.size(); s += 2205) {
            const double v = rms(x.data() + s, 2205);
            lo = std::fmin(lo, v);
            hi = std::fmax(hi, v);
        }
        return hi - lo;
    };
    EXPECT_GT(spread(patched), 3.0 * spread(plain) + 0.01);
}

TEST(RenderLoop, BlockSizeChangesWhileRenderingAreSafe) {
    Harness h(44100.0f, 256);
    polyMode(h);
    h.midi(0, 0x90, 57, 100);
    std::atomic<bool> done{false};
    std::thread host([&] {
        int sizes[] = {32, 1024, 64, 4096, 128};
        for (int i = 0; i < 200; ++i) h.engine->setBlockSize(sizes[i % 5]);
        done = true;
    });
    std::vector<float> l, r;
    int blocks = 0;
    while (!done || blocks < 50) {
        h.block(l, r, 512);
        ASSERT_TRUE(allFinite(l));
        ++blocks;
    }
    host.join();
}

TEST(RenderLoop, PitchBendFollowsTheBendRange) {
    struct Case { int range; int bend; double semitones; };
    for (const Case c : {Case{2, 16383, 2.0}, Case{12, 0, -12.0}, Case{7, 16383, 7.0}}) {
        Harness h;
        polyMode(h);
        h.engine->setPitchBendRange(c.range);
        h.midi(0, 0x90, 57, 100);
        h.midi(0, 0xE0, c.bend & 0x7F, c.bend >> 7);
        const std::vector<float> out = h.render(1.0);
        const std::vector<float> steady = slice(out, out.size() / 4, out.size());
        EXPECT_NEAR(centsBetween(zeroCrossingFrequency(steady, 44100.0), 220.0), 100.0 * c.semitones, 12.0) << c.range;
    }
}

TEST(RenderLoop, PolyphonyLimitBeyondThirtyTwoRendersThirtyTwo) {
    Harness h;
    polyMode(h);
    h.engine->setMaxPolyphony(1000);
    for (int k = 0; k < 40; ++k) h.midi(0, 0x90, 40 + k, 100);
    const std::vector<float> out = h.render(0.2);
    EXPECT_TRUE(allFinite(out));
    EXPECT_EQ(h.engine->voices[31]->gate, 1);
}

TEST(RenderLoop, PatchLoadsWhileRenderingNeverHandABlockAFreedPatch) {
    Harness h;
    polyMode(h);
    const std::string file = h.dir.file("Swap.tarv");
    ASSERT_TRUE(h.engine->savePatch(file.c_str()));
    h.midi(0, 0x90, 57, 100);
    renderWhile(h, [&] {
        for (int i = 0; i < 100; ++i) h.engine->loadPatch(file.c_str());
    });
    EXPECT_EQ(h.engine->loading.load(), 0);
}

TEST(RenderLoop, PanicFromAnotherThreadWhileRendering) {
    Harness h;
    polyMode(h);
    renderWhile(h, [&] {
        for (int i = 0; i < 200; ++i) {
            h.engine->NoteOn(48 + i % 12, 100, 0);
            h.engine->Panic();
        }
    });
    for (int v = 0; v < 32; ++v) EXPECT_EQ(h.engine->voices[v]->gate, 0);
}

// Everything a careless host can do, at random (seeded): blocks longer than
// the block size, events outside the block and in any number, any status
// and data bytes, absurd parameter values, rate and block-size changes,
// cords made and removed. Nothing may read or write outside a buffer (the
// sanitizer builds check) and the output stays finite.
TEST(RenderLoop, RandomHostTrafficStaysFinite) {
    Harness h(44100.0f, 512);
    std::mt19937 rng(12345);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    h.engine->setMidiMode(1);
    for (int b = 0; b < 300; ++b) {
        const int n = uniform(1, 3000);
        const int events = uniform(0, 80);
        for (int e = 0; e < events; ++e) h.midi(uniform(-100, n + 100), uniform(0x80, 0xEF), uniform(0, 255), uniform(0, 255));
        switch (uniform(0, 12)) {
            case 0: h.engine->setParameter(uniform(0, 72), std::uniform_real_distribution<float>(-2.0f, 3.0f)(rng)); break;
            case 1: h.engine->setParameter(uniform(0, 72), std::numeric_limits<float>::quiet_NaN()); break;
            case 2: h.engine->setBlockSize(uniform(0, 4096)); break;
            case 3: h.engine->setSampleRate(static_cast<float>(uniform(0, 4) * 24000)); break;
            case 4: h.engine->MakeConnection(uniform(0, 41), uniform(0, 41)); break;
            case 5: h.engine->RemoveConnection(uniform(0, 41), uniform(0, 41)); break;
            case 6: h.engine->setNoteMode(uniform(0, 1)); break;
            case 7: h.engine->setRunStop(uniform(0, 1)); break;
            case 8: h.engine->setMaxPolyphony(uniform(-3, 40)); break;
            default: break;
        }
        std::vector<float> l, r;
        h.block(l, r, n);
        ASSERT_TRUE(allFinite(l)) << b;
        ASSERT_TRUE(allFinite(r)) << b;
    }
}

}  // namespace
