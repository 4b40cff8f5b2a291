#pragma once
// Which panel control stands for which engine parameter, and how a control
// event sets it. The same table tells open which controls to register with
// the engine for display.

namespace parametertags {

enum class Rule {
    Set,                 // every event: the parameter takes the control's value
    ClampedSet,          // the control's value clamped into its range first
    QuantisedSet,        // steps of 1/2400 unless Shift is held
    RangeStep,           // a press steps 0, 0.5, 1 and round
    PressToggle,         // a press switches between 0 and 1
    ClampedPressToggle,  // the same, the control's value clamped first
    FlipShown,           // every event flips the value; shown in the floating display
    FlipNotShown,        // the same, not shown
    SetThenDelayLed,     // as Set, then the delay LED follows the amount
};

struct Row {
    int tag;
    int parameter;
    Rule rule;
};

// The row of a control tag; null when the tag stands for no parameter.
const Row* find(int tag);

// The parameters whose control the engine keeps for display, with the tag
// of that control; every other parameter is shown by a whole-panel refresh.
constexpr int kRegisteredCount = 50;
struct Registered {
    int parameter;
    int tag;
};
extern const Registered kRegistered[kRegisteredCount];

}  // namespace parametertags
