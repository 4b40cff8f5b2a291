// The sequencer keys on a whole engine: they edit the current patch's
// current pattern, respect write protection and start and stop playback.
#include <gtest/gtest.h>

#include <vector>

#include "support/SequencerKeyRig.h"
#include "tarvon2/sequencer/StepKeys.h"

using keyrig::FakeHost;
using keyrig::Rig;

TEST(TarvonSwitchBoard, NoteKeysProgramTheCurrentPatternOnly) {
    Rig rig;
    rig.engine->setCurrentPattern(5);
    rig.engine->setPitchMode(1);
    // In pitch mode each note code writes its pitch into the edited step and advances, so press i
    // puts note i + 3 into step i.
    for (int i = 0; i < 16; ++i) rig.engine->SwitchBoard(kStepKeyFirstNote + i + 3);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(rig.pattern().FetchNote(i)->getNote(), i + 3);
    // After sixteen presses on a sixteen-step pattern the edit position wraps back to 0.
    EXPECT_EQ(rig.engine->getEditNote(), 0);
    // Pattern 0 is untouched: only the current pattern, 5, is edited.
    EXPECT_EQ(rig.engine->getPatternsPtr()[0].FetchNote(1)->getNote(), 0);
}

TEST(TarvonSwitchBoard, EachKeyActsOnTheEditedStep) {
    // Each case gives the key code and the expected note, flags, edit position and length for step
    // 4 afterwards.
    struct Case { int code; int step; int note; int flags; int editAfter; int length; };
    // Starting at step 4 of a 16-step pattern of silent C steps.
    const Case cases[] = {
        {590, 4, 35, 0, 4, 16},
        {kStepKeyGate, 4, 0, step_t::kGate, 4, 16},
        {kStepKeyDown, 4, 0, step_t::kDown, 4, 16},
        {kStepKeyUp, 4, 0, step_t::kUp, 4, 16},
        {kStepKeyAccent, 4, 0, step_t::kAccent, 4, 16},
        {kStepKeySlide, 4, 0, step_t::kSlide, 4, 16},
        {kStepKeyHome, 4, 0, 0, 0, 16},
        {kStepKeyStepLeft, 4, 0, 0, 3, 16},
        {kStepKeyStepRight, 4, 0, 0, 5, 16},
        {kStepKeyLengthUp, 4, 0, 0, 4, 17},
        {kStepKeyLengthDown, 4, 0, 0, 4, 15},
        {kStepKeyStepEdit, 4, 0, 0, 4, 16},
        {554, 4, 0, 0, 4, 16},
        {591, 4, 0, 0, 4, 16},
    };
    // Each case gets a fresh Rig, so no key sees another key's effect.
    for (const auto& c : cases) {
        Rig rig;
        rig.pattern().Clear(0);
        rig.engine->setEditNote(4);
        rig.engine->SwitchBoard(c.code);
        EXPECT_EQ(rig.pattern().FetchNote(c.step)->getNote(), c.note) << c.code;
        EXPECT_EQ(rig.pattern().getNoteFlags(c.step), c.flags) << c.code;
        EXPECT_EQ(rig.engine->getEditNote(), c.editAfter) << c.code;
        EXPECT_EQ(rig.pattern().getLength(), c.length) << c.code;
    }
}

