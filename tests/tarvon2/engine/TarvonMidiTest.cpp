/*
 * Tests the engine's MIDI handling through a Harness. They cover keys in pattern mode that select,
 * start and stop patterns, monophonic legato and polyphonic voice allocation, sustain, editor keys
 * queued until the next render, panic, controllers, MIDI learn and MIDI output. Most tests feed
 * HandleMidi on the first channel through MidiFixture and then inspect the voices or the MIDI
 * input state. NoteOn and NoteOff are the editor's path and take effect only when render runs.
 * MIDI output is checked with a host callback that records every MIDI event the engine sends into
 * g_sent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/SignalMeasure.h"
#include "tarvon2/dsp/modules/Envelope.h"
#include "tarvon2/dsp/voice/Voice.h"
#include "tarvon2/engine/EngineHarness.h"
#include "tarvon2/pattern/TarvonPattern.h"

namespace {

using enginetest::Harness;

// Captures what the engine sends to the host.
struct SentMidi {
    std::vector<std::vector<int>> messages;
};
// A global because the host callback is a plain function with no context; it is set only while the
// MidiOutput test runs, and while it is null nothing is recorded.
SentMidi* g_sent = nullptr;

// Returns 2400 for the version query. For each MIDI-typed event sent, it records the three data
// bytes as 0..255, then byteSize and deltaFrames, and answers 1.
VstIntPtr capturingHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
    if (opcode == audioMasterVersion) return 2400;
    if (opcode == audioMasterProcessEvents && g_sent && ptr) {
        const auto* list = static_cast<const VstEvents*>(ptr);
        for (int i = 0; i < list->numEvents; ++i) {
            const auto* e = reinterpret_cast<const VstMidiEvent*>(list->events[i]);
            if (e->type != kVstMidiType) continue;
            // Masking undoes the sign extension of char, so 0xB9 is stored as 185 rather than as a
            // negative number.
            g_sent->messages.push_back({e->midiData[0] & 0xFF, e->midiData[1] & 0xFF, e->midiData[2] & 0xFF,
                                        e->byteSize, e->deltaFrames});
        }
        return 1;
    }
    return 0;
}

struct MidiFixture : ::testing::Test {
    Harness h;
    Tarvon& e() { return *h.engine; }
    Voice& voice(int i) { return *h.engine->voices[i]; }
    // MIDI mode 1 is play mode; note mode 0 is monophonic and 1 polyphonic, as the Mono and Poly
    // tests use them.
    void playMode(int noteMode) {
        e().setMidiMode(1);
        e().setNoteMode(noteMode);
    }
    // These status bytes have a low nibble of 0, so all of them arrive on the first channel.
    void on(int key, int vel = 100) { e().HandleMidi(0x90, key, vel); }
    void off(int key, int vel = 0) { e().HandleMidi(0x80, key, vel); }
    void cc(int c, int v) { e().HandleMidi(0xB0, c, v); }
};

using PatternKeys = MidiFixture;
using Mono = MidiFixture;
using Poly = MidiFixture;
using Controllers = MidiFixture;

TEST_F(PatternKeys, KeysSelectAndStartPatternsAndTheLastReleaseStops) {
    e().setMidiMode(0);
    // In pattern mode the key is the pattern number: key 40 selects pattern 40, starts the
    // sequencer and gates voice 0 at note 36.
    on(40);
    EXPECT_EQ(e().getCurrentPattern(), 40);
    EXPECT_TRUE(e().SequencerRunning());
    EXPECT_EQ(voice(0).note, 36);
    EXPECT_EQ(voice(0).gate, 1);
    on(45);
    EXPECT_EQ(e().getCurrentPattern(), 45);
    // Releasing the newer key falls back to the pattern of the key still held; only the last
    // release stops the sequencer and closes the gate.
    off(45);
    EXPECT_EQ(e().getCurrentPattern(), 40);
    EXPECT_TRUE(e().SequencerRunning());
    off(40);
    EXPECT_FALSE(e().SequencerRunning());
    EXPECT_EQ(voice(0).gate, 0);
}

TEST_F(PatternKeys, PatternLockKeepsThePatternButStillStartsAndStops) {
    e().setMidiMode(0);
    e().setCurrentPattern(3);
    e().setPatternLock(1);
    // With the lock, keys still start and stop the sequencer, but pattern 3 stays selected.
    on(50);
    EXPECT_EQ(e().getCurrentPattern(), 3);
    EXPECT_TRUE(e().SequencerRunning());
    off(50);
    EXPECT_FALSE(e().SequencerRunning());
}

TEST_F(PatternKeys, TheSequencerPlaysVoiceZeroAtNote36TimesThePatternPitch) {
    e().setMidiMode(0);
    e().setMaxPolyphony(6);
    TarvonPattern* p = h.patch()->getPattern(12);
    p->Clear();
    // A one-step pattern repeats its single gated step every sixteenth.
    p->setLength(1);
    p->StoreNote(0, step_t(7, step_t::kGate));   // a fifth above the pattern's C
    on(12);
    const std::vector<float> out = h.render(1.0);
    // The first 4410 samples, a tenth of a second at 44.1 kHz, are skipped so the onset is not
    // measured.
    const std::vector<float> steady(out.begin() + 4410, out.end());
    // Note 36 is 65.4 Hz; seven semitones up is 98 Hz. The step retriggers
    // every sixteenth, so the pitch is judged by where the energy is.
    const double expected = 440.0 * std::pow(2.0, (36 + 7 - 69) / 12.0);
    // expected = 440 × 2^((43 − 69) / 12) ≈ 98 Hz.
    const double atPitch = testsupport::toneMagnitude(steady, expected, 44100.0);
    // The energy at the expected pitch must exceed twice that at the pattern's root seven
    // semitones down and at one semitone on either side.
    for (double semitones : {-7.0, -1.0, 1.0})
        EXPECT_GT(atPitch, 2.0 * testsupport::toneMagnitude(steady, expected * std::pow(2.0, semitones / 12.0), 44100.0))
            << semitones;
    // Only voice 0 plays, even with six voices allowed.
    for (int v = 1; v < 6; ++v) EXPECT_EQ(voice(v).gate, 0);
}

TEST_F(Mono, LegatoSlidesToNewKeysAndBackToTheNewestHeld) {
    playMode(0);
    on(60);
    // The first key starts without glide; a second key pressed while one is held slides to it.
    EXPECT_EQ(voice(0).note, 60);
    EXPECT_EQ(voice(0).glideActive, 0);
    on(64);
    EXPECT_EQ(voice(0).note, 64);
    EXPECT_EQ(voice(0).glideActive, 1);
    // Releasing the newest key returns to the one still held without closing the gate; releasing
    // the last one closes it and clears the engine's gate state.
    off(64);
    EXPECT_EQ(voice(0).note, 60);
    EXPECT_EQ(voice(0).gate, 1);
    off(60);
    EXPECT_EQ(voice(0).gate, 0);
    EXPECT_EQ(e().getGateActive(), 0);

    on(60);
    on(64);
    // Releasing the older key while a newer one is held keeps the newer note sounding; the mono
    // path uses none of voices 1 to 31.
    off(60);
    EXPECT_EQ(voice(0).note, 64);
    EXPECT_EQ(voice(0).gate, 1);
    for (int v = 1; v < 32; ++v) EXPECT_EQ(voice(v).gate, 0);
}

TEST_F(Poly, StealsReleasedVoicesAndDropsNotesBeyondTheLimit) {
    playMode(1);
    e().setMaxPolyphony(6);
    // Keys get voices 0 to 5 in order.
    for (int k = 0; k < 6; ++k) on(60 + k);
    for (int v = 0; v < 6; ++v) {
        EXPECT_EQ(voice(v).gate, 1);
        EXPECT_EQ(voice(v).note, 60 + v);
    }
    on(70);   // all six held: dropped
    for (int v = 0; v < 32; ++v) EXPECT_NE(voice(v).note, 70);
    // Voice 6 stays idle because the limit is six.
    EXPECT_EQ(voice(6).gate, 0);

    // Key 62 sat on voice 2, so key 70 reuses that voice.
    off(62);
    on(70);   // takes the released voice
    EXPECT_EQ(voice(2).note, 70);
    EXPECT_EQ(voice(2).gate, 1);
    // Voices 2 and 3 are now both released; key 70 goes back to voice 2, which last played it, and
    // not to voice 3.
    off(63);
    off(70);
    on(70);   // a key that still sounds on a released voice takes that voice again
    EXPECT_EQ(voice(2).note, 70);
    EXPECT_EQ(voice(2).gate, 1);
    EXPECT_EQ(voice(3).gate, 0);
}

TEST_F(Poly, TheQuietestReleasedVoiceIsTaken) {
    playMode(1);
    e().setMaxPolyphony(3);
    on(60);
    on(61);
    on(62);
    off(60);
    // 0.3 s of rendering lets voice 0's release fall well below voice 2's, whose release only
    // starts afterwards.
    h.render(0.3);   // voice 0 decays
    off(62);         // voice 2 has only just been released
    on(70);
    EXPECT_EQ(voice(0).note, 70);
}

TEST_F(Poly, SustainHoldsReleasedKeysUntilThePedalLifts) {
    playMode(1);
    // The sustain pedal counts as down from 64 upward, so 64 presses it and 63 lifts it.
    cc(64, 64);
    on(60);
    on(64);
    off(60);
    // Key 60, released under the pedal, keeps its voice gated and marks it as sustained.
    EXPECT_EQ(voice(0).gate, 1);
    EXPECT_EQ(voice(0).sustained, 1);
    cc(64, 63);   // 63 is up
    EXPECT_EQ(voice(0).gate, 0);
    EXPECT_EQ(voice(1).gate, 1);   // still held by its key
    off(64);
    EXPECT_EQ(voice(1).gate, 0);
}

TEST_F(Poly, VelocityZeroIsANoteOff) {
    playMode(1);
    on(60);
    // A note-on with velocity 0 is handled as a note-off.
    e().HandleMidi(0x90, 60, 0);
    EXPECT_EQ(voice(0).gate, 0);
}

TEST_F(Poly, NoteOffOutsideTheKeyRangeReleasesEveryVoiceBelowTheLimit) {
    playMode(1);
    e().setMaxPolyphony(4);
    for (int k = 0; k < 4; ++k) on(50 + k);
    // Key 200 matches no voice, so NoteOff releases every voice below the polyphony limit; the
    // render lets this queued editor note-off take effect.
    e().NoteOff(200, 0);
    h.render(0.01);
    for (int v = 0; v < 4; ++v) EXPECT_EQ(voice(v).gate, 0);
}

TEST_F(Poly, TheEditorsKeysReachTheVoicesAtTheNextRenderCall) {
    playMode(1);
    // Editor keys are queued rather than sent to the voices at once, since an audio block may be
    // running on another thread.
    e().NoteOn(60, 90, 0);
    e().NoteOn(64, 90, 0);
    EXPECT_EQ(voice(0).gate, 0);   // not from this thread, while a block may run
    h.render(0.01);
    EXPECT_EQ(voice(0).note, 60);
    EXPECT_EQ(voice(1).note, 64);
    EXPECT_EQ(voice(1).gate, 1);
    // The note-off reaches voice 1 only at the next render, and voice 0 stays held.
    e().NoteOff(64, 0);
    h.render(0.01);
    EXPECT_EQ(voice(1).gate, 0);
    EXPECT_EQ(voice(0).gate, 1);
}

// More keys than the queue holds while nothing renders (a stopped host):
// none is lost and they take effect in order.
TEST_F(Poly, TheEditorsKeysBeyondTheQueuesRoomAreKeptInOrder) {
    playMode(1);
    // 800 queued events plus one more are all kept and applied in order, so after the render only
    // the final key 72 is held, on voice 0.
    for (int i = 0; i < 400; ++i) {
        e().NoteOn(40 + i % 20, 90, 0);
        e().NoteOff(40 + i % 20, 0);
    }
    e().NoteOn(72, 90, 0);
    h.render(0.01);
    int held = 0;
    for (int v = 0; v < 32; ++v) held += voice(v).gate;
    EXPECT_EQ(held, 1);
    EXPECT_EQ(voice(0).note, 72);
    EXPECT_EQ(voice(0).gate, 1);
}

TEST_F(PatternKeys, TheEditorsKeyPlaysVoiceZeroOnlyWhileTheSequencerIsStopped) {
    e().setMidiMode(0);
    // While the sequencer runs, an editor key in pattern mode does not gate voice 0; once it is
    // stopped, the key plays voice 0 directly.
    e().setRunStop(1);
    e().NoteOn(55, 100, 0);
    h.render(0.01);
    EXPECT_EQ(voice(0).gate, 0);
    e().setRunStop(0);
    e().NoteOn(50, 100, 0);
    h.render(0.01);
    EXPECT_EQ(voice(0).gate, 1);
}

TEST_F(Poly, PanicReleasesAllVoicesAndKeepsRunStateInPlayMode) {
    playMode(1);
    e().setMaxPolyphony(2);
    // Voice 10 is started directly, beyond the limit of two, to show that panic reaches every
    // voice.
    voice(10).NoteOn(40, 100);   // above the limit
    on(60);
    e().setRunStop(1);
    e().Panic();
    EXPECT_EQ(voice(0).gate, 0);
    EXPECT_EQ(voice(10).gate, 0);
    // In play mode panic leaves run/stop set; in pattern mode it also stops the sequencer.
    EXPECT_EQ(e().getRunStop(), 1);
    e().setMidiMode(0);
    e().Panic();
    EXPECT_EQ(e().getRunStop(), 0);
}

TEST_F(Controllers, WheelPressureBendAndReset) {
    // Controllers 1 and 33 are the wheel's high and low bytes.
    cc(1, 127);
    cc(33, 127);
    e().HandleMidi(0xD0, 99, 0);
    // Data bytes 0x7F and 0x7F form the 14-bit bend (0x7F << 7) | 0x7F = 16383, the top of the
    // range.
    e().HandleMidi(0xE0, 0x7F, 0x7F);
    EXPECT_EQ(h.engine->midiInput.getBend(), 16383);
    EXPECT_EQ(h.engine->midiInput.getPressure(), 99);
    // Controller 121 centres the bend at 8192 and zeroes the wheel, but keeps the channel
    // pressure.
    cc(121, 0);
    EXPECT_EQ(h.engine->midiInput.getBend(), 8192);
    EXPECT_EQ(h.engine->midiInput.getWheelMsb(), 0);
    EXPECT_EQ(h.engine->midiInput.getPressure(), 99);
    EXPECT_EQ(e().getMidiActivity(), 1);
}

TEST_F(Controllers, WheelAndPressureReachTheirSockets) {
    cc(1, 127);
    cc(33, 127);
    e().HandleMidi(0xD0, 127, 0);
    h.render(0.5);
    // After half a second of rendering, full-scale wheel and pressure read near 1.0 on their
    // sockets.
    EXPECT_NEAR(h.engine->buffers.modWheel[0], 1.0, 0.01);
    EXPECT_NEAR(h.engine->buffers.pressure[0], 1.0, 0.01);
}

TEST_F(Controllers, MappedControllersSetParametersWithAnExactMiddle) {
    e().ReplaceCC(7, 8);
    struct Case { int value; float expected; };
    // 64 maps to exactly 0.5 rather than 64/127, while 0 and 127 reach the ends of the range.
    for (const Case& c : {Case{64, 0.5f}, Case{127, 1.0f}, Case{0, 0.0f}}) {
        cc(7, c.value);
        EXPECT_EQ(e().getParameter(8), c.expected) << c.value;
    }
    // 119 is the highest controller that can drive a parameter; 120 to 127 are the MIDI
    // channel-mode messages.
    e().ReplaceCC(119, 2);
    cc(119, 127);
    EXPECT_EQ(e().getParameter(2), 1.0f);
    e().setParameter(3, 0.25f);
    e().ReplaceCC(120, 3);   // 120 and above never reach the parameters
    cc(120, 127);
    EXPECT_EQ(e().getParameter(3), 0.25f);
}

TEST_F(Controllers, LearnBindsTheTouchedParameterAndMovesTheBinding) {
    e().setMidiLearn(1);
    e().touchParameter(1);
    // With learn on, the first controller moved after a parameter is touched binds to it and sets
    // it at once.
    cc(20, 127);
    EXPECT_EQ(e().getParameter(1), 1.0f);
    EXPECT_EQ(e().LookupCC(1), 20);
    // Moving another controller moves the binding to that controller.
    cc(21, 0);
    EXPECT_EQ(e().getParameter(1), 0.0f);
    EXPECT_EQ(e().LookupCC(1), 21);
    e().setMidiLearn(0);
    const float before = e().getParameter(1);
    cc(20, 90);   // released by the new binding
    EXPECT_EQ(e().getParameter(1), before);
}

TEST_F(Controllers, AllNotesOffReleasesEveryVoice) {
    playMode(1);
    for (int k = 0; k < 4; ++k) on(50 + k);
    cc(123, 0);
    for (int v = 0; v < 4; ++v) EXPECT_EQ(voice(v).gate, 0);
}

// With output channel 9, controller 123 goes out with status 0xB9; each message is recorded as
// status, controller, value, byteSize and deltaFrames.
TEST(MidiOutput, ControllerOneTwentyThreeGoesToTheHostWhenOutputIsOn) {
    SentMidi sent;
    g_sent = &sent;
    {
        Harness h(44100.0f, 512, capturingHost);
        Tarvon& e = *h.engine;
        e.setMidiMode(0);
        e.setMidiOutputChannel(9);
        e.HandleMidi(0x90, 40, 100);
        e.HandleMidi(0x80, 40, 0);
        EXPECT_TRUE(sent.messages.empty());   // output off: nothing
        e.setMidiOutput(1);
        e.HandleMidi(0x90, 40, 100);
        e.HandleMidi(0x80, 40, 0);   // the last key up stops the pattern
        ASSERT_EQ(sent.messages.size(), 1u);
        EXPECT_EQ(sent.messages[0], (std::vector<int>{0xB9, 123, 0, 32, 0}));
        // Controller 123 received in pattern mode sends another all-notes-off out.
        e.HandleMidi(0xB0, 123, 0);   // all notes off in pattern mode
        EXPECT_EQ(sent.messages.size(), 2u);
        e.setMidiOutput(0);           // switching off sends one more
        EXPECT_EQ(sent.messages.size(), 3u);
        e.setMidiOutput(1);
        // Cleared so that only what closing the instance sends is counted.
        sent.messages.clear();
    }
    // Closing the instance with output on sends the last one.
    ASSERT_EQ(sent.messages.size(), 1u);
    EXPECT_EQ(sent.messages[0][0], 0xB9);
    g_sent = nullptr;
}

}  // namespace
