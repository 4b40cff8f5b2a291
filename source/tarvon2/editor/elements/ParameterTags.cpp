/*
 * Builds the tag tables from the panel table at compile time: kTableRows takes one row per
 * PARAMETER entry, and registeredByParameter picks the OnControl rows in ascending parameter
 * order. find searches kRows by tag one row at a time, and stepKey maps a tag to its key through a
 * switch over the STEP_KEY entries, giving -1 for any other tag.
 */
#include "tarvon2/editor/elements/ParameterTags.h"

#include "tarvon2/registry/TarvonRegistry.h"
#include "tarvon2/sequencer/StepKeys.h"

namespace parametertags {

namespace {

using namespace tarvon;

constexpr std::array<Row, kRowCount> kTableRows = {{
#define ELEMENT(name, identifier, use)
#define PARAMETER(name, identifier, use, parameter, rule, shown) {identifier, parameter, Rule::rule, Shown::shown},
#include "tarvon2/editor/elements/PanelTable.def"
}};

constexpr int countShownOnControl() {
    int n = 0;
    for (const Row& row : kTableRows) n += row.shown == Shown::OnControl;
    return n;
}
// With this count checked, registeredByParameter fills every slot of its array and writes none
// past its end.
static_assert(countShownOnControl() == kRegisteredCount, "the engine keeps one control for each of 50 parameters");

constexpr std::array<Registered, kRegisteredCount> registeredByParameter() {
    std::array<Registered, kRegisteredCount> registered{};
    int n = 0;
    for (int p = 0; p < kNumParameters; ++p)
        for (const Row& row : kTableRows)
            if (row.parameter == p && row.shown == Shown::OnControl) registered[n++] = {p, row.tag};
    return registered;
}

}  // namespace

const std::array<Row, kRowCount> kRows = kTableRows;

const std::array<Registered, kRegisteredCount> kRegistered = registeredByParameter();

const Row* find(int tag) {
    for (const Row& row : kRows)
        if (row.tag == tag) return &row;
    return nullptr;
}

int stepKey(int tag) {
    switch (tag) {
#define ELEMENT(name, identifier, use)
#define STEP_KEY(name, identifier, use, key) \
    case identifier: return key;
#include "tarvon2/editor/elements/PanelTable.def"
        default: return -1;
    }
}

}  // namespace parametertags
