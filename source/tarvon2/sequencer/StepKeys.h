#pragma once
// The step-programming keys of the front panel: note keys and the buttons
// that edit the current pattern at the step-edit position. The engine's
// key entry hands every code except run/stop to apply_step_key.

class TarvonPattern;

enum StepKeyCode {
    kStepKeyClear = 13,
    kStepKeyRunStop = 14,
    kStepKeyStepEdit = 15,
    kStepKeyHome = 16,
    kStepKeyGate = 17,
    kStepKeyDown = 18,
    kStepKeyUp = 19,
    kStepKeyAccent = 20,
    kStepKeySlide = 21,
    kStepKeyStepLeft = 22,
    kStepKeyStepRight = 23,
    kStepKeyLengthUp = 24,
    kStepKeyLengthDown = 25,
    kStepKeyFirstNote = 555,  // note key 0
    kStepKeyLastNote = 590,   // note key 35
};

// Where step programming writes: the step-edit position and the advance
// flag (when set, a note key moves the position on by one).
struct StepEditCursor {
    int position;
    int advance;
};

// Performs one key's action on the pattern and the cursor. Write protection
// blocks only the keys that change step contents (note keys, clear and the
// five flags). Returns false for codes it does not handle: run/stop and
// codes outside the key set.
bool apply_step_key(int code, TarvonPattern& pattern, StepEditCursor& cursor, bool writeProtected,
                    int clearNotes);
