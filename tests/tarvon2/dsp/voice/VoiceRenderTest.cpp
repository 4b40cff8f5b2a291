// Notes rendered through the voice rig: pitch, release, slide, accent,
// block splitting and stability at full resonance.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VoiceRig.h"
#include "support/SignalMeasure.h"

using voicetest::RigEvent;
using voicetest::VoiceRig;

namespace {

// Copies samples [from, to) of x into a new vector; from and to index into x, so to must not
// exceed x.size().
std::vector<float> slice(const std::vector<float>& x, long from, long to) {
    return std::vector<float>(x.begin() + from, x.begin() + to);
}

// Root mean square over samples [from, to), handing testsupport::rms a pointer to the sub-range
// and its length.
double rmsOf(const std::vector<float>& x, long from, long to) {
    return testsupport::rms(x.data() + from, static_cast<std::size_t>(to - from));
}

// Energy above `split` Hz relative to all energy (one-pole split, enough to
// compare brightness of two renders).
double brightness(const std::vector<float>& x, double split, double rate) {
    // Coefficient of a one-pole low-pass at `split` Hz; for 2000 Hz at 44100 Hz,
    // exp(-2π·2000/44100) ≈ 0.752, so c ≈ 0.248.
    const double c = 1.0 - std::exp(-2.0 * M_PI * split / rate);
    double low = 0.0, hiEnergy = 0.0, all = 0.0;
    for (float v : x) {
        low += (v - low) * c;
        // The high band is whatever the low-pass leaves, so low plus hi equals the input sample.
        const double hi = v - low;
        hiEnergy += hi * hi;
        all += static_cast<double>(v) * v;
    }
    // A silent or empty buffer yields 0 instead of a division by zero.
    return all > 0.0 ? hiEnergy / all : 0.0;
}

}  // namespace

// Each rate and oscillator model gets a fresh rig, so no state carries over; length is one second
// of samples at that rate.
TEST(VoiceRender, Note57SoundsAt220HzInBothOscillatorModesAndAtEveryRate) {
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        for (bool bandLimited : {true, false}) {
            VoiceRig rig(rate);
            rig.settings.bandLimited = bandLimited;
            rig.settings.resonance = 0.0f;
            rig.settings.cutoff = 0.3f;   // keep mostly the fundamental
            rig.settings.envMod = 0.0f;
            const long length = static_cast<long>(rate);
            // Note 57 is the note the voice maps to 220 Hz; the render runs in 256-sample host
            // blocks.
            const std::vector<float> y = rig.play(length, 256, {{0, RigEvent::kNoteOn, 57, 100}});
            ASSERT_GT(testsupport::rms(y), 1e-3) << rate;
            // The first quarter second is skipped so the attack and the settling of the filter do
            // not bias the zero-crossing estimate.
            const double f = testsupport::zeroCrossingFrequency(slice(y, length / 4, length), rate);
            EXPECT_NEAR(testsupport::centsBetween(f, 220.0), 0.0, 3.0) << "rate " << rate << " band-limited " << bandLimited;
        }
    }
}

TEST(VoiceRender, ReleaseFadesToSilenceAndTheVoiceIsThenSkipped) {
    VoiceRig rig;
    const long rate = 44100;
    const std::vector<float> y = rig.play(3 * rate, 128, {{0, RigEvent::kNoteOn, 45, 100}, {rate, RigEvent::kNoteOff, 45, 0}});
    // The held level is measured from 0.5 s to 1 s, before the note-off at sample 44100.
    const double held = rmsOf(y, rate / 2, rate);
    ASSERT_GT(held, 1e-2);
    // Release time 0.3 -> exp(-7 x 0.7 + 1.2) s = 25 ms to a tenth: gone
    // long before the end.
    EXPECT_LT(rmsOf(y, 2 * rate, 3 * rate), 1e-5 * held);
    // renderSlice skips the voice when its gate is 0 and the VCA envelope magnitude is below
    // 0.001, the same threshold the next check uses.
    EXPECT_FALSE(rig.lastSliceSounded());
    EXPECT_LT(std::fabs(rig.voice.vcaEnvelope->GetValue()), 0.001f);
}

