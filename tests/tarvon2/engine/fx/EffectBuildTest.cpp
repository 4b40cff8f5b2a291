// The effect build: how it presents itself to a host, and a pattern
// sequencer that key releases, all-notes-off and panics leave running.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/SignalMeasure.h"
#include "support/TempDir.h"
#include "tarvon2/dsp/modules/DelayLine.h"
#include "tarvon2/dsp/modules/Envelope.h"
#include "tarvon2/dsp/voice/Voice.h"
#include "tarvon2/engine/BuildVariant.h"
#include "tarvon2/engine/EngineHarness.h"
#include "tarvon2/engine/TarvonEdit.h"
#include "tarvon2/pattern/TarvonPattern.h"

namespace {

using enginetest::Harness;

// The file does not compile against a build that is not the effect build.
static_assert(BuildVariant::kEffect, "these tests run against the effect build of the engine");

// Parameter index of the delay amount, raised in the panic test so that there is an echo to clear.
constexpr int kParamDelayAmount = 52;

// Each MIDI event the engine sends through recordingHost, as three bytes; tests clear it before
// acting.
std::vector<std::vector<int>> g_sent;

// Host callback: it answers the version query with 2400, records the events of
// audioMasterProcessEvents into g_sent and returns 0 for every other opcode.
VstIntPtr recordingHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
    if (opcode == audioMasterVersion) return 2400;
    if (opcode == audioMasterProcessEvents && ptr) {
        const auto* list = static_cast<const VstEvents*>(ptr);
        for (int i = 0; i < list->numEvents; ++i) {
            const auto* e = reinterpret_cast<const VstMidiEvent*>(list->events[i]);
            // midiData holds chars, which may be signed, so each byte is masked to keep status
            // bytes such as 0xB3 positive.
            g_sent.push_back({e->midiData[0] & 0xFF, e->midiData[1] & 0xFF, e->midiData[2] & 0xFF});
        }
        return 1;
    }
    return 0;
}

// Packs four characters with the first in the top byte, the form in which VST unique IDs are
// compared.
VstInt32 fourCC(const char* id) {
    return static_cast<VstInt32>((static_cast<uint32_t>(id[0]) << 24) | (static_cast<uint32_t>(id[1]) << 16) |
                                 (static_cast<uint32_t>(id[2]) << 8) | static_cast<uint32_t>(id[3]));
}

// ---- identity ------------------------------------------------------------------

TEST(EffectIdentity, DescribesItselfAsAnEffectWithoutTheSynthesizerFlag) {
    Harness h(44100.0f, 512, &recordingHost);
    Tarvon& e = *h.engine;
    const AEffect* a = e.getAeffect();
    EXPECT_EQ(e.getPlugCategory(), kPlugCategEffect);
    EXPECT_EQ(a->flags & effFlagsIsSynth, 0);
    EXPECT_NE(a->flags & effFlagsCanReplacing, 0);
    EXPECT_NE(a->flags & effFlagsProgramChunks, 0);
    EXPECT_EQ(a->uniqueID, fourCC("tvf3"));
    EXPECT_EQ(a->numInputs, 2);
    EXPECT_EQ(a->numOutputs, 2);

    char text[256];
    // The buffer is filled with 'x' so that STREQ also proves each string was terminated.
    std::memset(text, 'x', sizeof text);
    EXPECT_TRUE(e.getProductString(text));
    EXPECT_STREQ(text, "Quintessonic Tarvon FX");
    EXPECT_TRUE(e.getEffectName(text));
    EXPECT_STREQ(text, "Tarvon FX");
    EXPECT_TRUE(e.getVendorString(text));
    EXPECT_STREQ(text, "Quintessonic");
    EXPECT_STREQ(e.getVersionString(), "TARVON1.2.2.0FX  (64-bit)");
    EXPECT_STREQ(e.getShortVersionString(), "TARVON1.2.2.0");
}

