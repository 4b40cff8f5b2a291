// No patch, cord or stored value may hand the host an absurd level. Cords
// must never turn into bursts: whatever a socket reads is a value the engine
// wrote or silence, also in the first block after the host changed the
// block size and every render buffer was replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/SignalMeasure.h"
#include "tarvon2/engine/EngineHarness.h"
#include "tarvon2/registry/TarvonRegistry.h"

namespace {

using enginetest::Harness;
using namespace testsupport;

// Far above what one cord on the default patch reaches (about 1), far
// below the bursts a buffer of leftover memory gives.
constexpr double kSanePeak = 8.0;

void polyMode(Harness& h) {
    h.engine->setMidiMode(1);
    h.engine->setNoteMode(1);
}

// Plays a note for the given time in blocks of n and returns the peak.
double playNote(Harness& h, int note, double seconds, int n) {
    h.midi(0, 0x90, note, 110);
    std::vector<float> l, r, all;
    for (long left = static_cast<long>(seconds * 44100.0); left > 0; left -= n) {
        h.block(l, r, n);
        all.insert(all.end(), l.begin(), l.end());
        all.insert(all.end(), r.begin(), r.end());
    }
    h.midi(0, 0x80, note, 0);
    h.block(l, r, n);
    EXPECT_TRUE(allFinite(all));
    return peak(all);
}

TEST(OutputSafety, MgToVcaAmountStaysSaneAfterEveryBlockSizeChange) {
    Harness h;
    polyMode(h);
    const std::string path = h.dir.file("mg-to-vca.tarv");
    std::ofstream(path) << "Version: 1.04\n[1 Connections]\n4, 7\n";
    ASSERT_TRUE(h.engine->loadPatch(const_cast<char*>(path.c_str())));
    ASSERT_TRUE(h.engine->isSocketConnected(tarvon::kSockVcaEnvAmount));
    int note = 40;
    for (int size : {512, 64, 1024, 333, 4096, 17, 2048, 256}) {
        h.engine->setBlockSize(size);
        EXPECT_LT(playNote(h, note++, 0.2, size), kSanePeak) << "block size " << size;
    }
}

// Every single cord from an output socket to an input socket, each after a
// block-size change, on the default patch.
TEST(OutputSafety, EverySingleCordStaysSaneAfterABlockSizeChange) {
    const int sizes[] = {128, 512, 77, 1024};
    int changes = 0;
    for (int out = 0; out < tarvon::kNumSockets; ++out) {
        if ((tarvon::kSocketDefinitions[out].kind & 2) == 0) continue;
        Harness h;
        polyMode(h);
        for (int in = 0; in < tarvon::kNumSockets; ++in) {
            if ((tarvon::kSocketDefinitions[in].kind & 1) == 0) continue;
            ASSERT_TRUE(h.engine->MakeConnection(out, in)) << out << " -> " << in;
            const int size = sizes[changes++ % 4];
            h.engine->setBlockSize(size);
            EXPECT_LT(playNote(h, 45 + in % 12, 0.1, size), kSanePeak) << out << " -> " << in;
            h.engine->RemoveConnection(out, in);
        }
    }
    EXPECT_EQ(changes, 441);
}

// A feedback cord through attenuator 1's bias output (below a bias of 0.5
// it doubles and shifts its input) grows without bound; patched to the VCA
// it must be cut long before it turns non-finite, and the instrument plays
// again once the cord is gone.
TEST(OutputSafety, ARunawayFeedbackCordNeverReachesTheHostWithAnAbsurdLevel) {
    Harness h;
    polyMode(h);
    h.patch()->setParameter(63, 0.0f);   // output bias
    h.patch()->setParameter(52, 0.0f);   // no delay, whose echoes would outlast the cords
    ASSERT_TRUE(h.engine->MakeConnection(tarvon::kSockAttenuator1Unipolar, tarvon::kSockAttenuator1Input));
    ASSERT_TRUE(h.engine->MakeConnection(tarvon::kSockAttenuator1Unipolar, tarvon::kSockVcaCvInput));
    h.midi(0, 0x90, 45, 127);
    const std::vector<float> loud = h.render(3.0);
    EXPECT_TRUE(allFinite(loud));
    EXPECT_GT(peak(loud), kSanePeak);   // it does run away
    EXPECT_LE(peak(loud), 1000.0);   // +60 dBFS
    h.engine->RemoveConnection(tarvon::kSockAttenuator1Unipolar, tarvon::kSockAttenuator1Input);
    h.engine->RemoveConnection(tarvon::kSockAttenuator1Unipolar, tarvon::kSockVcaCvInput);
    const std::vector<float> rendered = h.render(0.5);
    const std::vector<float> healed(rendered.begin() + 11025, rendered.end());
    EXPECT_GT(rms(healed), 0.01);
    EXPECT_LT(peak(healed), kSanePeak);
}

// The ceiling leaves loud playing alone: six voices at full resonance and
// accent into the delay at full feedback are never cut.
TEST(OutputSafety, LoudPlayingIsNeverCut) {
    Harness h;
    polyMode(h);
    TarvonPatch* p = h.patch();
    for (int param : {2, 5, 6, 8, 41, 43, 52, 53}) p->setParameter(param, 1.0f);
    for (int v = 0; v < 6; ++v) h.midi(0, 0x90, 36 + 7 * v, 127);
    const std::vector<float> out = h.render(4.0);
    ASSERT_TRUE(allFinite(out));
    double loudest = 0.0;
    for (size_t at = 2048; at + 512 <= out.size(); at += 512) {
        const std::vector<float> block(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(at + 512));
        ASSERT_GT(rms(block), 0.01) << "silenced at sample " << at;
        loudest = std::max(loudest, peak(block));
    }
    EXPECT_GT(loudest, 2.0);   // loud indeed
}

}  // namespace
