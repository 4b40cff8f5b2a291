/*
 * Drives apply_step_key through the small Desk fixture and checks how each key code changes the
 * pattern and the cursor. Note keys write a pitch and keep the step's flags, flag keys toggle one
 * bit, clear resets the steps within the length, and cursor keys wrap at the pattern length. Write
 * protection stops only the keys that change step content. Codes outside the key set return false
 * and change nothing.
 */
#include "tarvon2/sequencer/StepKeys.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tarvon2/pattern/TarvonPattern.h"

namespace {

// Holds everything apply_step_key reads or writes, so each test starts from an empty pattern of
// length 16, a cursor at step 0 with advance off, no write protection and clearNotes set to 1.
struct Desk {
    TarvonPattern pattern;
    StepEditCursor cursor{0, 0};
    bool writeProtected = false;
    int clearNotes = 1;

    // Returns whether the code belongs to the step keys; the pattern and cursor are changed in
    // place.
    bool press(int code) { return apply_step_key(code, pattern, cursor, writeProtected, clearNotes); }
};

}  // namespace

TEST(StepKeys, NoteKeysFillTheStepsWithAdvanceOn) {
    Desk d;
    // With advance on, each note key moves the cursor one step, so 16 presses on the 16-step
    // pattern end back at step 0.
    d.cursor.advance = 1;
    for (int i = 0; i < 16; ++i) d.pattern.StoreNote(i, step_t(0, step_t::kAccent));
    // Key kStepKeyFirstNote + n stores note n; here n runs 0, 2, ..., 30, one per step.
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(d.press(kStepKeyFirstNote + 2 * i));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(d.pattern.FetchNote(i)->getNote(), 2 * i);
        EXPECT_EQ(d.pattern.getNoteFlags(i), step_t::kAccent);  // flags stay
    }
    EXPECT_EQ(d.cursor.position, 0);
}

TEST(StepKeys, NoteKeyRangeAndCodesOutsideTheKeySet) {
    Desk d;
    d.cursor.position = 3;
    // Code 590 stores note 35, the top of the note range, while 554 and 591 just outside it are
    // refused below.
    EXPECT_TRUE(d.press(590));
    EXPECT_EQ(d.pattern.FetchNote(3)->getNote(), 35);
    EXPECT_EQ(d.cursor.position, 3);  // advance off
    // The bytes are captured before the refused codes, so the comparison at the end proves none of
    // them wrote anything.
    unsigned char before[TarvonPattern::kByteSize];
    unsigned char after[TarvonPattern::kByteSize];
    d.pattern.getBytes(before);
    // The run/stop key is refused along with negative, zero and unrelated codes, and each must
    // leave the cursor at step 3 with advance off.
    for (int code : {554, 591, 12, 26, 0, -1, 300, int(kStepKeyRunStop)}) {
        EXPECT_FALSE(d.press(code)) << code;
        EXPECT_EQ(d.cursor.position, 3);
        EXPECT_EQ(d.cursor.advance, 0);
    }
    d.pattern.getBytes(after);
    EXPECT_TRUE(std::equal(before, before + TarvonPattern::kByteSize, after));
}

TEST(StepKeys, FlagKeysToggleTheirBitAtTheEditPosition) {
    struct Case { int code; int bit; };
    // Pressing each key twice must restore the flags exactly, which shows the bit is toggled
    // rather than set.
    const Case cases[] = {{kStepKeyGate, step_t::kGate},     {kStepKeyDown, step_t::kDown},
                          {kStepKeyUp, step_t::kUp},         {kStepKeyAccent, step_t::kAccent},
                          {kStepKeySlide, step_t::kSlide}};
    for (const auto& c : cases) {
        Desk d;
        d.cursor.position = 5;
        // Step 5 starts with a tie so the test can see that a toggle leaves the other bits and the
        // pitch alone.
        d.pattern.StoreNote(5, step_t(4, step_t::kTie));
        d.press(c.code);
        EXPECT_EQ(d.pattern.getNoteFlags(5), step_t::kTie | c.bit) << c.code;
        EXPECT_EQ(d.pattern.getNoteFlags(4), 0);
        d.press(c.code);
        EXPECT_EQ(d.pattern.getNoteFlags(5), step_t::kTie) << c.code;
        EXPECT_EQ(d.pattern.FetchNote(5)->getNote(), 4);
    }
}