TEST(EffectIdentity, CanDoAnswersExactlyTheTenCapabilities) {
    Harness h(44100.0f, 512, &recordingHost);
    const struct {
        const char* text;
        int answer;
    } cases[] = {
        {"receiveVstEvents", 1},   {"receiveVstMidiEvent", 1}, {"receiveVstTimeInfo", 1},
        {"1in2out", 1},            {"2in2out", 1},             {"plugAsChannelInsert", 1},
        {"plugAsSend", 1},         {"mixDryWet", 1},           {"metapass", 1},
        {"multipass", 1},          {"MixDryWet", -1},          {"mixdrywet", -1},
        {"mixDryWet ", -1},        {" mixDryWet", -1},         {"2in2out\n", -1},
        {"", -1},                  {"sendVstMidiEvent", -1},   {"2in1out", -1},
        {"bypass", -1},            {"receiveVstMidiEvents", -1},
    };
    for (const auto& c : cases) {
        // A writable copy, since canDo takes a char pointer; the cases show matching is exact,
        // with case, spaces and newlines all counting.
        std::string text = c.text;
        EXPECT_EQ(h.engine->canDo(&text[0]), c.answer) << '"' << c.text << '"';
    }
    EXPECT_EQ(h.engine->canDo(nullptr), -1);
}

TEST(EffectIdentity, WithoutAHostCallbackOnlyTheUniqueIdIsSet) {
    testsupport::TempDir dir;
    // Set before the plug-in is built, so that it sees the temporary folder from the start.
    setenv("TARVON_DATA_DIR", dir.path().c_str(), 1);
    TarvonEdit plugin(nullptr, TarvonIdentity::build());
    const AEffect* a = plugin.getAeffect();
    EXPECT_EQ(a->uniqueID, fourCC("tvf3"));
    EXPECT_EQ(a->flags & (effFlagsIsSynth | effFlagsCanReplacing), 0);
    // Without a host, only the unique ID is set by the build; inputs, outputs and flags stay at
    // the base class values.
    EXPECT_EQ(a->numInputs, 1);   // the plug-in base's defaults
    EXPECT_EQ(a->numOutputs, 2);
    EXPECT_EQ(plugin.getPlugCategory(), kPlugCategEffect);
}

// ---- the sequencer in pattern mode ----------------------------------------------

struct EffectKeys : ::testing::Test {
    Harness h{44100.0f, 512, &recordingHost};

    // MIDI mode 0 makes keys select patterns, and patterns 40, 45 and 50 are gated so that a
    // running sequencer is audible.
    void SetUp() override {
        g_sent.clear();
        e().setMidiMode(0);
        for (int p : {40, 45, 50}) gatePattern(p);
    }
    Tarvon& e() { return *h.engine; }
    Voice& voice(int i) { return *h.engine->voices[i]; }
    // These helpers call HandleMidi at once, without rendering, so state changes can be read
    // straight after.
    void on(int key, int vel = 100) { e().HandleMidi(0x90, key, vel); }
    void off(int key) { e().HandleMidi(0x80, key, 64); }
    void cc(int c, int v) { e().HandleMidi(0xB0, c, v); }
    // Every one of the pattern's 16 steps gated, so a running sequencer sounds.
    void gatePattern(int p) {
        TarvonPattern& pattern = e().getPatternsPtr()[p];
        // Step s gets pitch s % 12 with the gate flag, so all sixteen steps sound.
        for (int s = 0; s < 16; ++s) pattern.StoreNote(s, step_t(static_cast<unsigned char>(s % 12), step_t::kGate));
    }
    double renderRms(double seconds) { return testsupport::rms(h.render(seconds)); }
};

enum class Release { NoteOff, ZeroVelocityNoteOn };

TEST_F(EffectKeys, ReleasingTheLastKeyLeavesThePatternPlaying) {
    for (Release kind : {Release::NoteOff, Release::ZeroVelocityNoteOn}) {
        for (int midiOut : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "zero-velocity=" << (kind == Release::ZeroVelocityNoteOn)
                                            << " midi out=" << midiOut);
            e().setMidiOutput(midiOut);
            // Stopped first, so the press below must be what starts it.
            e().setRunStop(0);
            g_sent.clear();
            on(40);
            ASSERT_EQ(e().getRunStop(), 1);
            if (kind == Release::NoteOff)
                off(40);
            else
                on(40, 0);
            EXPECT_EQ(e().getRunStop(), 1);
            EXPECT_EQ(e().getCurrentPattern(), 40);
            EXPECT_EQ(voice(0).gate, 1);   // voice 0 is not released
            // The release clears the held-key list, yet the run state and voice 0 are left alone.
            EXPECT_EQ(h.engine->midiInput.countHeld(), 0);
            // The sequencer plays on, so nothing tells the gear downstream that notes ended.
            EXPECT_TRUE(g_sent.empty());
            on(45);
            EXPECT_EQ(e().getCurrentPattern(), 45);
            EXPECT_EQ(e().getRunStop(), 1);
            off(45);
        }
    }
}