TEST(TarvonSwitchBoard, WriteProtectionAndPositionRules) {
    Rig rig;
    rig.pattern().Clear(1);
    rig.engine->setPatternWriteProtect(1);
    rig.engine->setPitchMode(1);
    rig.engine->setEditNote(6);
    // Under write protection step 6 keeps pitch 0 and ends with only the gate flag, while the
    // position still moves on to 7.
    rig.keys({560, kStepKeyGate, kStepKeyAccent});
    EXPECT_EQ(rig.pattern().FetchNote(6)->getNote(), 0);
    EXPECT_EQ(rig.pattern().getNoteFlags(6), step_t::kGate);
    EXPECT_EQ(rig.engine->getEditNote(), 7);  // the note key still advanced
    rig.pattern().StoreNote(2, step_t(9, step_t::kAccent));
    // Clear does not touch the protected step 2, but it still sends the edit position home to 0.
    rig.keys({kStepKeyClear});
    EXPECT_EQ(rig.pattern().FetchNote(2)->getNote(), 9);
    EXPECT_EQ(rig.engine->getEditNote(), 0);

    // Shortening the pattern leaves the position where it was.
    rig.engine->setPatternWriteProtect(0);
    rig.engine->setEditNote(12);
    // Eight presses take the length from 16 to 8; position 12 now lies beyond the end but is kept.
    for (int i = 0; i < 8; ++i) rig.keys({kStepKeyLengthDown});
    EXPECT_EQ(rig.pattern().getLength(), 8);
    EXPECT_EQ(rig.engine->getEditNote(), 12);
    rig.keys({kStepKeyStepEdit});  // advance off: back home
    EXPECT_EQ(rig.engine->getPitchMode(), 0);
    EXPECT_EQ(rig.engine->getEditNote(), 0);
}

TEST(TarvonSwitchBoard, SetEditNotePitchIgnoresWriteProtection) {
    Rig rig;
    rig.engine->setPatternWriteProtect(1);
    rig.engine->setEditNote(3);
    rig.pattern().StoreNote(3, step_t(0, step_t::kSlide));
    // This call writes the pitch despite protection and keeps the step's slide flag.
    rig.engine->setEditNotePitch(11);
    EXPECT_EQ(rig.pattern().FetchNote(3)->getNote(), 11);
    EXPECT_EQ(rig.pattern().getNoteFlags(3), step_t::kSlide);
}

TEST(TarvonSwitchBoard, RunStopInMidiModeZeroPlaysThroughVoiceZero) {
    Rig rig;
    rig.engine->setMidiOutput(1);
    rig.engine->setMidiOutputChannel(2);
    rig.engine->voices[3]->NoteOn(60, 100);
    // FakeHost::sent collects each MIDI message the engine sends; starting the sequencer sends
    // none.
    FakeHost::sent.clear();
    rig.keys({kStepKeyRunStop});
    rig.render(0.001);   // the voices follow the key at the next render call
    EXPECT_EQ(rig.engine->getRunStop(), 1);
    EXPECT_EQ(rig.engine->voices[0]->gate.load(), 1);
    EXPECT_EQ(rig.engine->voices[0]->note.load(), 36);
    // Starting releases voice 3's held note.
    EXPECT_EQ(rig.engine->voices[3]->gate.load(), 0);
    EXPECT_TRUE(FakeHost::sent.empty());

    rig.keys({kStepKeyRunStop});
    rig.render(0.001);
    EXPECT_EQ(rig.engine->getRunStop(), 0);
    EXPECT_EQ(rig.engine->voices[0]->gate.load(), 0);
    ASSERT_EQ(FakeHost::sent.size(), 1u);
    // Stopping sends a single note-off for note 36 with velocity 0 on channel index 2 (status
    // 0x82), the channel set above.
    EXPECT_EQ(FakeHost::sent[0], (std::vector<int>{0x82, 36, 0}));
}

TEST(TarvonSwitchBoard, RunStopInMidiModeOneLeavesTheVoices) {
    Rig rig;
    rig.engine->setMidiMode(1);
    rig.engine->voices[3]->NoteOn(60, 100);
    rig.keys({kStepKeyRunStop});
    rig.render(0.001);
    EXPECT_EQ(rig.engine->getRunStop(), 1);
    // In MIDI mode 1 run/stop neither starts voice 0 nor releases voice 3, even when playback
    // stops.
    EXPECT_EQ(rig.engine->voices[3]->gate.load(), 1);
    EXPECT_EQ(rig.engine->voices[0]->gate.load(), 0);
    rig.keys({kStepKeyRunStop});
    rig.render(0.001);
    EXPECT_EQ(rig.engine->getRunStop(), 0);
    EXPECT_EQ(rig.engine->voices[3]->gate.load(), 1);
}
