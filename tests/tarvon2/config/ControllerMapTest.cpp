/*
 * Tests ControllerMap, which binds MIDI controllers 0..127 to parameter indices. map[c] gives the
 * parameter bound to controller c, or -1, and LookupCC(p) gives the controller of parameter p, or
 * -1. ReplaceCC keeps at most one controller per parameter. Write and Read go through a
 * ParameterTable filled from kParameterDefinitions, whose names become "MidiCC.<name>" keys with
 * blanks written as underscores. Reading must handle loose syntax and names that two parameters
 * share. The last test covers the fixed controller name texts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/FileText.h"
#include "support/TempDir.h"
#include "tarvon2/config/ControllerMap.h"
#include "tarvon2/registry/ParameterTable.h"
#include "tarvon2/registry/TarvonRegistry.h"

namespace {

// The engine's 73 parameters in registration order.
class Registered {
public:
    // Parameters are added in definition order with value 0. A parameter's position in the table
    // is its index, and the written file keeps that order.
    Registered() {
        for (const auto& p : tarvon::kParameterDefinitions) table.addParameter(p.controlId, p.name, 0.f);
    }
    ParameterTable table;
};

// getline drops each '\n', so a final newline adds no empty entry.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

std::string writeText(const testsupport::TempDir& dir, const std::string& text) {
    const std::string path = dir.file("MidiCC.ini");
    testsupport::writeText(path, text);
    return path;
}

TEST(ControllerMap, DefaultsBindTheFactoryControllers) {
    ControllerMap map;
    map.setDefaults();
    // Each pair is {controller, parameter}. For example, controller 74 drives parameter 1, so
    // LookupCC(1) is 74. The 11 pairs match the count checked below.
    const int bound[][2] = {{7, 8}, {70, 10}, {71, 0}, {74, 1}, {76, 2}, {77, 3},
                            {78, 4}, {79, 5}, {80, 11}, {91, 7}, {92, 6}};
    int boundCount = 0;
    for (int c = 0; c < ControllerMap::kNumControllers; ++c) boundCount += map[c] >= 0;
    EXPECT_EQ(boundCount, 11);
    for (const auto& b : bound) EXPECT_EQ(map[b[0]], b[1]) << b[0];
    EXPECT_EQ(map.LookupCC(1), 74);
    EXPECT_EQ(map.LookupCC(9), -1);
    // Indices outside 0..127 read -1 rather than any binding.
    EXPECT_EQ(map[-1], -1);
    EXPECT_EQ(map[128], -1);
}

TEST(ControllerMap, BindingAParameterReleasesItsPreviousController) {
    ControllerMap map;
    map.setDefaults();
    // ReplaceCC(controller, parameter) frees the parameter's old controller: parameter 1 leaves 74
    // for 20.
    map.ReplaceCC(20, 1);
    EXPECT_EQ(map[74], -1);
    EXPECT_EQ(map[20], 1);
    // Parameter 2 was on 76. Binding it to 74 frees 76.
    map.ReplaceCC(74, 2);  // takes 74 from nobody, releases 76
    EXPECT_EQ(map[74], 2);
    EXPECT_EQ(map[76], -1);
    // Controller 74 now goes to parameter 3, so parameter 2 is left unbound and parameter 3's old
    // controller 77 is freed.
    map.ReplaceCC(74, 3);  // 74 moved parameter 2: it loses it silently
    EXPECT_EQ(map.LookupCC(2), -1);
    EXPECT_EQ(map.LookupCC(3), 74);
    EXPECT_EQ(map[77], -1);
    map.ReplaceCC(-1, 3);  // outside 0..127: only releases
    EXPECT_EQ(map.LookupCC(3), -1);
    map.ReplaceCC(500, 4);
    EXPECT_EQ(map.LookupCC(4), -1);
}

TEST(ControllerMap, DefaultMapWritesOneLinePerParameter) {
    Registered parameters;
    ControllerMap map;
    map.setDefaults();
    testsupport::TempDir dir;
    const std::string path = dir.file("MidiCC.ini");
    ASSERT_TRUE(map.Write(path.c_str(), parameters.table));
    const std::vector<std::string> written = lines(testsupport::readText(path));
    // The file has one comment line plus 73 parameter lines. written[i] describes parameter i-1,
    // so written[8] is parameter 7, which the defaults bind to 91.
    ASSERT_EQ(written.size(), 74u);
    EXPECT_EQ(written[0], ";Value of -1 means not assigned");
    EXPECT_EQ(written[1], "MidiCC.Master_Tuning = 71");
    EXPECT_EQ(written[2], "MidiCC.Filter_Cutoff = 74");
    EXPECT_EQ(written[10], "MidiCC.Tempo = -1");
    EXPECT_EQ(written[8], "MidiCC.VCO-1&2_Shaper = 91");
    // Parameters 62 and 64 share the name Output_Variable, so two lines carry the same key.
    EXPECT_EQ(written[63], "MidiCC.Output_Variable = -1");
    EXPECT_EQ(written[65], "MidiCC.Output_Variable = -1");
    EXPECT_EQ(testsupport::readText(path).back(), '\n');
}

TEST(ControllerMap, WriteThenReadGivesBackEveryBindingIncludingSharedNames) {
    Registered parameters;
    ControllerMap out;
    out.setDefaults();
    out.ReplaceCC(20, 62);  // both "Output Variable" parameters learned
    out.ReplaceCC(21, 64);
    out.ReplaceCC(5, 72);
    out.ReplaceCC(-1, 8);
    testsupport::TempDir dir;
    const std::string path = dir.file("learned.map");
    ASSERT_TRUE(out.Write(path.c_str(), parameters.table));
    ControllerMap in;
    in.setDefaults();
    // Every parameter has a line in the file, so parameter 9's extra binding to 33 is overwritten.
    // The comparison below covers all 128 controllers.
    in.ReplaceCC(33, 9);  // parameters the file mentions are all replaced
    ASSERT_TRUE(in.Read(path.c_str(), parameters.table));
    for (int c = 0; c < ControllerMap::kNumControllers; ++c) EXPECT_EQ(in[c], out[c]) << c;
}

TEST(ControllerMap, ReaderAcceptsLooseEntries) {
    Registered parameters;
    struct Case {
        const char* name;
        std::string text;
        int parameter;
        int controller;  // expected LookupCC of that parameter
    } cases[] = {
        {"lower case, no equals", "midicc.filter_cutoff 3\n", 1, 3},
        {"capitals", "MIDICC.FILTER_CUTOFF 3\n", 1, 3},
        {"tabs and CR", "\tMidiCC.Filter_Cutoff\t=\t12\r\n", 1, 12},
        {"hexadecimal", "MidiCC.Filter_Cutoff = 0x10\n", 1, 16},
        {"octal", "MidiCC.Filter_Cutoff = 010\n", 1, 8},
        {"no number binds 0", "MidiCC.Filter_Cutoff = none\n", 1, 0},
        {"later line wins", "MidiCC.Filter_Cutoff = 30\nMidiCC.Filter_Cutoff = 31\n", 1, 31},
        {"-1 releases", "MidiCC.Filter_Cutoff = -1\n", 1, -1},
        {"comment skipped", "  ; MidiCC.Filter_Cutoff = 30\n", 1, 74},
        {"unknown key ignored", "MidiCC.Nothing = 30\n", 1, 74},
        {"joined key takes the next word as its value",
         "MidiCC.Filter_Cutoff=20\nMidiCC.Filter_Resonance = 5\n", 1, 74},
        {"joined key leaves the key after it unread", "MidiCC.Filter_Cutoff=20\nMidiCC.Filter_Resonance = 5\n", 2, 76},
        {"overlong key ignored", std::string(300, 'K') + " = 30\nMidiCC.Filter_Cutoff = 31\n", 1, 31},
        {"key without value at the end", "MidiCC.Filter_Cutoff", 1, 74},
        {"one shared-name line goes to the first", "MidiCC.Output_Variable = 40\n", 62, 40},
        {"three shared-name lines: the last two to the second",
         "MidiCC.Output_Variable = 40\nMidiCC.Output_Variable = 41\nMidiCC.Output_Variable = 42\n", 64, 42},
    };
    testsupport::TempDir dir;
    // Each case starts from a fresh default map, so an unread key is shown by its default
    // controller (74 for parameter 1, 76 for parameter 2).
    for (const Case& c : cases) {
        ControllerMap map;
        map.setDefaults();
        ASSERT_TRUE(map.Read(writeText(dir, c.text).c_str(), parameters.table)) << c.name;
        // With shared names, lines go to the parameters in order: one line binds parameter 62.
        // Three lines bind 62, then 64, then 64 again, so 42 wins.
        EXPECT_EQ(map.LookupCC(c.parameter), c.controller) << c.name;
    }
}

TEST(ControllerMap, UnreadableOrUnwritableFilesKeepWhatWasThere) {
    Registered parameters;
    ControllerMap map;
    map.setDefaults();
    EXPECT_FALSE(map.Read("/nonexistent/MidiCC.ini", parameters.table));
    // The failed read leaves the defaults, so parameter 1 still has 74.
    EXPECT_EQ(map.LookupCC(1), 74);
    testsupport::TempDir dir;
    EXPECT_FALSE(map.Write(dir.file("no folder/MidiCC.ini").c_str(), parameters.table));
}

TEST(ControllerMap, ControllerNames) {
    const struct {
        int controller;
        const char* name;
    } cases[] = {{0, "Banksel"}, {3, "#3"}, {9, "#9"}, {74, "Cut-off"}, {84, "Porta "}, {118, "#118"},
                 {121, "Reset "}, {123, "AllNotes off"}, {124, "Omni OFF"}, {127, "Poly ON"}};
    for (const auto& c : cases) {
        char text[ControllerMap::kNameTextSize] = "";
        ControllerMap::getMidiCCText(text, c.controller);
        EXPECT_STREQ(text, c.name);
    }
    char untouched[ControllerMap::kNameTextSize] = "keep";
    // Out-of-range controllers write nothing, so the buffer keeps "keep".
    ControllerMap::getMidiCCText(untouched, 128);
    ControllerMap::getMidiCCText(untouched, -1);
    EXPECT_STREQ(untouched, "keep");
}

}  // namespace
