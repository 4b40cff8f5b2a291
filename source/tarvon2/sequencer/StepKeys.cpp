/*
 * Applies one front-panel key code to the pattern and the step-edit cursor. Note keys set a step's
 * note, flag keys toggle one step flag through flagForKey, and the other keys move the cursor,
 * toggle step-edit or change the length.
 */
#include "tarvon2/sequencer/StepKeys.h"

#include "tarvon2/pattern/TarvonPattern.h"

namespace {

unsigned char flagForKey(int code) {
    switch (code) {
        case kStepKeyGate: return step_t::kGate;
        case kStepKeyDown: return step_t::kDown;
        case kStepKeyUp: return step_t::kUp;
        case kStepKeyAccent: return step_t::kAccent;
        case kStepKeySlide: return step_t::kSlide;
        // Only the five flag codes reach this, from the switch below.
        default: return 0;
    }
}

}  // namespace

bool apply_step_key(int code, TarvonPattern& pattern, StepEditCursor& cursor, bool writeProtected,
                    int clearNotes) {
    // The length is read once before the action, so every wrap below uses the length the key
    // found.
    const int length = pattern.getLength();
    if (code >= kStepKeyFirstNote && code <= kStepKeyLastNote) {
        // Key 555 gives note 0 and key 590 gives note 35. The cursor still advances while the
        // pattern is write-protected.
        if (!writeProtected) pattern.FetchNote(cursor.position)->setNote(code - kStepKeyFirstNote);
        if (cursor.advance) {
            ++cursor.position;
            if (cursor.position >= length) cursor.position = 0;
        }
        return true;
    }
    switch (code) {
        case kStepKeyClear:
            if (!writeProtected) pattern.Clear(clearNotes);
            // The cursor returns to step 0 even when write protection leaves the pattern
            // unchanged.
            cursor.position = 0;
            return true;
        case kStepKeyStepEdit:
            cursor.advance = cursor.advance ? 0 : 1;
            // Leaving step-edit sends the cursor back to step 0.
            if (!cursor.advance) cursor.position = 0;
            return true;
        case kStepKeyHome:
            cursor.position = 0;
            return true;
        case kStepKeyGate:
        case kStepKeyDown:
        case kStepKeyUp:
        case kStepKeyAccent:
        case kStepKeySlide:
            if (!writeProtected) pattern.FetchNote(cursor.position)->toggleFlag(flagForKey(code));
            return true;
        case kStepKeyStepLeft:
            --cursor.position;
            if (cursor.position < 0) cursor.position = length - 1;
            return true;
        case kStepKeyStepRight:
            ++cursor.position;
            if (cursor.position >= length) cursor.position = 0;
            return true;
        case kStepKeyLengthUp:
            // Length changes ignore write protection. Any limit on the new length is left to
            // setLength.
            pattern.setLength(length + 1);
            return true;
        case kStepKeyLengthDown:
            pattern.setLength(length - 1);
            return true;
        default:
            return false;
    }
}
