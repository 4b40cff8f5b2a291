// The panel table's parameter and key columns against what the engine
// numbers on its own: the registry's control ids (the tags the host's
// begin and end of edit are looked up by) and the step-programming keys.
#include "tarvon2/editor/elements/ParameterTags.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tarvon2/editor/elements/ElementIds.h"
#include "tarvon2/editor/elements/ElementTable.h"
#include "tarvon2/registry/TarvonRegistry.h"
#include "tarvon2/sequencer/StepKeys.h"

namespace {

using parametertags::Row;
using parametertags::Shown;

const Row* rowOfParameter(int parameter) {
    for (const Row& row : parametertags::kRows)
        if (row.parameter == parameter) return &row;
    return nullptr;
}

TEST(ParameterTags, EachParameterHasAtMostOneControlAndEachControlAnElement) {
    std::set<int> parameters, tags;
    for (const Row& row : parametertags::kRows) {
        EXPECT_TRUE(parameters.insert(row.parameter).second) << row.parameter;
        EXPECT_TRUE(tags.insert(row.tag).second) << row.tag;
        EXPECT_GE(row.parameter, 0);
        EXPECT_LT(row.parameter, tarvon::kNumParameters);
        EXPECT_EQ(parametertags::find(row.tag), &row);
    }
    EXPECT_EQ(parametertags::find(element::B_RUNSTOP), nullptr);
    EXPECT_EQ(parametertags::find(0), nullptr);
}

// The registry names each parameter's control by its tag. Three switches
// stand for parameters the registry ties to no control (id 0): the
// distortion switch and the two inverter-mode switches, whose gestures
// therefore bring the host no begin and end of edit. Two parameters have
// no panel control but an id of their own: the tempo's names no element,
// the external accent's names an element the panel never builds.
TEST(ParameterTags, TheRegistrysControlIdsAreThePanelTablesTags) {
    for (int p = 0; p < tarvon::kNumParameters; ++p) {
        const Row* row = rowOfParameter(p);
        int expected = row ? row->tag : 0;
        switch (p) {
            case tarvon::kTempo: expected = 603; break;
            case tarvon::kAccentExt:
                EXPECT_EQ(elementUse(element::ACCEXT), ElementUse::NotBuilt);
                expected = element::ACCEXT;
                break;
            case tarvon::kReserved:
            case tarvon::kInverter1Mode:
            case tarvon::kInverter2Mode:
                ASSERT_NE(row, nullptr) << p;
                expected = 0;
                break;
            default: break;
        }
        EXPECT_EQ(tarvon::kParameterDefinitions[p].controlId, expected) << p << " " << tarvon::kParameterDefinitions[p].name;
    }
}

// The engine keeps a control for these 50 parameters and refreshes the
// panel for every other.
TEST(ParameterTags, TheEngineKeepsTheControlsOfFiftyParameters) {
    std::vector<int> expected;
    for (auto range : {std::pair<int, int>{0, 8}, {10, 10}, {12, 15}, {17, 20}, {22, 31}, {40, 41}, {44, 55}, {60, 67}})
        for (int p = range.first; p <= range.second; ++p) expected.push_back(p);
    std::vector<int> registered;
    for (const parametertags::Registered& r : parametertags::kRegistered) {
        registered.push_back(r.parameter);
        const Row* row = parametertags::find(r.tag);
        ASSERT_NE(row, nullptr) << r.tag;
        EXPECT_EQ(row->parameter, r.parameter);
        EXPECT_EQ(row->shown, Shown::OnControl);
        EXPECT_EQ(elementUse(r.tag), ElementUse::Mandatory) << r.tag;
    }
    EXPECT_EQ(registered, expected);
    // The distortion switch shows its parameter by the panel's refresh.
    ASSERT_NE(parametertags::find(element::DISTORTIONSWITCH), nullptr);
    EXPECT_EQ(parametertags::find(element::DISTORTIONSWITCH)->shown, Shown::ByRefresh);
}

// A sequencer button sends the step key its tag numbers (tag - 300, the
// numbering of the engine's keys); elements without a key send none.
TEST(ParameterTags, SequencerButtonsSendTheKeysTheirTagsNumber) {
    const int buttons[] = {element::B_PATTERNCLEAR, element::B_RUNSTOP, element::B_AUTOADV, element::B_TIMEMODE,
                           element::B_DOWN,         element::B_UP,      element::B_ACCENT,  element::B_SLIDE,
                           element::B_BACK,         element::B_NEXT};
    for (int tag : buttons) EXPECT_EQ(parametertags::stepKey(tag), tag - 300) << tag;
    EXPECT_EQ(parametertags::stepKey(element::B_RUNSTOP), kStepKeyRunStop);
    EXPECT_EQ(parametertags::stepKey(element::B_NEXT), kStepKeyStepRight);
    int withKey = 0;
    for (const skin_token_t& row : token_tab) withKey += parametertags::stepKey(row.id) >= 0;
    EXPECT_EQ(withKey, 10);
    for (int tag : {int{element::NOTEBUTTON1}, int{element::NOTEBUTTON13}, int{element::CUTOFFKNOB}, 316, -1})
        EXPECT_EQ(parametertags::stepKey(tag), -1) << tag;
}

}  // namespace
