// The filter modes' names: which texts exist for which modes, and the
// filter models the option menu's command, the filter button and the
// preferences dialog share.
#include "tarvon2/registry/FilterModeNames.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace tarvon;

TEST(FilterModeNames, EveryModeHasItsTextsAndTheMenuItsLayout) {
    int shortNames = 0, optionEntries = 0, models = 0, groups = 0;
    for (int mode = 0; mode < kFilterMenuNames; ++mode) {
        const FilterModeName& names = kFilterModeNames[mode];
        ASSERT_NE(names.menuEntry, nullptr) << mode;
        EXPECT_GT(std::strlen(names.menuEntry), 0u) << mode;
        EXPECT_NE(std::strcmp(names.menuEntry, "-"), 0) << mode;   // a name, not a separator
        // The earlier form's modes have a short name and an option entry; no later mode has.
        EXPECT_EQ(names.shortName != nullptr, mode < kEarlierFilterModes) << mode;
        EXPECT_EQ(names.optionEntry != nullptr, mode < kEarlierFilterModes) << mode;
        shortNames += names.shortName != nullptr;
        optionEntries += names.optionEntry != nullptr;
        models += names.modelBox != nullptr;
        groups += names.menuGroupStarts;
    }
    EXPECT_EQ(shortNames, 6);
    EXPECT_EQ(optionEntries, 6);
    EXPECT_EQ(models, kFilterModels);
    EXPECT_EQ(groups, 2);
    EXPECT_EQ(filterModeName(-1), nullptr);
    EXPECT_EQ(filterModeName(kFilterMenuNames), nullptr);
    EXPECT_STREQ(filterModeName(5)->optionEntry, "Filter: 24dBSO/octave 2x oversampled");
}

TEST(FilterModeNames, TheModelsAreTwoThreeAndFiveAndTheCommandStepsThroughThem) {
    EXPECT_EQ(filterModel(0), 2);
    EXPECT_EQ(filterModel(1), 3);
    EXPECT_EQ(filterModel(2), 5);
    EXPECT_EQ(filterModel(3), -1);
    EXPECT_STREQ(kFilterModeNames[filterModel(0)].modelBox, "18dB Diode-Ladder");
    const struct {
        int mode, next;
    } cases[] = {{2, 3}, {3, 5}, {5, 2}, {0, 0}, {1, 1}, {4, 4}, {6, 0}, {7, 0}, {9, 0}, {-1, -1}};
    for (const auto& c : cases) EXPECT_EQ(nextFilterModel(c.mode), c.next) << c.mode;
}

}  // namespace
