#include "tarvon2/editor/elements/ElementTable.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "mycommon/skin/definition/SkinDefinition.h"

namespace {

TEST(ElementTable, NamesAndIdentifiersAreUniqueCapitalsWithinTheirRange) {
    ASSERT_EQ(token_count, 270);
    std::set<std::string> names;
    std::set<int> ids;
    size_t longest = 0;
    for (int i = 0; i < token_count; ++i) {
        const skin_token_t& row = token_tab[i];
        const size_t length = strnlen(row.name, sizeof row.name);
        ASSERT_LT(length, sizeof row.name) << "row " << i << " is not terminated";
        longest = std::max(longest, length);
        std::string folded;
        for (const char* c = row.name; *c; ++c) {
            EXPECT_FALSE(std::islower(static_cast<unsigned char>(*c))) << row.name;
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        }
        EXPECT_TRUE(names.insert(folded).second) << "name twice: " << row.name;
        EXPECT_TRUE(ids.insert(row.id).second) << "identifier twice: " << row.id;
        EXPECT_GE(row.id, 0) << row.name;
        EXPECT_LE(row.id, 2003) << row.name;
    }
    EXPECT_EQ(longest, 19u);
    EXPECT_EQ(ids.count(316), 0u);
    EXPECT_EQ(ids.count(713), 0u);
    // The menus and the easter-egg sprite are made without an element.
    for (int outside : {10000, 10001, 10002, 10003, 10004, 10005}) EXPECT_EQ(ids.count(outside), 0u);
}

TEST(ElementTable, NumberedRunsRiseByOne) {
    struct Run {
        const char* prefix;
        int first, last, firstId;
    } runs[] = {
        {"NOTELED", 1, 36, 420}, {"SOCKET", 1, 43, 610}, {"NOTEBUTTON", 1, 13, 300}, {"ILLUBUTTON", 1, 13, 700},
        {"ILLUBUTTON", 14, 24, 714}, {"VCKNOB", 1, 9, 900},
    };
    SkinDefinition skin;
    skin.set_token_tab(token_tab, token_count);
    for (const Run& r : runs)
        for (int n = r.first; n <= r.last; ++n)
            EXPECT_EQ(skin.token_lookup((r.prefix + std::to_string(n)).c_str()), r.firstId + n - r.first) << r.prefix << n;
}

TEST(ElementTable, TheSkinResolvesNamesInAnyCase) {
    SkinDefinition skin;
    skin.set_token_tab(token_tab, token_count);
    const struct {
        const char* word;
        int id;
    } cases[] = {
        {"CUTOFFKNOB", 202}, {"cutoffknob", 202}, {"CutOffKnob", 202}, {"BACKGROUND", 0}, {"SPLASH", 100},
        {"FILTERDROPDOWN", 120}, {"B_TIMEMODE", 317}, {"PHASERRATE", 2000}, {"PHASERAMOUNT", 2001},
        {"FUNCTIONBUTTON1", 800}, {"PITCHKEYBOARD", 555}, {"DISPBACKGROUND", 607}, {"PATCHBUTTON", 810},
        {"VCO2LED4", 1015}, {"MGAUDIO", 1316}, {"DELAYLED", 1905}, {"NOSUCHELEMENT", -1}, {"NAME", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(skin.token_lookup(c.word), c.id) << c.word;
}

}  // namespace