// Presses start a stopped sequencer and select their pattern unless the
// pattern is locked; releasing the higher of two keys selects the lower.
TEST_F(EffectKeys, KeysSelectPatternsAndNoReleaseStops) {
    struct Step {
        bool press;
        int key;
        // Releasing the higher of two held keys falls back to the lower key's pattern; releasing
        // the last key keeps its pattern.
        int pattern;   // current pattern afterwards
    };
    const struct {
        const char* name;
        int lock;
        std::vector<Step> steps;
    } cases[] = {
        {"two keys", 0, {{true, 40, 40}, {true, 50, 50}, {false, 50, 40}, {false, 40, 40}}},
        {"pattern lock", 1, {{true, 40, 7}, {true, 50, 7}, {false, 50, 7}, {false, 40, 7}}},
    };
    for (const auto& c : cases) {
        e().setCurrentPattern(7);
        // With lock 1 every press still starts the sequencer, but the pattern stays at 7.
        e().setPatternLock(c.lock);
        e().setRunStop(0);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            if (step.press)
                on(step.key);
            else
                off(step.key);
            EXPECT_EQ(e().getCurrentPattern(), step.pattern) << c.name << ", step " << i;
            EXPECT_EQ(e().getRunStop(), 1) << c.name << ", step " << i;
        }
    }
}

TEST_F(EffectKeys, AllNotesOffReleasesEveryVoiceAndKeepsRunning) {
    e().setMidiOutput(1);
    e().setMidiOutputChannel(3);
    g_sent.clear();
    on(40);
    on(50);
    for (int v = 1; v < Tarvon::kNumVoices; ++v) voice(v).NoteOn(60, 100);
    // Controller 123 (all notes off) releases every voice and clears the held keys, but keeps the
    // sequencer running.
    cc(123, 0);
    EXPECT_EQ(e().getRunStop(), 1);
    EXPECT_EQ(h.engine->midiInput.countHeld(), 0);
    for (int v = 0; v < Tarvon::kNumVoices; ++v) EXPECT_EQ(voice(v).gate, 0) << "voice " << v;
    ASSERT_EQ(g_sent.size(), 1u);
    // Passed on as one message on output channel 3 (0xB3), with no separate note-offs.
    EXPECT_EQ(g_sent[0], (std::vector<int>{0xB3, 123, 0}));
}

TEST_F(EffectKeys, ThePatternKeepsSoundingAfterItsKeyIsReleased) {
    // h.midi queues the event for the next render, unlike the direct helpers.
    h.midi(0, 0x90, 40, 100);
    const double held = renderRms(0.5);
    h.midi(0, 0x80, 40, 0);
    // The half second right after the release is skipped, so the later measure is taken well after
    // the key went up.
    h.render(0.5);
    const double afterRelease = renderRms(1.0);
    EXPECT_GT(held, 0.01);
    // After the release the pattern must stay at least 30% as loud as while the key was held.
    EXPECT_GT(afterRelease, 0.3 * held);
    EXPECT_EQ(e().getRunStop(), 1);
}

