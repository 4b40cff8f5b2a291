/*
 * Checks the element table (token_tab and token_count) that skins are resolved against. It pins
 * the row count and names, the identifiers and their order, and how the builder uses each element
 * through elementUse. It also checks how SkinDefinition looks names up once the table has been
 * handed to it with set_token_tab, which has to come before any token_lookup. The tests keep no
 * shared state: each builds its own expectations and its own SkinDefinition.
 */
#include "tarvon2/editor/elements/ElementTable.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mycommon/skin/definition/SkinDefinition.h"
#include "tarvon2/editor/elements/ElementIds.h"

namespace {

TEST(ElementTable, NamesAndIdentifiersAreUniqueCapitalsWithinTheirRange) {
    // ASSERT rather than EXPECT, so a table of another size stops the test before the per-row
    // checks and the length and gap counts below run on it.
    ASSERT_EQ(token_count, 270);
    std::set<std::string> names;
    std::set<int> ids;
    size_t longest = 0;
    for (int i = 0; i < token_count; ++i) {
        const skin_token_t& row = token_tab[i];
        // strnlen is bounded by the field's size, so a name with no terminator is never read past
        // its array. A length equal to sizeof row.name means no terminator was found inside the
        // field.
        const size_t length = strnlen(row.name, sizeof row.name);
        ASSERT_LT(length, sizeof row.name) << "row " << i << " is not terminated";
        longest = std::max(longest, length);
        std::string folded;
        for (const char* c = row.name; *c; ++c) {
            // The casts to unsigned char keep islower and tolower defined for bytes above 127.
            // Names are folded to lower case so the set treats two names differing only in case as
            // a duplicate, as a case-blind lookup would.
            EXPECT_FALSE(std::islower(static_cast<unsigned char>(*c))) << row.name;
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        }
        // insert().second is false when the folded name is already in the set.
        EXPECT_TRUE(names.insert(folded).second) << "name twice: " << row.name;
        EXPECT_TRUE(ids.insert(row.id).second) << "identifier twice: " << row.id;
        EXPECT_GE(row.id, 0) << row.name;
        EXPECT_LE(row.id, 2003) << row.name;
    }
    // PATTERNWRITEPROTECT, for one, has 19 characters, which is what this check expects as the
    // longest name.
    EXPECT_EQ(longest, 19u);
    // 316 falls between B_AUTOADV (315) and B_TIMEMODE (317), and 713 between ILLUBUTTON13 (712)
    // and ILLUBUTTON14 (714). No row may take either gap.
    EXPECT_EQ(ids.count(316), 0u);
    EXPECT_EQ(ids.count(713), 0u);
    // The menus and the easter-egg sprite are made without an element.
    for (int outside : {10000, 10001, 10002, 10003, 10004, 10005}) EXPECT_EQ(ids.count(outside), 0u);
}

TEST(ElementTable, NumberedRunsRiseByOne) {
    // Numbers prefix+n for n from first to last, expecting identifier firstId + n - first.
    struct Run {
        const char* prefix;
        int first, last, firstId;
    } runs[] = {
        {"NOTELED", 1, 36, 420}, {"SOCKET", 1, 43, 610}, {"NOTEBUTTON", 1, 13, 300}, {"ILLUBUTTON", 1, 13, 700},
        {"ILLUBUTTON", 14, 24, 714}, {"VCKNOB", 1, 9, 900},
    };
    SkinDefinition skin;
    skin.set_token_tab(token_tab, token_count);
    // For example, ILLUBUTTON14 gives 714 + 14 - 14 = 714, and ILLUBUTTON24 gives 724. The second
    // ILLUBUTTON run therefore steps over 713.
    for (const Run& r : runs)
        for (int n = r.first; n <= r.last; ++n)
            EXPECT_EQ(skin.token_lookup((r.prefix + std::to_string(n)).c_str()), r.firstId + n - r.first) << r.prefix << n;
}

// The rows keep the order of the element table skins were written against:
// its rows as they are listed, a run of numbered names or of names rising by
// one identifier at a time standing for its rows.
TEST(ElementTable, RowsKeepTheElementTablesOrder) {
    std::vector<std::pair<std::string, int>> expected;
    // Pairs each name with the identifier at the same position. A size mismatch fails the ASSERT
    // but only returns from the lambda, leaving the total-size check below to catch the missing
    // rows.
    auto rows = [&](std::initializer_list<const char*> names, std::initializer_list<int> ids) {
        ASSERT_EQ(names.size(), ids.size());
        auto id = ids.begin();
        for (const char* name : names) expected.emplace_back(name, *id++);
    };
    // Gives consecutive names consecutive identifiers starting at firstId.
    auto rising = [&](std::initializer_list<const char*> names, int firstId) {
        for (const char* name : names) expected.emplace_back(name, firstId++);
    };
    auto numbered = [&](const char* prefix, int first, int last, int firstId) {
        for (int n = first; n <= last; ++n) expected.emplace_back(prefix + std::to_string(n), firstId + n - first);
    };
    // BACKGROUND carries identifier 0 even though it comes after SPLASH at 100.
    rows({"SPLASH", "BACKGROUND", "MIDILED", "NOTESWITCH", "SYNCSWITCH", "MODESWITCH"}, {100, 0, 101, 110, 102, 103});
    rising({"OPTIONMENU", "PATTERNMENU", "PATTERNDIGITS", "PATTERNROCKER", "TEMPODIGITS"}, 104);
    rising({"OPTIONCABLES", "OPTIONMIDILEARN", "OPTIONFILTER", "OPTIONAUX", "OPTIONPANIC", "OPTIONINFO", "OPTIONMIDIOUT",
            "PATTERNLOCK", "PATTERNWRITEPROTECT"},
           111);
    rows({"TEMPOROCKER"}, {109});
    rising({"VCO2MODSWITCH", "TUNINGKNOB", "CUTOFFKNOB", "RESONANCEKNOB", "ENVMODKNOB", "VCFTRACKINGKNOB", "ACCENTKNOB",
            "BOOSTKNOB", "DISTORTKNOB", "VOLUMEKNOB"},
           200);
    rising({"STEPSDIGITS", "STEPSROCKER", "STEPDISPLAY", "PRESCALESWITCH"}, 500);
    numbered("NOTEBUTTON", 1, 13, 300);
    rising({"B_PATTERNCLEAR", "B_RUNSTOP", "B_AUTOADV"}, 313);
    rising({"B_TIMEMODE", "B_DOWN", "B_UP", "B_ACCENT", "B_SLIDE", "B_BACK", "B_NEXT"}, 317);
    numbered("NOTELED", 1, 36, 420);
    rising({"RUNSTOPLED", "AUTOADVLED", "TIMEMODELED", "DOWNLED", "UPLED", "ACCENTLED", "SLIDELED"}, 413);
    rows({"PATTERNDROPDOWN", "OPTIONDROPDOWN", "FILTERDROPDOWN"}, {600, 601, 120});
    numbered("ILLUBUTTON", 1, 13, 700);
    numbered("ILLUBUTTON", 14, 24, 714);
    rows({"DISTORTIONSWITCH", "FUNCTIONLED1", "FUNCTIONLED2", "FUNCTIONBUTTON1", "FUNCTIONBUTTON2", "TRIPLETBUTTON"},
         {210, 802, 803, 800, 801, 725});
    rising({"VCO1WAVE", "VCO1PW", "VCO1FM", "VCO1FINE", "VCO1RANGE", "VCO1LED16", "VCO1LED8", "VCO1LED4"}, 1000);
    rising({"VCO2WAVE", "VCO2PW", "VCO2FM", "VCO2FINE", "VCO2RANGE", "VCO2LED16", "VCO2LED8", "VCO2LED4"}, 1008);
    rising({"GLIDEKNOB", "GATEKNOB", "GATEACTIVELED", "TRIGGERBUTTON", "TRIGGERSINGLE", "TRIGGERMULTI"}, 1100);
    rising({"VCO1LEVEL", "VCO2LEVEL", "NOISELEVEL", "AUXLEVEL"}, 1200);
    // MGAUDIO takes 1316 and sits in the middle of the run, between MGRETRIG (1303) and
    // MGRETRIGLED (1304).
    rows({"MGWAVE", "MGFREQ", "MGAMOUNT", "MGRETRIG", "MGAUDIO", "MGRETRIGLED", "MGAUDIOLED"},
         {1300, 1301, 1302, 1303, 1316, 1304, 1305});
    rising({"MGVCO1DEST", "MGVCO2DEST", "MGVCFDEST", "MGVCADEST", "MGPW1DEST", "MGVCO1LED", "MGVCO2LED", "MGVCFLED",
            "MGVCALED", "MGPW1LED"},
           1306);
    rows({"MGBPMSYNC", "NGCOLOR"}, {1317, 1400});
    rising({"SYNC12", "SYNC21", "SYNC12LED", "SYNC21LED"}, 1500);
    rising({"ACCDECAY", "ACCVOLUME", "ACCEXT", "ACCMANUAL", "ACCEXTLED"}, 1600);
    rising({"VCAATTACK", "VCADECAY", "VCASUSTAIN", "VCARELEASE", "VCATRIGGERLED"}, 1700);
    rising({"VCFATTACK", "VCFDECAY", "VCFSUSTAIN", "VCFRELEASE", "VCFTRIGGERLED"}, 1800);
    rising({"DELAYAMOUNT", "DELAYFEEDBACK", "DELAYLEFT", "DELAYRIGHT", "DELAYBPMSYNC", "DELAYLED"}, 1900);
    rows({"PITCHKEYBOARD"}, {555});
    rising({"SMALLARROW", "DISPBACKGROUND", "SHADOWBITMAP", "CORDPLUG"}, 606);
    numbered("SOCKET", 1, 43, 610);
    numbered("VCKNOB", 1, 9, 900);
    rising({"ATTENUATOR1SWITCH", "ATTENUATOR2SWITCH"}, 910);
    rising({"PATCHBUTTON", "NEXTPATCHBUTTON", "PREVPATCHBUTTON"}, 810);
    // PHASERRATE holds 2000 but is listed after PHASERAMOUNT at 2001.
    rows({"PHASERAMOUNT", "PHASERRATE", "PHASERDEPTH", "PHASERACTIVE"}, {2001, 2000, 2002, 2003});

    // Sizes must agree before expected is indexed by row.
    ASSERT_EQ(expected.size(), static_cast<size_t>(token_count));
    for (int i = 0; i < token_count; ++i) {
        // Comparing the char array against a std::string compares text, not pointers.
        EXPECT_EQ(token_tab[i].name, expected[static_cast<size_t>(i)].first) << "row " << i;
        EXPECT_EQ(token_tab[i].id, expected[static_cast<size_t>(i)].second) << token_tab[i].name;
    }
    // The last identifier is PHASERACTIVE's 2003, the upper bound used in the first test.
    EXPECT_EQ(element::kLastElementId, 2003);
}

// What the builder does with an element: the few it may go without, the
// ones it only measures, and identifiers that name no element.
TEST(ElementTable, UsesOfTheElements) {
    const struct {
        int id;
        ElementUse use;
    } cases[] = {
        {element::MIDILED, ElementUse::Optional},          {element::DISTORTIONSWITCH, ElementUse::Optional},
        {element::TRIPLETBUTTON, ElementUse::Optional},    {element::PITCHKEYBOARD, ElementUse::Optional},
        {element::SMALLARROW, ElementUse::Optional},       {element::CUTOFFKNOB, ElementUse::Mandatory},
        {element::VCKNOB6, ElementUse::Mandatory},         {element::BACKGROUND, ElementUse::Mandatory},
        {element::SOCKET1, ElementUse::Unchecked},         {element::DISPBACKGROUND, ElementUse::Unchecked},
        {element::NEXTPATCHBUTTON, ElementUse::Unchecked}, {element::SOCKET2, ElementUse::RectangleOnly},
        {element::PATCHBUTTON, ElementUse::RectangleOnly}, {element::FILTERDROPDOWN, ElementUse::RectangleOnly},
        {element::SOCKET43, ElementUse::NotBuilt},         {element::ATTENUATOR1SWITCH, ElementUse::NotBuilt},
        {element::FUNCTIONBUTTON2, ElementUse::NotBuilt},  {element::VCKNOB7, ElementUse::NotBuilt},
        {316, ElementUse::NotBuilt},                       {element::PATTERN_MENU, ElementUse::NotBuilt},
        {-1, ElementUse::NotBuilt},
    };
    // Identifiers that are not table rows, such as 316, -1 and PATTERN_MENU, come back as
    // NotBuilt.
    for (const auto& c : cases) EXPECT_EQ(elementUse(c.id), c.use) << c.id;
    int optional = 0;
    for (const skin_token_t& row : token_tab) optional += elementUse(row.id) == ElementUse::Optional;
    // Five optional rows in the whole table means the five Optional cases above are the only ones.
    EXPECT_EQ(optional, 5);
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
    // Lookup ignores case, so "cutoffknob" and "CutOffKnob" resolve to 202 like CUTOFFKNOB. Names
    // that are not in the table give -1.
    for (const auto& c : cases) EXPECT_EQ(skin.token_lookup(c.word), c.id) << c.word;
}

}  // namespace
