// The installed data folder gives the instrument music to play: holding
// MIDI key 0 selects pattern 0 of the start-up patch and runs its acid line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "DataFolder.h"
#include "support/MidiEvent.h"
#include "support/SignalMeasure.h"
#include "support/TempDir.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/pattern/TarvonPattern.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 512;

// Fundamental frequency by normalised autocorrelation between 40 Hz and
// 1 kHz: the shortest lag that comes within 10 % of the best correlation
// (so that a multiple of the period is not taken for it); 0 when none.
double fundamental(const std::vector<float>& x, double rate) {
    const int minLag = static_cast<int>(rate / 1000.0);
    const int maxLag = std::min(static_cast<int>(rate / 40.0), static_cast<int>(x.size() / 2));
    std::vector<double> r(static_cast<size_t>(maxLag + 1), 0.0);
    double best = 0.0;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (size_t i = 0; i + static_cast<size_t>(lag) < x.size(); ++i) {
            const double a = x[i], b = x[i + static_cast<size_t>(lag)];
            xy += a * b;
            xx += a * a;
            yy += b * b;
        }
        r[static_cast<size_t>(lag)] = (xx > 0.0 && yy > 0.0) ? xy / std::sqrt(xx * yy) : 0.0;
        best = std::max(best, r[static_cast<size_t>(lag)]);
    }
    if (best < 0.5) return 0.0;
    for (int lag = minLag + 1; lag < maxLag; ++lag) {
        const double v = r[static_cast<size_t>(lag)];
        if (v >= 0.9 * best && v >= r[static_cast<size_t>(lag - 1)] && v >= r[static_cast<size_t>(lag + 1)]) {
            return rate / lag;
        }
    }
    return 0.0;
}

class FactorySound : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(write_data_folder(dir.path().c_str()));
        setenv("TARVON_DATA_DIR", dir.path().c_str(), 1);
        engine = std::make_unique<Tarvon>(nullptr);
        unsetenv("TARVON_DATA_DIR");
        engine->setSampleRate(kRate);
        engine->setBlockSize(kBlock);
        engine->resume();
        engine->setOscillatorAliasingFree(0);  // plain shapes: no wavetable files in this folder
    }

    void pressKey(int key) {
        testsupport::HostEvents events;
        events.midi(0x90, key, 100);
        engine->processEvents(events.list());
    }

    std::vector<float> render(size_t samples) {
        std::vector<float> left(samples), right(samples);
        for (size_t done = 0; done < samples; done += kBlock) {
            const int n = static_cast<int>(std::min<size_t>(kBlock, samples - done));
            float* outs[2] = {left.data() + done, right.data() + done};
            float* ins[2] = {nullptr, nullptr};
            engine->processReplacing(ins, outs, n);
        }
        return left;
    }

    // One sequencer step: a sixteenth note at the patch's tempo.
    int stepSamples() const { return static_cast<int>(kRate * 60.0 / (engine->getTempo() * 4.0)); }

    testsupport::TempDir dir;
    std::unique_ptr<Tarvon> engine;
};

TEST_F(FactorySound, KeyZeroStartsALineWithAccentsAndRestsInEveryBar) {
    ASSERT_EQ(engine->getMidiMode(), 0);  // keys choose and start patterns
    ASSERT_NEAR(engine->getTempo(), 128.0, 0.01);
    pressKey(0);
    const int step = stepSamples();
    const std::vector<float> out = render(static_cast<size_t>(step) * 32);
    ASSERT_TRUE(testsupport::allFinite(out));
    EXPECT_LT(testsupport::peak(out), 2.0);
    double loudest = 0.0, quietest = 1e9;
    for (int s = 0; s < 32; ++s) {
        const std::vector<float> one(out.begin() + static_cast<long>(s) * step,
                                     out.begin() + static_cast<long>(s + 1) * step);
        loudest = std::max(loudest, testsupport::rms(one));
        quietest = std::min(quietest, testsupport::rms(one));
    }
    for (int bar = 0; bar < 2; ++bar) {
        const std::vector<float> part(out.begin() + static_cast<long>(bar) * 16 * step,
                                      out.begin() + static_cast<long>(bar + 1) * 16 * step);
        EXPECT_GT(testsupport::rms(part), 0.02) << bar;
    }
    EXPECT_GT(loudest, 3.0 * quietest);
}

TEST_F(FactorySound, EachGatedStepSoundsItsOwnNote) {
    // With the filter opened and still, and without the echo, each step
    // holds only its own note; its fundamental in the first half of the
    // step (the gate closes after 55 % of it) lies within a semitone of
    // note 36 + the step's pitch.
    engine->setParameter(tarvon::kDelayAmount, 0.0f);
    engine->setParameter(tarvon::kFilterCutoff, 0.6f);
    engine->setParameter(tarvon::kFilterResonance, 0.2f);
    engine->setParameter(tarvon::kEnvelopeMod, 0.0f);
    engine->setParameter(tarvon::kAccentAmount, 0.0f);
    pressKey(0);
    const int step = stepSamples();
    const std::vector<float> out = render(static_cast<size_t>(step) * 32);
    const TarvonPattern& pattern = *engine->getCurrentPatternPtr();
    ASSERT_EQ(pattern.getLength(), 16);
    int gated = 0, matched = 0;
    std::set<int> notes;
    for (int s = 0; s < 32; ++s) {
        const int i = s % 16;
        if (!(pattern.getNoteFlags(i) & step_t::kGate)) continue;
        const long from = static_cast<long>(s) * step + step / 10;
        const std::vector<float> window(out.begin() + from, out.begin() + from + step * 44 / 100);
        const double expected = 440.0 * std::pow(2.0, (36 + pattern.getNotePitch(i) - 69) / 12.0);
        const double found = fundamental(window, kRate);
        ++gated;
        if (found > 0.0 && std::fabs(12.0 * std::log2(found / expected)) < 1.0) {
            ++matched;
            notes.insert(36 + pattern.getNotePitch(i));
        }
    }
    EXPECT_GE(gated, 20);
    EXPECT_GE(matched, gated * 3 / 4) << matched << " of " << gated;
    EXPECT_GE(notes.size(), 4u);
}

}  // namespace
