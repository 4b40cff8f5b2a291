// Note operations of one voice: note state, envelopes, oscillators.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "tarvon2/dsp/modules/Envelope.h"
#include "tarvon2/dsp/sources/ModGen.h"
#include "tarvon2/dsp/sources/Oscillator.h"
#include "tarvon2/dsp/tables/LookupTables.h"
#include "tarvon2/dsp/voice/Voice.h"

// Voice can be neither copy-constructed nor copy-assigned, checked at compile time.
static_assert(!std::is_copy_constructible_v<Voice>, "a voice owns its modules");
static_assert(!std::is_copy_assignable_v<Voice>, "a voice owns its modules");

namespace {

class VoiceTest : public ::testing::Test {
protected:
    // Note frequencies come from noteFreqTab, so the tables are built before each test.
    void SetUp() override { computeLookupTables(); }

    // Runs both envelopes for n samples with fixed times.
    void runEnvelopes(Voice& v, long n) {
        // Both envelopes get the same times and write into the one 64-sample scratch buffer, so
        // afterwards only their internal state matters.
        for (Envelope* e : {v.vcfEnvelope, v.vcaEnvelope}) {
            e->setAttack(0.01f);
            e->setDecay(0.2f);
            e->setSustain(0.5f);
            e->setRelease(0.1f);
            e->setOutput(Envelope::kOutEnvelope, scratch.data());
            // Runs whole 64-sample blocks, so n is rounded up to a multiple of 64: 44100 becomes
            // 690 blocks, 44160 samples.
            for (long done = 0; done < n; done += 64) e->blockProcess(64);
        }
    }

    // Sized to the 64-sample blocks runEnvelopes processes.
    std::vector<float> scratch = std::vector<float>(64);
};

}  // namespace

// A new voice starts with its gate closed, both envelopes in release at 0 and noteFreqTab as its
// tuning table.
TEST_F(VoiceTest, FreshVoiceIsIdleOnNote64) {
    Voice v;
    EXPECT_EQ(v.note, 64);
    EXPECT_EQ(v.velocity, 127);
    EXPECT_FLOAT_EQ(v.frequency, 110.0f);
    EXPECT_EQ(v.gate, 0);
    EXPECT_FALSE(v.isGlideActive());
    EXPECT_EQ(v.retrigger, 0);
    EXPECT_EQ(v.sustained, 0);
    EXPECT_EQ(v.tuningTable.load(), &noteFreqTab[0]);
    for (Envelope* e : {v.vcfEnvelope, v.vcaEnvelope}) {
        EXPECT_EQ(e->getState(), Envelope::kRelease);
        EXPECT_EQ(e->GetValue(), 0.0f);
    }
}

TEST_F(VoiceTest, NoteOnTakesTheTuningTablesFrequencyAndStartsTheEnvelopes) {
    Voice v;
    v.NoteOn(57, 100);
    EXPECT_EQ(v.gate, 1);
    EXPECT_EQ(v.note, 57);
    EXPECT_EQ(v.velocity, 100);
    EXPECT_NEAR(v.frequency, 220.0f, 1e-3f);
    EXPECT_EQ(v.vcfEnvelope->getState(), Envelope::kAttack);
    EXPECT_EQ(v.vcaEnvelope->getState(), Envelope::kAttack);
}

TEST_F(VoiceTest, NotesOutsideTheTableAreHeldAtItsEnds) {
    Voice v;
    struct Case { int key; int expected; };
    // -2147483647 - 1 spells the lowest int without an out-of-range literal; keys above 127 clamp
    // to 127 and negative keys to 0.
    for (Case c : {Case{200, 127}, Case{128, 127}, Case{-5, 0}, Case{-2147483647 - 1, 0}}) {
        v.NoteOn(c.key, 100);
        EXPECT_EQ(v.note, c.expected) << c.key;
        EXPECT_EQ(v.frequency, noteFreqTab[c.expected]) << c.key;
        // SlideTo and setCurrentNote clamp the same way NoteOn does.
        v.SlideTo(c.key, 100);
        EXPECT_EQ(v.note, c.expected) << c.key;
        v.setCurrentNote(c.key);
        EXPECT_EQ(v.frequency, noteFreqTab[c.expected]) << c.key;
    }
}

TEST_F(VoiceTest, NoteOffReleasesWhateverNoteIsHeld) {
    Voice v;
    v.NoteOn(40, 90);
    v.SlideTo(45, 90);
    // The note-off key 99 matches neither held note, yet the voice still releases.
    v.NoteOff(99, 0);
    EXPECT_EQ(v.gate, 0);
    EXPECT_FALSE(v.isGlideActive());
    EXPECT_EQ(v.vcfEnvelope->getState(), Envelope::kRelease);
    EXPECT_EQ(v.vcaEnvelope->getState(), Envelope::kRelease);
}