TEST(VoiceRender, SlideGlidesToTheNewPitchWithoutRestartingTheEnvelopes) {
    VoiceRig rig;
    rig.settings.resonance = 0.0f;
    rig.settings.cutoff = 0.3f;
    rig.settings.envMod = 0.0f;
    // envTime(1.0, 8) gives exp(4) ≈ 54.6 s of decay, so over two seconds the level barely falls.
    rig.settings.vcaDecay = 1.0f;    // a long decay: a restart would lift the level
    rig.settings.vcaSustain = 0.3f;
    const long rate = 44100;
    std::vector<float> y = rig.play(rate, 64, {{0, RigEvent::kNoteOn, 45, 100}});
    const float levelBefore = rig.voice.vcaEnvelope->GetValue();
    // The second play continues the same rig, so the slide starts from the state left by one
    // second of note 45 at 110 Hz.
    const std::vector<float> after = rig.play(rate, 64, {{0, RigEvent::kSlideTo, 57, 100}});
    EXPECT_EQ(rig.voice.vcaEnvelope->getState(), Envelope::kDecay);
    EXPECT_EQ(rig.voice.vcaEnvelope->getRetriggered(), 0);
    EXPECT_EQ(rig.voice.vcfEnvelope->getRetriggered(), 0);
    // Without a restart the envelope only keeps decaying, so its value cannot exceed the level
    // read before the slide.
    EXPECT_LE(rig.voice.vcaEnvelope->GetValue(), levelBefore);
    EXPECT_NEAR(testsupport::centsBetween(testsupport::zeroCrossingFrequency(slice(y, rate / 2, rate), rate), 110.0), 0.0, 3.0);
    EXPECT_NEAR(testsupport::centsBetween(testsupport::zeroCrossingFrequency(slice(after, rate / 2, rate), rate), 220.0), 0.0, 3.0);
    // The pitch moves gradually: the first 10 ms lie between the two notes.
    const double early = testsupport::zeroCrossingFrequency(slice(after, 0, rate / 20), rate);
    // Both bounds keep clear of 110 and 220 Hz, so a jump straight to either pitch fails.
    EXPECT_GT(early, 112.0);
    EXPECT_LT(early, 215.0);
}

TEST(VoiceRender, SlideWithRetriggerRestartsTheEnvelopes) {
    VoiceRig rig;
    // Any triggerMode above 0 turns retrigger on; renderSlice hands it to the voice during the
    // first play, before the slide arrives in the second.
    rig.settings.triggerMode = 1.0f;
    rig.play(22050, 64, {{0, RigEvent::kNoteOn, 45, 100}});
    rig.play(64, 64, {{0, RigEvent::kSlideTo, 57, 100}});
    EXPECT_EQ(rig.voice.vcaEnvelope->getRetriggered(), 1);
    EXPECT_EQ(rig.voice.vcfEnvelope->getRetriggered(), 1);
}

TEST(VoiceRender, AccentMakesTheNoteLouderAndBrighter) {
    // Each render builds its own rig, so the two notes differ only in accentManual, which sets the
    // accent gate on every sample when above 0.
    auto render = [](float accentManual) {
        VoiceRig rig;
        rig.settings.accentManual = accentManual;
        rig.settings.accent = 1.0f;
        rig.settings.accentToVca = 1.0f;
        rig.settings.vcaSustain = 0.6f;
        // 8820 samples is 0.2 s at 44100 Hz.
        return rig.play(8820, 64, {{0, RigEvent::kNoteOn, 45, 100}});
    };
    const std::vector<float> plain = render(0.0f);
    const std::vector<float> accented = render(1.0f);
    // The accent sweep multiplies the VCA gain by 1 + accentToVca·accent·sweep and adds
    // sweep·accent to the cutoff voltage, so accent must show as both louder and brighter.
    EXPECT_GT(testsupport::rms(accented), 1.25 * testsupport::rms(plain));
    EXPECT_GT(brightness(accented, 2000.0, 44100.0), 1.2 * brightness(plain, 2000.0, 44100.0));
}