TEST(StepKeys, WriteProtectionBlocksContentKeysButNotMovesOrLength) {
    const int contentKeys[] = {555, 570, kStepKeyClear, kStepKeyGate, kStepKeyDown,
                               kStepKeyUp, kStepKeyAccent, kStepKeySlide};
    for (int code : contentKeys) {
        Desk d;
        d.writeProtected = true;
        // Cursor at step 4 with advance on, so a note key moves it to 5 even though nothing is
        // written.
        d.cursor = {4, 1};
        for (int i = 0; i < 16; ++i) d.pattern.StoreNote(i, step_t(9, step_t::kSlide));
        unsigned char before[TarvonPattern::kByteSize];
        unsigned char after[TarvonPattern::kByteSize];
        d.pattern.getBytes(before);
        d.press(code);
        d.pattern.getBytes(after);
        EXPECT_TRUE(std::equal(before, before + TarvonPattern::kByteSize, after)) << code;
        // a note key still advances; clear still goes home
        const int expected = code >= 555 ? 5 : (code == kStepKeyClear ? 0 : 4);
        EXPECT_EQ(d.cursor.position, expected) << code;
    }
    Desk d;
    d.writeProtected = true;
    // The default length 16 grows to 17, and step left from 0 then wraps to the new last step, 16.
    d.press(kStepKeyLengthUp);
    EXPECT_EQ(d.pattern.getLength(), 17);
    d.press(kStepKeyStepLeft);
    EXPECT_EQ(d.cursor.position, 16);
}

TEST(StepKeys, ClearUsesTheClearNotesSettingAndGoesHome) {
    for (int clearNotes : {0, 1}) {
        Desk d;
        d.clearNotes = clearNotes;
        d.cursor.position = 7;
        // All 64 steps are filled so the check at step 16 can show that clear stops at the pattern
        // length of 16.
        for (int i = 0; i < 64; ++i) d.pattern.StoreNote(i, step_t(5, step_t::kAccent));
        d.press(kStepKeyClear);
        EXPECT_EQ(d.cursor.position, 0);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(d.pattern.FetchNote(i)->getNote(), 0);
            EXPECT_EQ(d.pattern.getNoteFlags(i), clearNotes ? step_t::kGate : 0);
        }
        EXPECT_EQ(d.pattern.getNoteFlags(16), step_t::kAccent);
    }
}

TEST(StepKeys, CursorMovesWrapAtThePatternLength) {
    struct Case { int length, from, code, to; };
    // Each row reads length, start, key, expected position; a one-step pattern stays at 0 either
    // way, and a start of 20 beyond length 12 goes to 0 on step right.
    const Case cases[] = {
        {12, 0, kStepKeyStepLeft, 11}, {12, 5, kStepKeyStepLeft, 4},  {12, 11, kStepKeyStepRight, 0},
        {12, 3, kStepKeyStepRight, 4}, {12, 9, kStepKeyHome, 0},      {1, 0, kStepKeyStepRight, 0},
        {1, 0, kStepKeyStepLeft, 0},   {64, 63, kStepKeyStepRight, 0}, {12, 20, kStepKeyStepRight, 0},
    };
    for (const auto& c : cases) {
        Desk d;
        d.pattern.setLength(c.length);
        d.cursor.position = c.from;
        d.press(c.code);
        EXPECT_EQ(d.cursor.position, c.to) << c.length << " " << c.from << " " << c.code;
    }
}

TEST(StepKeys, StepEditTogglesAdvanceAndGoesHomeWhenSwitchedOff) {
    Desk d;
    d.cursor.position = 6;
    d.press(kStepKeyStepEdit);
    EXPECT_EQ(d.cursor.advance, 1);
    EXPECT_EQ(d.cursor.position, 6);
    d.press(kStepKeyStepEdit);
    EXPECT_EQ(d.cursor.advance, 0);
    EXPECT_EQ(d.cursor.position, 0);
}

TEST(StepKeys, LengthKeysStayWithinOneToSixtyFourAndLeaveThePosition) {
    struct Case { int length, code, want; };
    // The first two rows check the clamps at 1 and 64, the last two a plain change of one.
    const Case cases[] = {{1, kStepKeyLengthDown, 1}, {64, kStepKeyLengthUp, 64},
                          {16, kStepKeyLengthUp, 17}, {16, kStepKeyLengthDown, 15}};
    for (const auto& c : cases) {
        Desk d;
        d.pattern.setLength(c.length);
        d.press(c.code);
        EXPECT_EQ(d.pattern.getLength(), c.want);
    }
    Desk d;
    d.pattern.setLength(10);
    d.cursor.position = 9;
    for (int i = 0; i < 5; ++i) d.press(kStepKeyLengthDown);
    EXPECT_EQ(d.cursor.position, 9);  // beyond the new length until moved home
    // Step left just decrements 9 to 8, but step right then wraps to 0 because the position is
    // past the length 5.
    d.press(kStepKeyStepLeft);
    EXPECT_EQ(d.cursor.position, 8);
    d.press(kStepKeyStepRight);
    EXPECT_EQ(d.cursor.position, 0);
}
