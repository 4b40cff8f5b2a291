/*
 * Tests TarvonPatch's in-memory model with no files involved: factory defaults, bounds on setter
 * and getter indexes, TarvonPatchInfo's fixed-size name, and TarvonState::sanitize clamping.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tarvon2/patch/TarvonPatch.h"

TEST(TarvonPatchModel, DefaultsAreTheFactoryValues) {
    TarvonPatch patch;
    EXPECT_STREQ("Default", patch.getProgramPtr()->getName());
    struct Row {
        int index;
        float value;
    } rows[] = {{0, 0.5f},  {1, 0.5f}, {2, 0.f},  {3, 0.2f},  {8, 0.75f}, {9, 0.42222223f}, {23, 0.1f},
                {25, 1.f},  {26, 0.f}, {45, 1.f}, {61, 0.01f}, {64, 0.75f}, {65, 0.1f},       {72, 0.f}};
    for (const Row& r : rows) EXPECT_FLOAT_EQ(r.value, patch.getParameter(r.index)) << r.index;
    // Tempo 120 BPM by value x 225 + 25.
    EXPECT_NEAR(120.0, patch.getParameter(9) * 225.0 + 25.0, 1e-4);
    // Every state slot defaults to 0 except FilterMode, which is 3.
    for (int s = 0; s < TarvonState::kNumSlots; ++s)
        EXPECT_EQ(s == TarvonState::FilterMode ? 3 : 0, patch.getState(s)) << s;
    EXPECT_EQ(0, patch.getRouting()->getNumConnections());
    EXPECT_EQ(16, patch.getPattern(127)->getLength());
    EXPECT_STREQ("Tarvon Patch", patch.getInfo()->getName());
    EXPECT_FALSE(patch.getInfo()->hasPatchInfo());
}

TEST(TarvonPatchModel, SettersStayInsideTheirBlocks) {
    TarvonPatch patch;
    // Index 127 is stored, while 128 and -1 are ignored; reads out of range return 0 instead of
    // failing.
    patch.setParameter(127, 0.25f);
    patch.setParameter(128, 0.5f);
    patch.setParameter(-1, 0.5f);
    EXPECT_FLOAT_EQ(0.25f, patch.getParameter(127));
    EXPECT_FLOAT_EQ(0.f, patch.getParameter(128));
    EXPECT_FLOAT_EQ(0.f, patch.getParameter(-1));
    EXPECT_FLOAT_EQ(0.f, patch.getParameter(5000));

    // Each out-of-range setState writes one stderr line and changes nothing; slot 24 is the
    // highest index that accepts a value.
    testing::internal::CaptureStderr();
    patch.setState(25, 7);
    patch.setState(-1, 7);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ("TarvonPatch::setState() : index out of range\nTarvonPatch::setState() : index out of range\n", err);
    patch.setState(24, 9);
    EXPECT_EQ(9, patch.getState(24));
    EXPECT_EQ(0, patch.getState(25));

    // Pattern indexes are clamped: below 0 gives pattern 0 and above 127 gives pattern 127.
    EXPECT_EQ(patch.getPattern(0), patch.getPattern(-5));
    EXPECT_EQ(patch.getPattern(127), patch.getPattern(128));
}

TEST(TarvonPatchModel, PatchInfoNamesAreBoundedAndTerminated) {
    TarvonPatchInfo info;
    std::string longName(400, 'x');
    // A 400-character name is cut to kNameSize - 1 characters plus the terminator.
    info.setName(longName.c_str());
    EXPECT_EQ(size_t(TarvonPatchInfo::kNameSize - 1), std::strlen(info.getName()));
    char buffer[TarvonPatchInfo::kNameSize];
    // getName(buffer) copies the name into buffer but returns the internal pointer.
    EXPECT_EQ(info.getName(), info.getName(buffer));
    EXPECT_STREQ(info.getName(), buffer);
    info.hasInfo = 1;
    info.clear();
    EXPECT_FALSE(info.hasPatchInfo());
    EXPECT_STREQ("Tarvon Patch", info.getName());
}

TEST(TarvonPatchModel, SanitizeKeepsStatesInsideTheirTables) {
    struct Case {
        int pattern, filter, wantPattern, wantFilter;
        bool changed;
    } cases[] = {{5, 3, 5, 3, false}, {128, 3, 127, 3, true}, {-4, 9, 0, 9, true}, {0, 10, 0, 9, true},
                 {0, -1, 0, 0, true}};
    for (const Case& c : cases) {
        TarvonState s;
        s.state[TarvonState::CurrentPattern] = c.pattern;
        s.state[TarvonState::FilterMode] = c.filter;
        EXPECT_EQ(c.changed, s.sanitize());
        EXPECT_EQ(c.wantPattern, s.state[TarvonState::CurrentPattern]);
        EXPECT_EQ(c.wantFilter, s.state[TarvonState::FilterMode]);
    }
}