TEST(VoiceRender, OutputIsBitIdenticalHoweverTheBlocksAreSplit) {
    // The same note sequence rendered in host blocks of different sizes:
    // the splitter cuts each at its events, and nothing in the chain may
    // depend on where the cuts fall. The first block (where the smoothers
    // jump to their targets) is the same in every run.
    const std::vector<RigEvent> events = {{64, RigEvent::kNoteOn, 45, 100},
                                          {3001, RigEvent::kSlideTo, 52, 100},
                                          {6000, RigEvent::kNoteOn, 40, 90},
                                          {9001, RigEvent::kNoteOff, 40, 0},
                                          {9050, RigEvent::kNoteOn, 57, 127}};
    // Filter modes 0, 2, 3 and 5, each in both oscillator models.
    for (int mode : {0, 2, 3, 5}) {
        for (bool bandLimited : {true, false}) {
            auto run = [&](long block) {
                VoiceRig rig;
                rig.settings.filterMode = mode;
                rig.settings.bandLimited = bandLimited;
                rig.settings.accentManual = 1.0f;
                rig.settings.keyTrack = 0.5f;
                std::vector<float> first(64);
                // The first 64 samples are rendered alone in every run so the first-block jump of
                // the smoothers and the glide covers the same samples whatever the block size.
                rig.render(first.data(), 64);
                std::vector<RigEvent> rest = events;
                // Offsets move back by 64 because play counts positions from the start of its own
                // output.
                for (RigEvent& e : rest) e.offset -= 64;
                std::vector<float> y = rig.play(12000, block, rest);
                y.insert(y.begin(), first.begin(), first.end());
                return y;
            };
            const std::vector<float> whole = run(1024);
            EXPECT_GT(testsupport::rms(whole), 1e-3);
            // Blocks of 37 and 500 cut the signal at places unlike 1024, the rig's kMaxBlock;
            // vector equality demands that every float match exactly.
            EXPECT_EQ(whole, run(37)) << "mode " << mode;
            EXPECT_EQ(whole, run(500)) << "mode " << mode;
        }
    }
}

// Every filter mode at three rates and five cutoffs, both ends of the range included.
TEST(VoiceRender, FullResonanceStaysFiniteAcrossCutoffsModesAndRates) {
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        for (int mode = 0; mode < Filter::kModeCount; ++mode) {
            for (float cutoff : {0.0f, 0.3f, 0.6f, 0.8f, 1.0f}) {
                VoiceRig rig(rate);
                rig.settings.filterMode = mode;
                rig.settings.resonance = 1.0f;
                rig.settings.cutoff = cutoff;
                rig.settings.envMod = 1.0f;
                rig.settings.accentManual = 1.0f;
                rig.settings.accent = 1.0f;
                // A quarter second sliding from note 33 up to note 81 at sample 4000, with
                // envelope modulation and accent at full, drives the cutoff voltage hard against
                // its clamps.
                const std::vector<float> y = rig.play(static_cast<long>(rate / 4), 256,
                                                      {{0, RigEvent::kNoteOn, 33, 127}, {4000, RigEvent::kSlideTo, 81, 127}});
                ASSERT_TRUE(testsupport::allFinite(y)) << "rate " << rate << " mode " << mode << " cutoff " << cutoff;
                // Beyond finiteness, a peak bound of 100 catches runaway gain that has not yet
                // overflowed.
                EXPECT_LT(testsupport::peak(y), 100.0) << "rate " << rate << " mode " << mode << " cutoff " << cutoff;
            }
        }
    }
}
