#pragma once
// What a panel control's tag stands for in the engine: the parameter it
// sets and by which rule, how the panel shows that parameter, and the
// step-programming key a sequencer button sends. All of it is read from the
// panel table (PanelTable.def).
#include <array>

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

enum class Shown {
    OnControl,     // the engine keeps the control and shows every stored value on it
    ByRefresh,     // only the panel refresh moves the control
    NotOnControl,  // the control does not show the value
};

struct Row {
    int tag;
    int parameter;
    Rule rule;
    Shown shown;
};

// Every control that stands for a parameter, in the panel table's order.
constexpr int kRowCount = 0
#define ELEMENT(name, identifier, use)
#define PARAMETER(name, identifier, use, parameter, rule, shown) +1
#include "tarvon2/editor/elements/PanelTable.def"
    ;
extern const std::array<Row, kRowCount> kRows;

// The row of a control tag; null when the tag stands for no parameter.
const Row* find(int tag);

// The parameters whose control the engine keeps for display (shown
// OnControl), with the tag of that control, by parameter index; every
// other parameter is shown by a whole-panel refresh.
constexpr int kRegisteredCount = 50;
struct Registered {
    int parameter;
    int tag;
};
extern const std::array<Registered, kRegisteredCount> kRegistered;

// The step-programming key (sequencer/StepKeys.h) a press of the control
// sends to the engine; -1 when it sends none.
int stepKey(int tag);

}  // namespace parametertags