TEST_F(VoiceTest, SlideKeepsVelocityAndEnvelopesUnlessRetriggerAsksForANewNote) {
    struct Case { int retrigger; int slideNote; bool restarts; };
    // Retrigger restarts the envelopes only when the slide moves to a different note: sliding from
    // 45 to 45 leaves them in decay.
    for (Case c : {Case{0, 50, false}, Case{1, 50, true}, Case{1, 45, false}}) {
        Voice v;
        v.setRetrigger(c.retrigger);
        v.NoteOn(45, 80);
        runEnvelopes(v, 44100);   // into the sustain
        // One second in, with sustain 0.5, the VCA envelope reports kDecay while it holds the
        // sustain level.
        ASSERT_EQ(v.vcaEnvelope->getState(), Envelope::kDecay);
        v.SlideTo(c.slideNote, 20);
        EXPECT_EQ(v.gate, 1);
        EXPECT_TRUE(v.isGlideActive());
        EXPECT_EQ(v.note, c.slideNote);
        // The slide's velocity 20 is ignored; the NoteOn velocity 80 stays.
        EXPECT_EQ(v.velocity, 80);
        EXPECT_EQ(v.frequency, noteFreqTab[c.slideNote]);
        const int expected = c.restarts ? Envelope::kAttack : Envelope::kDecay;
        EXPECT_EQ(v.vcfEnvelope->getState(), expected) << "retrigger " << c.retrigger << " note " << c.slideNote;
        EXPECT_EQ(v.vcaEnvelope->getState(), expected) << "retrigger " << c.retrigger << " note " << c.slideNote;
    }
}

TEST_F(VoiceTest, NoteOnWhileSoundingRestartsTheAttackFromThePresentLevel) {
    Voice v;
    v.NoteOn(45, 100);
    runEnvelopes(v, 44100);
    const float level = v.vcaEnvelope->GetValue();
    // One second into the note the level sits near the 0.5 sustain.
    ASSERT_GT(level, 0.4f);
    v.NoteOn(47, 100);
    runEnvelopes(v, 64);
    // After a second NoteOn and 64 samples the level is above where it was, so the attack did not
    // start from 0.
    EXPECT_GT(v.vcaEnvelope->GetValue(), level) << "the attack rises from where the level was";
}

TEST_F(VoiceTest, NoteOnResetsOnlyOscillatorsThatAreNotBandLimited) {
    Voice v;
    v.osc1->setAliasingFree(false);
    v.osc2->setAliasingFree(true);
    std::vector<float> freq(64, 440.0f), out(128), phase(128), period(128);
    for (Oscillator* o : {v.osc1, v.osc2}) {
        o->setInput(Oscillator::kFrequencyInput, freq.data());
        o->setOutput(Oscillator::kAudioOutput, out.data());
        o->setOutput(Oscillator::kPhaseOutput, phase.data());
        o->setOutput(Oscillator::kPeriodOutput, period.data());
        o->blockProcess(77);
        ASSERT_GT(o->getPhase(), 0.0);
    }
    const double bandLimitedPhase = v.osc2->getPhase();
    v.NoteOn(60, 100);
    // Only osc1, which is not band-limited, has its phase reset to 0 by NoteOn.
    EXPECT_EQ(v.osc1->getPhase(), 0.0);
    EXPECT_EQ(v.osc2->getPhase(), bandLimitedPhase);
}

TEST_F(VoiceTest, NoteOnRestartsTheModulationGeneratorWhenItsRetriggerIsOn) {
    Voice v;
    std::vector<float> cv(64), audio(64);
    v.modGen->setOutput(ModGen::kControlOutput, cv.data());
    v.modGen->setOutput(ModGen::kAudioOutput, audio.data());
    v.modGen->setFrequency(5.0f);
    v.modGen->blockProcess(64);
    ASSERT_GT(v.modGen->getPhase(), 0.0);
    v.NoteOn(60, 100);
    // With the generator's retrigger off, NoteOn leaves its phase alone.
    EXPECT_GT(v.modGen->getPhase(), 0.0);
    v.modGen->setRetrigger(true);
    v.NoteOn(60, 100);
    EXPECT_EQ(v.modGen->getPhase(), 0.0);
}

TEST_F(VoiceTest, TuningTableChangeWaitsForTheNextNoteOperation) {
    Voice v;
    std::vector<float> table(128, 333.0f);
    v.NoteOn(57, 100);
    v.setTuningTable(table.data());
    // Swapping the table leaves the frequency at 220 Hz until a note operation reads the table
    // again.
    EXPECT_NEAR(v.frequency, 220.0f, 1e-3f);
    v.setCurrentNote(57);
    EXPECT_EQ(v.frequency, 333.0f);
    v.setTuningTable(nullptr);   // no table: equal temperament
    // Note 69 lands on 440 Hz.
    v.NoteOn(69, 100);
    EXPECT_NEAR(v.frequency, 440.0f, 1e-3f);
}

TEST_F(VoiceTest, NoteOnAfterSlideClearsTheGlide) {
    Voice v;
    v.NoteOn(40, 100);
    v.SlideTo(52, 100);
    ASSERT_TRUE(v.isGlideActive());
    v.NoteOn(55, 100);
    // A fresh NoteOn drops the glide left by the preceding SlideTo.
    EXPECT_FALSE(v.isGlideActive());
}

TEST_F(VoiceTest, SetCurrentNoteLeavesGateGlideAndEnvelopesAlone) {
    Voice v;
    v.NoteOn(40, 100);
    v.SlideTo(42, 100);
    // setCurrentNote changes the note only; gate, glide and envelope state stay as NoteOn and
    // SlideTo left them.
    v.setCurrentNote(36);
    EXPECT_EQ(v.note, 36);
    EXPECT_EQ(v.gate, 1);
    EXPECT_TRUE(v.isGlideActive());
    EXPECT_EQ(v.vcaEnvelope->getState(), Envelope::kAttack);
}
