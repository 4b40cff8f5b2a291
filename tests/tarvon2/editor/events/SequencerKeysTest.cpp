// The sequencer section played with the mouse: the keys program the
// engine's current pattern and run it, the pitch keyboard enters and
// previews notes, the digits and rockers set step, length, pattern and
// tempo, and the lights show the step being programmed.
#include <gtest/gtest.h>

#include "PanelRig.h"
#include "mycommon/controls/CPitchKeyboard.h"
#include "tarvon2/pattern/TarvonPattern.h"

namespace {

using paneltest::PanelRig;
using paneltest::PanelOptions;
using VSTGUI::CControl;
using VSTGUI::CPoint;

// Fetched afresh on each call, so a check made after a click reads the step as the editor left it.
const step_t& editStep(PanelRig& rig) {
    return *rig.engine->getCurrentPatternPtr()->FetchNote(rig.engine->getEditNote());
}

// The centre of the white key that plays note `note` (white notes only),
// in the keyboard's lower zone.
CPoint whiteKey(PanelRig& rig, int note) {
    // Semitone offsets of the white notes within one octave; the loop turns a note into its
    // white-key position across octaves. For example, note 7 matches offset 7 at i = 4, giving
    // index 4. Note 12 matches offset 0 in octave 1, giving index 7.
    static const int kWhite[7] = {0, 2, 4, 5, 7, 9, 11};
    const VSTGUI::CRect r = rig.element(element::PITCHKEYBOARD)->getViewSize();
    int index = -1;
    for (int i = 0; i < 7; ++i)
        if (kWhite[i] == note % 12) index = i + 7 * (note / 12);
    // White keys are 19 pixels wide and 9 is about the middle of one. So note 7 lands at left +
    // 85, and note 12 at left + 142.
    return CPoint(r.left + 19 * index + 9, r.bottom - 4);
}

TEST(SequencerKeys, FlagKeysToggleTheEditStepAndItsLights) {
    PanelRig rig;
    struct Key {
        int tag;
        unsigned char flag;
        int led;
    };
    // The time-mode key is paired with the step's gate flag, not with a flag of its own name.
    for (const Key& k : {Key{element::B_TIMEMODE, step_t::kGate, element::TIMEMODELED},
                         Key{element::B_DOWN, step_t::kDown, element::DOWNLED},
                         Key{element::B_UP, step_t::kUp, element::UPLED},
                         Key{element::B_ACCENT, step_t::kAccent, element::ACCENTLED},
                         Key{element::B_SLIDE, step_t::kSlide, element::SLIDELED}}) {
        // Only the starting state is read, so the test holds whatever flags the default step
        // carries. Two clicks must bring both the flag and its light back to it.
        const bool before = editStep(rig).hasFlag(k.flag);
        rig.click(k.tag);
        EXPECT_EQ(editStep(rig).hasFlag(k.flag), !before) << k.tag;
        EXPECT_FLOAT_EQ(rig.element(k.led)->getValue(), before ? 0.0f : 1.0f) << k.tag;
        rig.click(k.tag);
        EXPECT_EQ(editStep(rig).hasFlag(k.flag), before) << k.tag;
        EXPECT_FLOAT_EQ(rig.element(k.led)->getValue(), before ? 1.0f : 0.0f) << k.tag;
    }
}

TEST(SequencerKeys, NextAndBackMoveTheEditStepAndTheStepDisplay) {
    PanelRig rig;
    rig.engine->setEditNote(0);
    rig.click(element::B_NEXT);
    rig.click(element::B_NEXT);
    EXPECT_EQ(rig.engine->getEditNote(), 2);
    // The edit note counts from 0 and the display from 1, so edit note 2 shows as 3.
    EXPECT_FLOAT_EQ(rig.element(element::STEPDISPLAY)->getValue(), 3.0f);   // counted from 1
    rig.click(element::B_BACK);
    EXPECT_EQ(rig.engine->getEditNote(), 1);
    EXPECT_FLOAT_EQ(rig.element(element::STEPDISPLAY)->getValue(), 2.0f);
}

TEST(SequencerKeys, RunStopStartsAndStopsTheSequencerAndItsLightBlinks) {
    PanelRig rig;
    ASSERT_EQ(rig.engine->getRunStop(), 0);
    rig.click(element::B_RUNSTOP);
    EXPECT_EQ(rig.engine->getRunStop(), 1);
    // The next idle blinks at once, then every 200 ms.
    rig.idleAfter(1);
    const float first = rig.element(element::RUNSTOPLED)->getValue();
    // 150 ms after the first blink is still inside the 200 ms period, so the light holds. The next
    // 60 ms make 210 and it flips.
    rig.idleAfter(150);
    EXPECT_FLOAT_EQ(rig.element(element::RUNSTOPLED)->getValue(), first);
    rig.idleAfter(60);
    EXPECT_FLOAT_EQ(rig.element(element::RUNSTOPLED)->getValue(), 1.0f - first);
    rig.click(element::B_RUNSTOP);
    EXPECT_EQ(rig.engine->getRunStop(), 0);
    // Once stopped, the next idle turns the light off, whichever phase it was in.
    rig.idleAfter(1);
    EXPECT_FLOAT_EQ(rig.element(element::RUNSTOPLED)->getValue(), 0.0f);
}

TEST(SequencerKeys, AutoAdvanceLightFollowsTheKey) {
    PanelRig rig;
    const int before = rig.engine->getPitchMode();
    rig.click(element::B_AUTOADV);
    // The auto-advance key toggles the engine's pitch mode between 0 and 1, and its light shows
    // the new mode.
    EXPECT_EQ(rig.engine->getPitchMode(), 1 - before);
    EXPECT_FLOAT_EQ(rig.element(element::AUTOADVLED)->getValue(), static_cast<float>(1 - before));
}

TEST(SequencerKeys, PatternClearAsksFirstWhenTheSettingSaysSo) {
    PanelOptions options;
    options.settings.clearConfirm = 1;
    // After the Cancel, the test expects this setting to read -1.
    options.settings.functionButton1 = -2;   // waiting for a command
    PanelRig rig(options);
    rig.click(element::B_ACCENT);   // something to clear
    ASSERT_TRUE(editStep(rig).hasFlag(step_t::kAccent));

    // The answer is queued before the press, because the confirmation is asked during the idle
    // that follows it.
    rig.dialogs.answer(1);   // Cancel
    rig.down(rig.centre(element::B_PATTERNCLEAR));
    rig.editor->idle();
    EXPECT_TRUE(editStep(rig).hasFlag(step_t::kAccent));
    EXPECT_FLOAT_EQ(rig.element(element::B_PATTERNCLEAR)->getValue(), 0.0f);
    EXPECT_EQ(rig.editor->getSettings().functionButton1, -1);
    ASSERT_EQ(rig.dialogs.calls.size(), 1u);
    // The release comes only after the checks, so the refused clear is seen with the key still
    // held down.
    rig.up(rig.centre(element::B_PATTERNCLEAR));

    rig.dialogs.answer(0);   // OK
    rig.click(element::B_PATTERNCLEAR);
    rig.editor->idle();
    EXPECT_FALSE(editStep(rig).hasFlag(step_t::kAccent));
    // The second clear asks again, so confirmation is needed for every clear and not just the
    // first.
    EXPECT_EQ(rig.dialogs.calls.size(), 2u);
}

TEST(SequencerKeys, PatternClearWithoutTheSettingClearsAtOnce) {
    PanelRig rig;
    rig.click(element::B_ACCENT);
    rig.click(element::B_PATTERNCLEAR);
    EXPECT_FALSE(editStep(rig).hasFlag(step_t::kAccent));
    EXPECT_TRUE(rig.dialogs.calls.empty());
}

TEST(PitchKeyboard, AKeyEntersItsNoteAndPreviewsItWhileStopped) {
    PanelRig rig;
    rig.engine->setEditNote(0);
    rig.click(element::B_UP);   // the step sounds an octave up
    EXPECT_FLOAT_EQ(rig.element(element::UPLED)->getValue(), 1.0f);
    // The first render is thrown away. The second gives the level of a quiet, stopped engine to
    // measure the preview against.
    rig.renderPeak();
    const float quiet = rig.renderPeak();

    // A key press alone enters the note: its light and the preview are checked before the key is
    // released.
    rig.down(whiteKey(rig, 7));
    EXPECT_EQ(editStep(rig).getNote(), 7);
    EXPECT_TRUE(editStep(rig).hasFlag(step_t::kUp));   // the flags stay
    EXPECT_FLOAT_EQ(rig.element(element::NOTELED1 + 7)->getValue(), 1.0f);
    EXPECT_GT(rig.renderPeak(), quiet + 1e-3f);   // the preview sounds
    rig.up(whiteKey(rig, 7));
}

TEST(PitchKeyboard, WhileTheSequencerRunsKeysEnterNotesWithoutPreview) {
    PanelRig rig;
    rig.engine->setMidiMode(1);   // nothing else plays
    rig.engine->setRunStop(1);
    rig.down(whiteKey(rig, 12));
    EXPECT_EQ(editStep(rig).getNote(), 12);
    // With the sequencer running, entering a note gives no preview, so the output stays near
    // silence.
    EXPECT_LT(rig.renderPeak(), 1e-4f);
    rig.up(whiteKey(rig, 12));
}

// A keyboard that reports keys beyond the three octaves a step can hold.
struct WideKeyboard : CPitchKeyboard {
    // The key this keyboard reports whatever value it is given, so the editor can be handed keys a
    // real three-octave keyboard could not produce.
    int key;
    explicit WideKeyboard(int k)
        : CPitchKeyboard(VSTGUI::CRect(0, 0, 600, 80), nullptr, element::PITCHKEYBOARD, 20, nullptr, CPoint(0, 0)),
          key(k) {}
    int getLastKey() const override { return key; }
};

TEST(PitchKeyboard, KeysOutsideTheThreeOctavesEnterAndPlayNothing) {
    PanelRig rig;
    rig.engine->setEditNote(0);
    const int noteBefore = editStep(rig).getNote();
    rig.renderPeak();
    for (int key : {36, 40, 127}) {
        WideKeyboard keyboard(key);
        // The control's value is the key plus one (35 is sent as 36). Raising the maximum lets
        // values past the keyboard's own range be set.
        keyboard.setMax(200.0f);
        keyboard.setValue(static_cast<float>(key + 1));
        rig.editor->valueChanged(&keyboard);
        // A step holds notes 0 to 35, so keys 36, 40 and 127 leave the step as it was and sound
        // nothing.
        EXPECT_EQ(editStep(rig).getNote(), noteBefore) << key;
        EXPECT_LT(rig.renderPeak(), 1e-4f) << key;
    }
    // The last key of the third octave is the last that plays.
    WideKeyboard last(35);
    last.setMax(200.0f);
    last.setValue(36.0f);
    rig.editor->valueChanged(&last);
    EXPECT_EQ(editStep(rig).getNote(), 35);
    EXPECT_GT(rig.renderPeak(), 1e-3f);
}

TEST(StepControls, RockersStepLengthAndPatternWithinTheirRanges) {
    PanelRig rig;
    TarvonPattern* pattern = rig.engine->getCurrentPatternPtr();
    pattern->setLength(64);
    // The length was set on the engine directly, so the panel must be refreshed before the rocker
    // reads it.
    rig.editor->UpdateGUI();
    const VSTGUI::CRect steps = rig.element(element::STEPSROCKER)->getViewSize();
    const CPoint upper(steps.left + 5, steps.top + 3), lower(steps.left + 5, steps.bottom - 3);
    // The upper half lengthens and the lower half shortens. 64 is the top, so only the shortening
    // shows.
    rig.click(upper);   // longer: stays 64
    EXPECT_EQ(pattern->getLength(), 64);
    EXPECT_FLOAT_EQ(rig.element(element::STEPSDIGITS)->getValue(), 64.0f);
    rig.click(lower);
    EXPECT_EQ(pattern->getLength(), 63);

    rig.engine->setCurrentPattern(0);
    rig.editor->UpdateGUI();
    const VSTGUI::CRect patterns = rig.element(element::PATTERNROCKER)->getViewSize();
    // Pattern 0 is the bottom, so the lower half changes nothing while the upper half moves to 1.
    rig.click(CPoint(patterns.left + 5, patterns.bottom - 3));   // lower: stays 0
    EXPECT_EQ(rig.engine->getCurrentPattern(), 0);
    rig.click(CPoint(patterns.left + 5, patterns.top + 3));
    EXPECT_EQ(rig.engine->getCurrentPattern(), 1);
    EXPECT_FLOAT_EQ(rig.element(element::PATTERNDIGITS)->getValue(), 1.0f);
}

TEST(StepControls, TheStepDisplayShowsTheStepItSets) {
    PanelRig rig;
    rig.engine->getCurrentPatternPtr()->setLength(16);
    CControl* display = rig.element(element::STEPDISPLAY);
    display->setValue(5.0f);   // the step numbered 5
    rig.editor->valueChanged(display);
    // Display value 5 selects edit note 4, because the display counts from 1.
    EXPECT_EQ(rig.engine->getEditNote(), 4);
    EXPECT_FLOAT_EQ(display->getValue(), 5.0f);
}

TEST(StepControls, TheTempoDisplayRefusesTempiBelowOne) {
    PanelRig rig;
    rig.engine->setTempo(133.0);
    CControl* tempo = rig.element(element::TEMPODIGITS);
    tempo->setValue(0.0f);
    rig.editor->valueChanged(tempo);
    // A tempo of 0 is refused: the engine keeps 133 and the display goes back to show it.
    EXPECT_DOUBLE_EQ(rig.engine->getTempo(), 133.0);
    EXPECT_FLOAT_EQ(tempo->getValue(), 133.0f);
}

TEST(StepControls, ThePrescaleSwitchSetsThePatternsPrescale) {
    PanelRig rig;
    const VSTGUI::CRect r = rig.element(element::PRESCALESWITCH)->getViewSize();
    // A click at the right end of the switch gives prescale 3.
    rig.click(CPoint(r.right - 2, (r.top + r.bottom) / 2));
    EXPECT_EQ(rig.engine->getCurrentPatternPtr()->getPrescale(), 3);
}

}  // namespace