// A panic from the panel and a suspend by the host: everything but the
// sequencer is cleared, in either MIDI mode.
TEST_F(EffectKeys, PanicAndSuspendClearTheSoundButNotTheSequencer) {
    enum class Trigger { PanicButton, HostSuspend };
    for (Trigger trigger : {Trigger::PanicButton, Trigger::HostSuspend}) {
        for (int mode : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "suspend=" << (trigger == Trigger::HostSuspend) << " mode=" << mode);
            e().setMidiMode(0);
            // Raising the delay fills the echo memory, so the clearing check below means
            // something.
            e().setParameter(kParamDelayAmount, 0.6f);
            h.midi(0, 0x90, 40, 100);
            h.render(0.5);
            e().setMidiMode(mode);
            // In mode 1 a played key holds a voice, which the clear must also release.
            if (mode == 1) on(60);
            ASSERT_EQ(e().getRunStop(), 1);

            if (trigger == Trigger::PanicButton) {
                e().Panic();
            } else {
                e().suspend();
                e().resume();
            }

            EXPECT_EQ(e().getRunStop(), 1);
            EXPECT_EQ(e().getMidiMode(), mode);
            EXPECT_EQ(e().getCurrentPattern(), 40);
            EXPECT_EQ(h.engine->midiInput.countHeld(), 0);
            for (int v = 0; v < Tarvon::kNumVoices; ++v) {
                EXPECT_EQ(voice(v).gate, 0) << "voice " << v;
                EXPECT_EQ(voice(v).vcaEnvelope->GetValue(), 0.0f) << "voice " << v;
                EXPECT_EQ(voice(v).vcfEnvelope->GetValue(), 0.0f) << "voice " << v;
            }
            // The 512 checked samples match the harness block size.
            for (int i = 0; i < 512; ++i) EXPECT_EQ(h.engine->buffers.filterOut[i], 0.0f) << i;
            double echo = 0.0;
            // Feeding 4096 silent samples through the left delay returns only silence, which shows
            // its stored echo was cleared.
            for (int i = 0; i < 4096; ++i) echo += std::fabs(h.engine->delayLeft->Process(0.0f));
            EXPECT_EQ(echo, 0.0);

            // The pattern goes on and sounds again.
            e().setMidiMode(0);
            EXPECT_GT(renderRms(0.5), 0.01);
        }
    }
}

TEST_F(EffectKeys, OnlyTheRunKeyOrALoadedPatchStopsTheSequencer) {
    on(40);
    off(40);
    // Key releases leave the sequencer running; this switch board code is what stops it.
    e().SwitchBoard(14);
    EXPECT_EQ(e().getRunStop(), 0);

    on(40);
    off(40);
    ASSERT_EQ(e().getRunStop(), 1);
    void* data = nullptr;
    const VstInt32 size = e().getChunk(&data);
    ASSERT_GT(size, 0);
    std::vector<unsigned char> bytes(static_cast<const unsigned char*>(data),
                                     static_cast<const unsigned char*>(data) + size);
    // The chunk's states record (tag 261) starts with the run state.
    size_t states = 0;
    // Walks the chunk as records of a 4-byte tag, a 4-byte length and its payload, keeping the
    // payload start of the last record tagged 261.
    for (size_t pos = 0; pos + 8 <= bytes.size();) {
        int32_t tag = 0, length = 0;
        std::memcpy(&tag, &bytes[pos], 4);
        std::memcpy(&length, &bytes[pos + 4], 4);
        if (tag == 261) states = pos + 8;
        pos += 8 + static_cast<size_t>(length);
    }
    ASSERT_NE(states, 0u);
    int32_t runStop = 0;
    std::memcpy(&runStop, &bytes[states], 4);
    ASSERT_EQ(runStop, 1);
    runStop = 0;
    // The run state is cleared in the copy; restoring it stops the sequencer.
    std::memcpy(&bytes[states], &runStop, 4);
    e().setChunk(bytes.data(), size);
    EXPECT_EQ(e().getRunStop(), 0);
}

// Keys that play voices behave as in the instrument.
TEST_F(EffectKeys, PlayModeStillReleasesItsVoices) {
    // In MIDI mode 1 with note mode 0, a key plays voice 0 and its release frees it.
    e().setMidiMode(1);
    e().setNoteMode(0);
    on(60);
    EXPECT_EQ(voice(0).gate, 1);
    off(60);
    EXPECT_EQ(voice(0).gate, 0);

    e().setNoteMode(1);
    on(60);
    on(64);
    // With note mode 1 and two keys held, all notes off releases every voice.
    cc(123, 0);
    for (int v = 0; v < Tarvon::kNumVoices; ++v) EXPECT_EQ(voice(v).gate, 0) << "voice " << v;
}

}  // namespace
