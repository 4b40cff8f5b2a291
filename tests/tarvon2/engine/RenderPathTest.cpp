// The usual render path takes shortcuts the reference path does not
// (render::RenderShortcuts): a silent voice is not set up block by block
// but when it sounds again, the parameter smoothers step together, the
// envelopes of several voices step together ahead of the voices' turns (or
// a voice's two together), the amplifier lags of the voices whose filters
// wait in the lanes run side by side, and so on. Whatever is played, the
// two must render bit for bit alike, and so must each shortcut on its own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tarvon2/engine/EngineHarness.h"
#include "tarvon2/pattern/TarvonPattern.h"
#include "tarvon2/registry/TarvonRegistry.h"

namespace {

using enginetest::Harness;
using namespace tarvon;

// What happens in one block of a scene, before it renders.
using Step = std::function<void(Harness& h, int block)>;

struct Scene {
    const char* name;
    int blocks;
    Step step;
};

void PrintTo(const Scene& scene, std::ostream* os) { *os << scene.name; }

std::vector<float> play(const Scene& scene, const render::RenderShortcuts& shortcuts) {
    Harness h;
    h.engine->shortcuts = shortcuts;
    std::vector<float> all, l, r;
    for (int b = 0; b < scene.blocks; ++b) {
        scene.step(h, b);
        h.block(l, r, 256);
        all.insert(all.end(), l.begin(), l.end());
        all.insert(all.end(), r.begin(), r.end());
    }
    return all;
}

// Settings moved while the voices are silent: waveforms there and back
// (each change restarts an oscillator), the oscillator model, both
// retrigger settings, envelope times, cutoff, filter mode, MG rate.
void changeDuringSilence(Harness& h, int b) {
    Tarvon& e = *h.engine;
    switch (b) {
        case 40: e.setParameter(kVco1Waveform, 0.3f); break;
        case 44: e.setParameter(kVco2Waveform, 0.8f); break;
        case 50: e.setParameter(kVco1Waveform, 0.0f); break;
        case 55: e.setParameter(kTriggerMode, 1.0f); break;
        case 60: e.setParameter(kMgRetrigger, 1.0f); break;
        case 65: e.setOscillatorAliasingFree(0); break;
        case 70: e.setParameter(kVcaRelease, 0.6f); break;
        case 75: e.setParameter(kFilterCutoff, 0.3f); break;
        case 80: e.setFilterMode(3); break;
        case 85: e.setParameter(kMgFrequency, 0.7f); break;
        case 90: e.setOscillatorAliasingFree(1); break;
        default: break;
    }
}

void commonPatch(Harness& h) {
    Tarvon& e = *h.engine;
    e.setOscillatorAliasingFree(1);
    e.setParameter(kVcaRelease, 0.0f);   // voices fall silent soon after release
    e.setParameter(kVcaSustain, 1.0f);
    e.setParameter(kMgVcfDest, 0.5f);
    e.setParameter(kMgAmount, 0.8f);
    e.setParameter(kVcfTracking, 0.6f);   // the cutoff follows the gliding pitch
    e.setParameter(kVco1Level, 0.8f);
    e.setParameter(kVco2Level, 0.7f);
    // The last voice's note reaches the delay after the voices and the
    // accent before them in the next block: the note sockets must hold it
    // after every block, whether that voice sounded or not.
    e.setParameter(kAccentAmount, 0.8f);
    e.setParameter(kDelayAmount, 0.5f);
    ASSERT_TRUE(e.MakeConnection(kSockMidiNoteCv, kSockAccentTrigger));
    ASSERT_TRUE(e.MakeConnection(kSockMidiNoteCv, kSockDelayTimeLeft));
    ASSERT_TRUE(e.MakeConnection(kSockMidiVelocityCv, kSockVcfEnvAmount));
}

// Twelve voices, so the lanes fill once and run part-full once per block,
// with notes coming and going, the MG on the amplifier, the accent sweep
// held and let go, an attenuator and the mod wheel in play.
void manyVoices(Harness& h, int b) {
    Tarvon& e = *h.engine;
    if (b == 0) {
        commonPatch(h);
        e.setMidiMode(1);
        e.setNoteMode(1);
        e.setMaxPolyphony(12);
        e.setParameter(kMgVcaDest, 0.4f);
        e.setParameter(kVco2FineTune, 0.7f);
        e.setParameter(kAccentManual, 1.0f);
        e.setParameter(kVcaRelease, 0.3f);
        e.setParameter(kVcfDecay, 0.2f);
        e.setParameter(kVcaAttack, 0.1f);
        ASSERT_TRUE(e.MakeConnection(kSockVcfEnvCvOut, kSockAttenuator1Input));
        ASSERT_TRUE(e.MakeConnection(kSockAttenuator1Out1_2, kSockVcaCvInput));
    }
    if (b % 6 == 0 && b < 90) h.midi(b % 256, 0x90, 30 + (b * 7) % 50, 40 + b % 80);
    if (b % 6 == 3 && b > 20 && b < 100) h.midi(11, 0x80, 30 + ((b - 21) * 7) % 50, 0);
    if (b == 50) e.setParameter(kFilterCutoff, 0.8f);
    // The accent let go with its fastest fall: the sweep settles within the
    // blocks that follow.
    if (b == 70) {
        e.setParameter(kAccentManual, 0.0f);
        e.setParameter(kAccentDecay, 0.0f);
    }
    if (b == 60) h.midi(0, 0xB0, 1, 100);   // mod wheel
    // Without a cord into an envelope's level the voices' envelopes run
    // side by side ahead of their turns; with one, voice by voice.
    if (b == 45) e.RemoveConnection(kSockMidiVelocityCv, kSockVcfEnvAmount);
    if (b == 110) {
        ASSERT_TRUE(e.MakeConnection(kSockMgCvOutput, kSockVcaEnvAmount));
    }
    changeDuringSilence(h, b);
}

// One long held note after a move of the wheel, the pressure and the
// volume: the smoothers, the envelopes and the lags come to rest on their
// targets and ripple from there.
void longHold(Harness& h, int b) {
    Tarvon& e = *h.engine;
    if (b == 0) {
        e.setMidiMode(1);
        e.setNoteMode(1);
        e.setParameter(kVcaSustain, 1.0f);
        e.setParameter(kVcfSustain, 0.5f);
        e.setParameter(kVcaDecay, 0.0f);
        e.setParameter(kVcfDecay, 0.0f);
        e.setMaxPolyphony(2);   // the last voice sounds
        h.midi(0, 0x90, 45, 100);
        h.midi(0, 0x90, 77, 100);
        ASSERT_TRUE(e.MakeConnection(kSockModWheel, kSockVcfCvInput));
        ASSERT_TRUE(e.MakeConnection(kSockChannelPressure, kSockVco2CvInput));
    }
    if (b == 3) {
        h.midi(0, 0xB0, 1, 90);   // mod wheel
        h.midi(0, 0xD0, 70, 0);   // channel pressure
        e.setParameter(kMasterVolume, 0.6f);
    }
    // A cord from the note socket made late reads, before the voices run,
    // what the last block left there.
    if (b == 300) {
        e.setParameter(kAccentAmount, 0.9f);
        ASSERT_TRUE(e.MakeConnection(kSockMidiNoteCv, kSockAccentTrigger));
    }
}

const Scene kScenes[] = {
    {"SmoothersSettleUnderALongNote", 420, longHold},
    {"TwelveVoicesComingAndGoing", 140, manyVoices},
    {"PolyphonicNotesAfterASilence", 140,
     [](Harness& h, int b) {
         if (b == 0) {
             commonPatch(h);
             h.engine->setMidiMode(1);
             h.engine->setNoteMode(1);
             h.engine->setMaxPolyphony(4);
             for (int key : {40, 47, 52, 70}) h.midi(0, 0x90, key, 90);
         }
         if (b == 12)
             for (int key : {40, 47, 52, 70}) h.midi(0, 0x80, key, 0);
         changeDuringSilence(h, b);
         // Three voices play again; the last stays silent on its old note.
         if (b == 100)
             for (int key : {43, 55, 58}) h.midi(17, 0x90, key, 100);
         if (b == 120) h.midi(3, 0x80, 55, 0);
     }},
    {"MonophonicSlideAfterASilence", 140,
     [](Harness& h, int b) {
         if (b == 0) {
             commonPatch(h);
             h.engine->setMidiMode(1);
             h.engine->setNoteMode(0);
             h.midi(0, 0x90, 45, 90);
         }
         if (b == 10) h.midi(0, 0x80, 45, 0);
         changeDuringSilence(h, b);
         if (b == 100) h.midi(5, 0x90, 40, 100);
         if (b == 110) h.midi(9, 0x90, 52, 100);   // a slide: the retrigger setting decides
     }},
    {"SequencerStartsAfterASilence", 140,
     [](Harness& h, int b) {
         if (b == 0) {
             commonPatch(h);
             h.engine->setMidiMode(0);
             h.engine->setMaxPolyphony(3);
             TarvonPattern& p = *h.patch()->getPattern(0);
             p.Clear();
             p.setLength(4);
             p.StoreNote(0, step_t(0, step_t::kGate | step_t::kAccent));
             p.StoreNote(1, step_t(7, step_t::kGate | step_t::kSlide));
             p.StoreNote(2, step_t(3, step_t::kGate));
             h.engine->setCurrentPattern(0);
             h.engine->setRunStop(1);
         }
         if (b == 20) h.engine->setRunStop(0);
         changeDuringSilence(h, b);
         if (b == 100) h.engine->setRunStop(1);
     }},
};

// The scene through the reference path and through `shortcuts`, bit for bit.
void expectSameAsReference(const Scene& scene, const render::RenderShortcuts& shortcuts) {
    const std::vector<float> reference = play(scene, render::RenderShortcuts::none());
    const std::vector<float> shortPath = play(scene, shortcuts);
    ASSERT_EQ(reference.size(), shortPath.size());
    // The part after the silence (or the change of settings) must sound,
    // or the comparison says little.
    float peak = 0.0f;
    for (size_t i = reference.size() * 5 / 7; i < reference.size(); ++i)
        peak = std::fmax(peak, std::fabs(reference[i]));
    EXPECT_GT(peak, 0.01f);
    size_t firstDifference = reference.size();
    for (size_t i = 0; i < reference.size() && firstDifference == reference.size(); ++i)
        if (std::memcmp(&reference[i], &shortPath[i], sizeof(float)) != 0) firstDifference = i;
    EXPECT_EQ(firstDifference, reference.size()) << "first differing sample (stereo blocks of 256)";
}

std::string sceneName(const ::testing::TestParamInfo<Scene>& info) { return info.param.name; }

class RenderPaths : public ::testing::TestWithParam<Scene> {};

TEST_P(RenderPaths, TheUsualPathRendersAsTheReferenceBitForBit) {
    expectSameAsReference(GetParam(), render::RenderShortcuts());
}

INSTANTIATE_TEST_SUITE_P(Scenes, RenderPaths, ::testing::ValuesIn(kScenes), sceneName);

// Each shortcut alone, the others off: a difference names the shortcut
// that makes it, and none may lean on another to come out right.
struct Switch {
    const char* name;
    bool render::RenderShortcuts::*on;
};

void PrintTo(const Switch& s, std::ostream* os) { *os << s.name; }

const Switch kSwitches[] = {
    {"QuietVoicesWait", &render::RenderShortcuts::quietVoicesWait},
    {"NoteSocketsOnDemand", &render::RenderShortcuts::noteSocketsOnDemand},
    {"EnvelopeLanes", &render::RenderShortcuts::envelopeLanes},
    {"EnvelopePairs", &render::RenderShortcuts::envelopePairs},
    {"AmplifierLagLanes", &render::RenderShortcuts::amplifierLagLanes},
    {"SmootherGroup", &render::RenderShortcuts::smootherGroup},
    {"SettledWheelAndPressure", &render::RenderShortcuts::settledWheelAndPressure},
    {"SettledAccentFall", &render::RenderShortcuts::settledAccentFall},
    {"SettledOutputGain", &render::RenderShortcuts::settledOutputGain},
    {"SharedTuneFactors", &render::RenderShortcuts::sharedTuneFactors},
    {"OscillatorPairs", &render::RenderShortcuts::oscillatorPairs},
    {"HeldPitchCutoff", &render::RenderShortcuts::heldPitchCutoff},
    {"KeyTrackingOnChange", &render::RenderShortcuts::keyTrackingOnChange},
    {"SettledFilterCoefficients", &render::RenderShortcuts::settledFilterCoefficients},
    {"RepeatingPitch", &render::RenderShortcuts::repeatingPitch},
    {"RepeatingOscillatorFrequency", &render::RenderShortcuts::repeatingOscillatorFrequency},
    {"OscillatorPhaseRuns", &render::RenderShortcuts::oscillatorPhaseRuns},
    {"FilterCoefficientsInLoop", &render::RenderShortcuts::filterCoefficientsInLoop},
    {"LagsInFilterLoop", &render::RenderShortcuts::lagsInFilterLoop},
    {"UnslidSequencerPitch", &render::RenderShortcuts::unslidSequencerPitch},
};
// A shortcut without a row here would go untested alone: the set is bools
// after the one that gives them their start.
static_assert(sizeof(render::RenderShortcuts) == 1 + std::size(kSwitches) * sizeof(bool),
              "every render shortcut needs a row in kSwitches");

class OneShortcut : public ::testing::TestWithParam<std::tuple<Switch, Scene>> {};

TEST_P(OneShortcut, RendersAsTheReferenceBitForBit) {
    render::RenderShortcuts alone = render::RenderShortcuts::none();
    alone.*(std::get<0>(GetParam()).on) = true;
    expectSameAsReference(std::get<1>(GetParam()), alone);
}

INSTANTIATE_TEST_SUITE_P(Switches, OneShortcut,
                         ::testing::Combine(::testing::ValuesIn(kSwitches), ::testing::ValuesIn(kScenes)),
                         [](const ::testing::TestParamInfo<std::tuple<Switch, Scene>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
