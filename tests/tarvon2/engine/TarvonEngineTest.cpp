/*
 * Tests for the engine's side facing the host: its VST descriptor, identity strings, capability
 * answers, pins, parameter texts, tempo mapping, state shortcuts, names, sockets and cords, and
 * how MIDI and program changes reach an attached editor. Each test builds an OpenEngine, which
 * exposes the MIDI input state and returns the editor as a SpyEditor. SpyEditor only counts and
 * records what the engine asks of it. Before each test the Engine fixture points TARVON_DATA_DIR
 * at a fresh temporary directory. Afterwards it clears that variable and the editor factory, so a
 * factory installed by one test never reaches the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/vst/AEffEditor.h"
#include "support/MidiEvent.h"
#include "support/TempDir.h"
#include "tarvon2/dsp/filter/Filter.h"
#include "tarvon2/engine/EditorFactory.h"
#include "tarvon2/engine/TarvonEdit.h"
#include "tarvon2/engine/TarvonEditorHooks.h"
#include "tarvon2/pattern/TarvonPattern.h"
#include "tarvon2/registry/FilterModeNames.h"

namespace {

// A host callback that answers only the version query, with kVstVersion, and returns 0 for every
// other opcode, so the engine gets a host that does nothing else.
VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// An editor that records what the engine asks of it.
class SpyEditor : public AEffEditor, public TarvonEditorHooks {
public:
    explicit SpyEditor(AudioEffect* effect) : AEffEditor(effect) {}
    // Only the index is kept, so tests can check which parameter was forwarded to the editor but
    // not its value.
    void setParameter(VstInt32 index, float value) override { parameters.push_back(index); }
    // Counts only the calls that switch the LED on.
    void setMidiLed(bool on) override { leds += on ? 1 : 0; }
    bool selectPatch(int number, bool fromMidi) override {
        patches.push_back(number);
        patchFromMidi = fromMidi;
        // Returning false reports the selection as not handled; the tests look only at what was
        // recorded.
        return false;
    }
    bool selectBank(int bank) override {
        banks.push_back(bank);
        return false;
    }
    void startKnobAnimation() override { ++animations; }
    void UpdateGUI() override { ++guiUpdates; }
    // A jittered update adds 1 and a plain one adds 100, so one total shows how many calls of each
    // kind came: 1 means one jittered call, 101 means one of each.
    void UpdateCables(bool jitter) override { cableUpdates += jitter ? 1 : 100; }

    std::vector<int> parameters, patches, banks;
    bool patchFromMidi = false;
    int leds = 0, animations = 0, guiUpdates = 0, cableUpdates = 0;
};

// Editor factory for setEditorFactory; installed before an engine is constructed, it gives that
// engine a SpyEditor.
AEffEditor* makeSpy(AudioEffectX* effect) { return new SpyEditor(effect); }

// The engine with its protected parts in reach of the tests.
class OpenEngine : public TarvonEdit {
public:
    using TarvonEdit::TarvonEdit;
    MidiInputState& midi() { return midiInput; }
    // The cast is valid only in tests that installed makeSpy before building the engine.
    SpyEditor* spy() { return static_cast<SpyEditor*>(getEditor()); }
};

class Engine : public ::testing::Test {
protected:
    // Each test gets its own empty data directory, so nothing the engine reads or writes there
    // carries over between tests.
    void SetUp() override { setenv("TARVON_DATA_DIR", data.path().c_str(), 1); }
    void TearDown() override {
        // Resetting the factory keeps later tests that expect no editor from getting a SpyEditor.
        setEditorFactory(nullptr);
        unsetenv("TARVON_DATA_DIR");
    }
    static std::string dispatchText(AEffect* e, VstInt32 opcode, VstInt32 index = 0) {
        // The buffer is zeroed first, so an opcode that writes nothing yields an empty string
        // instead of leftover stack bytes.
        char text[256] = {};
        e->dispatcher(e, opcode, index, 0, text, 0.0f);
        return text;
    }
    testsupport::TempDir data;
};

TEST_F(Engine, DescriptorWithAHost) {
    OpenEngine engine(quietHost);
    const AEffect* e = engine.getAeffect();
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    // 73 parameters, indices 0 to 72, matching the last name checked in
    // ParameterTextsThroughTheHostsDispatcher.
    EXPECT_EQ(e->numParams, 73);
    EXPECT_EQ(e->numPrograms, 1);
    EXPECT_TRUE(e->flags & effFlagsCanReplacing);
    EXPECT_TRUE(e->flags & effFlagsProgramChunks);
    EXPECT_TRUE(e->flags & effFlagsIsSynth);
    EXPECT_FALSE(e->flags & effFlagsHasEditor);  // no editor factory installed
    EXPECT_EQ(e->uniqueID, vstFourCC('t', 'v', 'x', '4'));
}

TEST_F(Engine, WithoutAHostOnlyTheUniqueIdIsDeclared) {
    // With no host callback the engine skips its setup that depends on the host, leaving the
    // AEffect defaults of one input and neither the replacing nor the synth flag; the unique ID
    // and program-chunk flag are set anyway.
    OpenEngine engine(nullptr);
    const AEffect* e = engine.getAeffect();
    EXPECT_EQ(e->uniqueID, vstFourCC('t', 'v', 'x', '4'));
    EXPECT_EQ(e->numInputs, 1);  // the base's defaults
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_FALSE(e->flags & effFlagsCanReplacing);
    EXPECT_FALSE(e->flags & effFlagsIsSynth);
    EXPECT_TRUE(e->flags & effFlagsProgramChunks);
}

TEST_F(Engine, IdentityOfEachBuild) {
    struct Case {
        const TarvonIdentity& identity;
        const char* name;
        const char* product;
        VstInt32 id;
        VstInt32 category;
        bool synth;
        VstIntPtr mixDryWet;
    } cases[] = {
        {TarvonIdentity::instrument(), "Tarvon 2", "Quintessonic Tarvon", vstFourCC('t', 'v', 'x', '4'), 2, true, -1},
        {TarvonIdentity::legacy(), "Tarvon", "Quintessonic Tarvon", vstFourCC('t', 'v', 'x', '3'), 2, true, -1},
        {TarvonIdentity::effect(), "Tarvon FX", "Quintessonic Tarvon FX", vstFourCC('t', 'v', 'f', '3'), 1, false, 1},
    };
    // Each identity is checked through the raw dispatcher, as a host sees it: the effect build
    // reports category 1 and answers 1 to mixDryWet, while both instrument builds report category
    // 2 and answer -1.
    for (const Case& c : cases) {
        OpenEngine engine(quietHost, c.identity);
        AEffect* e = engine.getAeffect();
        EXPECT_EQ(dispatchText(e, effGetEffectName), c.name);
        EXPECT_EQ(dispatchText(e, effGetVendorString), "Quintessonic");
        EXPECT_EQ(dispatchText(e, effGetProductString), c.product);
        EXPECT_EQ(e->dispatcher(e, effGetVendorVersion, 0, 0, nullptr, 0.0f), 1);
        EXPECT_EQ(e->dispatcher(e, effGetPlugCategory, 0, 0, nullptr, 0.0f), c.category);
        EXPECT_EQ(e->uniqueID, c.id);
        EXPECT_EQ(bool(e->flags & effFlagsIsSynth), c.synth);
        char mix[] = "mixDryWet";
        EXPECT_EQ(e->dispatcher(e, effCanDo, 0, 0, mix, 0.0f), c.mixDryWet);
    }
}

TEST_F(Engine, CapabilityAnswers) {
    OpenEngine engine(quietHost);
    struct Case {
        const char* text;
        VstInt32 answer;
    } cases[] = {{"receiveVstEvents", 1}, {"receiveVstMidiEvent", 1}, {"receiveVstTimeInfo", 1},
                 {"1in2out", 1}, {"2in2out", 1}, {"ReceiveVstEvents", -1}, {"sendVstMidiEvent", -1},
                 {"", -1}, {"2in2out ", -1}};
    // Matching is exact: a capitalised first letter, an unknown capability, an empty string or a
    // trailing space all give -1. The text is copied because canDo takes a non-const char pointer.
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(engine.canDo(&text[0]), c.answer) << c.text;
    }
}

TEST_F(Engine, OutputPins) {
    OpenEngine engine(quietHost);
    VstPinProperties pin;
    // Filling the struct with 0x5a shows which fields the engine writes: label and flags are set,
    // while shortLabel keeps the filler.
    std::memset(&pin, 0x5a, sizeof pin);
    ASSERT_TRUE(engine.getOutputProperties(0, &pin));
    EXPECT_STREQ(pin.label, "Tarvon 1");
    EXPECT_EQ(pin.flags, 3);
    EXPECT_EQ(pin.shortLabel[0], 0x5a);  // left as the host passed it
    ASSERT_TRUE(engine.getOutputProperties(1, &pin));
    EXPECT_STREQ(pin.label, "Tarvon 2");
    VstPinProperties untouched;
    std::memset(&untouched, 0x5a, sizeof untouched);
    VstPinProperties copy = untouched;
    EXPECT_FALSE(engine.getOutputProperties(2, &untouched));
    EXPECT_FALSE(engine.getOutputProperties(-1, &untouched));
    // An index that is refused, past the two outputs or negative, leaves every byte of the host's
    // struct as it was.
    EXPECT_EQ(std::memcmp(&untouched, &copy, sizeof copy), 0);
}

TEST_F(Engine, MidiKeyNamesOnlyInPatternMode) {
    OpenEngine engine(quietHost);
    MidiKeyName key{};
    key.thisKeyNumber = 36;
    // MIDI mode 0 is pattern mode, where a key selects the pattern of the same number, so keys are
    // named after their pattern; key 0 gets a name too.
    engine.setMidiMode(0);
    ASSERT_TRUE(engine.getMidiKeyName(0, &key));
    EXPECT_STREQ(key.keyName, "Pattern 36");
    key.thisKeyNumber = 0;
    ASSERT_TRUE(engine.getMidiKeyName(0, &key));
    EXPECT_STREQ(key.keyName, "Pattern 0");
    // In mode 1 the call returns false and writes nothing into the name.
    engine.setMidiMode(1);
    std::strcpy(key.keyName, "kept");
    EXPECT_FALSE(engine.getMidiKeyName(0, &key));
    EXPECT_STREQ(key.keyName, "kept");
}

TEST_F(Engine, OneProgramNumberedZero) {
    OpenEngine engine(quietHost);
    // There is one program, so any requested number leaves program 0 current; naming and copying
    // programs are refused, and hasMidiProgramsChanged answers 1.
    engine.setProgram(5);
    EXPECT_EQ(engine.getProgram(), 0);
    char text[32] = "kept";
    EXPECT_FALSE(engine.getProgramNameIndexed(0, 0, text));
    EXPECT_STREQ(text, "kept");
    EXPECT_FALSE(engine.copyProgram(1));
    EXPECT_EQ(engine.hasMidiProgramsChanged(3), 1);
}

TEST_F(Engine, ParameterTextsThroughTheHostsDispatcher) {
    OpenEngine engine(quietHost);
    AEffect* e = engine.getAeffect();
    EXPECT_EQ(dispatchText(e, effGetParamName, 1), "Filter Cutoff");
    EXPECT_EQ(dispatchText(e, effGetParamName, 72), "Inverter 2 Mode");
    // Parameters report a single space as their unit label; parameter 9, the tempo, shows N/A as
    // its display text.
    EXPECT_EQ(dispatchText(e, effGetParamLabel, 1), " ");
    EXPECT_EQ(dispatchText(e, effGetParamDisplay, 9), "N/A");
    // A negative index, one past the last and a very large one give empty names, N/A displays and
    // a value of 0, and setting them is accepted with no effect on the checked results.
    for (VstInt32 bad : {-1, 73, 1 << 30}) {
        EXPECT_EQ(dispatchText(e, effGetParamName, bad), "") << bad;
        EXPECT_EQ(dispatchText(e, effGetParamDisplay, bad), "N/A") << bad;
        EXPECT_EQ(e->getParameter(e, bad), 0.0f);
        e->setParameter(e, bad, 0.9f);
    }
    e->setParameter(e, 8, 1.0f);
    // Parameter 8 at full scale displays as 100% and +6 dB.
    EXPECT_EQ(dispatchText(e, effGetParamDisplay, 8), "100% (+6.00dB)");
}

TEST_F(Engine, TempoParameterSetsTheTempo) {
    OpenEngine engine(quietHost);
    // The parameter maps linearly as tempo = 25 + 225 × value: 0.4222222 × 225 ≈ 95, plus 25 gives
    // 120 BPM.
    engine.setParameter(9, 0.4222222f);
    EXPECT_NEAR(engine.getTempo(), 120.0, 1e-4);
    EXPECT_FLOAT_EQ(engine.getParameter(9), 0.4222222f);
}

TEST_F(Engine, SetTempoLimitsAndNoteLength) {
    OpenEngine engine(quietHost);
    const double rate = engine.getEngineSampleRate();
    engine.setTempo(120.0);
    // The reverse mapping gives (120 − 25) / 225 = 95/225. The note length is a sixteenth, a
    // quarter beat, in samples: at 120 BPM a beat is rate × 0.5 samples, so a note is rate / 8.
    EXPECT_NEAR(engine.getParameter(9), 95.0 / 225.0, 1e-6);
    EXPECT_NEAR(engine.GetNoteLength(), rate * 60.0 / (120.0 * 4.0), 1e-9);
    // Tempos below 1 and NaN are refused and leave 120; 600 is clamped to 500, whose parameter is
    // (500 − 25) / 225 = 475/225.
    engine.setTempo(0.5);
    EXPECT_EQ(engine.getTempo(), 120.0);
    engine.setTempo(std::nan(""));
    EXPECT_EQ(engine.getTempo(), 120.0);
    engine.setTempo(600.0);
    EXPECT_EQ(engine.getTempo(), 500.0);
    EXPECT_NEAR(engine.getParameter(9), 475.0 / 225.0, 1e-6);
    EXPECT_NEAR(engine.GetNoteLength(), rate * 60.0 / (500.0 * 4.0), 1e-9);
    engine.setTempo(1.0);
    // 1 BPM is accepted although it maps below zero, (1 − 25) / 225 = −24/225, so the parameter is
    // not clamped to 0..1.
    EXPECT_NEAR(engine.getParameter(9), -24.0 / 225.0, 1e-6);
}

TEST_F(Engine, StateShortcutsReachTheCurrentPatch) {
    OpenEngine engine(quietHost);
    struct Case {
        // Each entry pairs a Tarvon setter with the index of the current patch's state it must
        // write.
        void (Tarvon::*set)(int);
        int state;
    } cases[] = {{&Tarvon::setRunStop, 0}, {&Tarvon::setRetrigger, 2}, {&Tarvon::setPitchBendRange, 3},
                 {&Tarvon::setSyncMode, 6}, {&Tarvon::setFilterMode, 7}, {&Tarvon::setDelaySync, 8},
                 {&Tarvon::setAuxInput, 9}, {&Tarvon::setPatternLock, 10},
                 {&Tarvon::setPatternWriteProtect, 11}};
    // The distinct values 1 to 9 show any setter that wrote the wrong state index.
    int value = 1;
    for (const Case& c : cases) {
        (engine.*c.set)(value);
        EXPECT_EQ(engine.getState(c.state), value) << c.state;
        ++value;
    }
    engine.StartSequencer();
    EXPECT_TRUE(engine.SequencerRunning());
    // Stopping the sequencer also clears the run/stop state.
    engine.StopSequencer();
    EXPECT_EQ(engine.getRunStop(), 0);
}

TEST_F(Engine, CurrentPatternAndEditStepAreClamped) {
    OpenEngine engine(quietHost);
    // Patterns are clamped to 0..127 and the edit step to 0..length − 1: with 16 steps, 100
    // becomes 15.
    engine.setCurrentPattern(-3);
    EXPECT_EQ(engine.getCurrentPattern(), 0);
    engine.setCurrentPattern(200);
    EXPECT_EQ(engine.getCurrentPattern(), 127);
    engine.getCurrentPatternPtr()->setLength(16);
    engine.setEditNote(100);
    EXPECT_EQ(engine.getEditNote(), 15);
    engine.setEditNote(-1);
    EXPECT_EQ(engine.getEditNote(), 0);
}

TEST_F(Engine, DefaultStateKeepsTheRunState) {
    OpenEngine engine(quietHost);
    engine.setRunStop(1);
    engine.setFilterMode(0);
    engine.setPitchBendRange(2);
    // setDefaultState restores filter mode 3, a bend range of 12 and MIDI mode 0, but leaves
    // run/stop as it was.
    engine.setDefaultState();
    EXPECT_EQ(engine.getRunStop(), 1);
    EXPECT_EQ(engine.getFilterMode(), 3);
    EXPECT_EQ(engine.getPitchBendRange(), 12);
    EXPECT_EQ(engine.getMidiMode(), 0);
}

TEST_F(Engine, MonophonicNoteModeForgetsTheHeldKeys) {
    OpenEngine engine(quietHost);
    // A pressed key stays marked as held in note mode 1; switching to note mode 0, the monophonic
    // one, clears the mark.
    engine.midi().pressKey(40);
    engine.setNoteMode(1);
    EXPECT_EQ(engine.midi().getHeld(40), 1);
    engine.setNoteMode(0);
    EXPECT_EQ(engine.midi().getHeld(40), 0);
}

TEST_F(Engine, MidiLearnForgetsTheTouchedParameter) {
    OpenEngine engine(quietHost);
    engine.touchParameter(12);
    EXPECT_EQ(engine.getTouchedParameter(), 12);
    // Switching MIDI learn either off or on forgets the touched parameter, so learning starts with
    // no stale touch.
    engine.setMidiLearn(0);
    EXPECT_EQ(engine.getTouchedParameter(), -1);
    engine.touchParameter(3);
    engine.setMidiLearn(1);
    EXPECT_EQ(engine.getMidiLearn(), 1);
    EXPECT_EQ(engine.getTouchedParameter(), -1);
}

TEST_F(Engine, NameGettersCopyWhenGivenABuffer) {
    OpenEngine engine(quietHost);
    engine.setCurrentPatchFilename("/p/Bass.tarv");
    // With a null buffer the getter returns the engine's own string; given a buffer it copies into
    // it and still returns that same pointer.
    const char* own = engine.getCurrentPatchFilename(nullptr);
    EXPECT_STREQ(own, "/p/Bass.tarv");
    char copy[Tarvon::kPathSize];
    EXPECT_EQ(engine.getCurrentPatchFilename(copy), own);
    EXPECT_STREQ(copy, "/p/Bass.tarv");
    engine.setPlugDir("/data/");
    // The patch directory is the plug directory with "Tarvon Patches/" appended.
    EXPECT_STREQ(engine.getPatchDir(), "/data/Tarvon Patches/");
}

TEST_F(Engine, TuningFileNamesOf256CharactersAreRefused) {
    OpenEngine engine(quietHost);
    // 255 characters is the longest name accepted; a name of 256 is refused and the previous one
    // kept.
    std::string ok(255, 't'), tooLong(256, 'u');
    engine.setTuningFilename(ok.c_str());
    EXPECT_EQ(std::string(engine.getTuningFilename()), ok);
    engine.setTuningFilename(tooLong.c_str());
    EXPECT_EQ(std::string(engine.getTuningFilename()), ok);
}

TEST_F(Engine, SocketsPointAtTheirOwnVariables) {
    OpenEngine engine(quietHost);
    std::vector<float**> seen;
    // Each of the 42 sockets must have a target, and no two may share one.
    for (int s = 0; s < 42; ++s) {
        socket_row_t* row = engine.getSocketPtr(s);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->target, nullptr) << s;
        for (float** other : seen) EXPECT_NE(other, row->target) << s;
        seen.push_back(row->target);
    }
    // An index past the last socket gives null rather than a row.
    EXPECT_EQ(engine.getSocketPtr(128), nullptr);
    char name[socket_row_t::kNameSize];
    engine.getSocketName(41, name);
    EXPECT_STREQ(name, "Channel Pressure");
    EXPECT_EQ(engine.getNumSockets(), 42);
    EXPECT_EQ(engine.getNumStates(), 12);
}

TEST_F(Engine, CordsLiveInTheCurrentPatch) {
    OpenEngine engine(quietHost);
    // The arguments are given input first; the stored cord holds the output first, and removal
    // takes output then input.
    EXPECT_TRUE(engine.MakeConnection(0, 4));  // input first: stored output first
    EXPECT_EQ(engine.getConnectionCount(), 1);
    connection_s cord = engine.getConnection(0);
    EXPECT_EQ(cord.output, 4);
    EXPECT_EQ(cord.input, 0);
    EXPECT_EQ(engine.RemoveConnection(4, 0), 0);
}

TEST_F(Engine, ProgramChangesReachTheEditor) {
    setEditorFactory(makeSpy);
    OpenEngine engine(quietHost);
    ASSERT_NE(engine.spy(), nullptr);
    EXPECT_TRUE(engine.getAeffect()->flags & effFlagsHasEditor);
    // Selecting the program makes the editor animate its knobs, refresh once and redraw its cables
    // once with jitter, a count of 1 rather than 100.
    engine.setProgram(0);
    EXPECT_EQ(engine.spy()->animations, 1);
    EXPECT_EQ(engine.spy()->guiUpdates, 1);
    EXPECT_EQ(engine.spy()->cableUpdates, 1);
    // Renaming the program, even to null, refreshes the GUI again.
    engine.setProgramName(nullptr);
    EXPECT_EQ(engine.spy()->guiUpdates, 2);
    // A parameter set on the engine is forwarded to the editor by its index.
    engine.setParameter(5, 0.3f);
    EXPECT_EQ(engine.spy()->parameters.back(), 5);
}

// A host's event list: MIDI events of three bytes and a non-MIDI event.
class EventList {
public:
    // Adds a three-byte MIDI message through the HostEvents helper.
    void midi(int status, int data1, int data2) { events.midi(status, data1, data2); }
    // A SysEx-typed event whose first byte looks like a program change shows that the event's
    // type, not its bytes, decides whether it counts as MIDI.
    void other() {
        VstMidiEvent m{};
        m.type = kVstSysExType;
        m.midiData[0] = static_cast<char>(0xC0);
        events.add(m);
    }
    VstEvents* list() { return events.list(); }

private:
    testsupport::HostEvents events;
};

TEST_F(Engine, MidiEventsReachTheEditorOnAnyChannel) {
    setEditorFactory(makeSpy);
    OpenEngine engine(quietHost);
    EventList events;
    // The editor gets program changes on channel 6 as well as on channel 1.
    events.midi(0xC5, 12, 0);     // program change, channel 6
    events.midi(0xB0, 0, 5);      // bank select
    events.midi(0xB3, 32, 9);     // bank select LSB: not a bank
    events.midi(0x90, 60, 100);   // note
    events.midi(0xE0, 0, 64);     // bend
    events.other();
    engine.processEvents(events.list());
    SpyEditor* spy = engine.spy();
    // Five LED flashes, one for each MIDI-typed event and none for the SysEx one.
    EXPECT_EQ(spy->leds, 5);
    EXPECT_EQ(spy->patches, std::vector<int>{12});
    EXPECT_TRUE(spy->patchFromMidi);
    // Only controller 0 selects a bank; controller 32 on another channel does not.
    EXPECT_EQ(spy->banks, std::vector<int>{5});
}

TEST_F(Engine, EveryEventOfALongListReachesTheEditor) {
    setEditorFactory(makeSpy);
    OpenEngine engine(quietHost);
    EventList events;
    // Each of the 70 note-ons flashes the LED once.
    for (int i = 0; i < 70; ++i) events.midi(0x90, i, 100);
    engine.processEvents(events.list());
    EXPECT_EQ(engine.spy()->leds, 70);
}

TEST_F(Engine, WithoutAnEditorEventsOnlyReachTheEngine) {
    OpenEngine engine(quietHost);
    EventList events;
    events.midi(0xC0, 3, 0);
    // Without an editor the override returns the same as Tarvon's own processEvents, for a null
    // list too.
    EXPECT_EQ(engine.processEvents(events.list()), engine.Tarvon::processEvents(events.list()));
    EXPECT_EQ(engine.processEvents(nullptr), engine.Tarvon::processEvents(nullptr));
}

// The engine's filter-mode text for mode 7.
TEST_F(Engine, FilterModeTextOfTheEngine) { EXPECT_STREQ(Tarvon::getFilterModeText(7), "18dB"); }

// The filter menu's names reach exactly as far as the filter's modes.
TEST_F(Engine, TheFilterModeNamesCoverTheFiltersModes) { EXPECT_EQ(tarvon::kFilterModeCount, Filter::kModeCount); }

}  // namespace
