/*
 * Feeds score text to MidiScore::parse and checks the events it builds. Each line holds a sample
 * time, an event name and its arguments, with # starting a comment. MIDI events become three
 * bytes, param and restart become events of their own kind, and the list is sorted by sample. A
 * refused line yields an error giving its line number and naming the wrong argument with its
 * allowed range.
 */
#include "tools/host/MidiScore.h"

#include <gtest/gtest.h>

namespace {

TEST(MidiScore, EventsBecomeMidiBytesInTimeOrder) {
    MidiScore score;
    // The lines are out of time order: the note-off at 500 is written first but must come last.
    ASSERT_TRUE(score.parse("# a score\n"
                            "500 off 36\n"
                            "0 on 36 100\n"
                            "100 cc 74 64 ch=2\n"
                            "100 pc 5\n"
                            "200 bend 16383\n"
                            "250 pressure 90\n"
                            "300 raw 0xF8 0 0\n"
                            "400 param 9 0.42   # tempo\n"))
        << score.error();
    const auto& e = score.events();
    ASSERT_EQ(e.size(), 8u);
    // ch=2 puts channel nibble 1 into 0xB1, so channels count from 1; bend 16383 = 0x3FFF splits
    // into 7-bit low and high bytes 0x7F, 0x7F; pc and pressure leave the third byte 0; the cc and
    // pc at sample 100 keep their written order.
    struct Expected {
        long long sample;
        int bytes[3];
    } midi[] = {{0, {0x90, 36, 100}}, {100, {0xB1, 74, 64}}, {100, {0xC0, 5, 0}},
                {200, {0xE0, 0x7f, 0x7f}}, {250, {0xD0, 90, 0}}, {300, {0xF8, 0, 0}}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(e[i].sample, midi[i].sample) << i;
        for (int b = 0; b < 3; ++b) EXPECT_EQ(e[i].midi[b], midi[i].bytes[b]) << i << " byte " << b;
    }
    EXPECT_EQ(e[6].kind, ScoreEvent::Kind::Param);
    EXPECT_EQ(e[6].paramIndex, 9);
    EXPECT_FLOAT_EQ(e[6].paramValue, 0.42f);
    EXPECT_EQ(e[7].midi[0], 0x80);
    EXPECT_EQ(e[7].sample, 500);
}

TEST(MidiScore, MalformedLinesAreRefusedWithTheirNumber) {
    const char* bad[] = {"x on 1 2", "0 on 128 1", "0 on 1", "0 cc 1 2 3", "0 jump 1", "0 on 1 2 ch=17",
                         "-5 on 1 2", "0 bend 16384", "0 raw 0x10 0 0", "0 param 1 nope", "0 restart 1"};
    for (const char* line : bad) {
        MidiScore score;
        EXPECT_FALSE(score.parse(std::string("0 on 1 1\n") + line)) << line;
        EXPECT_NE(score.error().find("line 2"), std::string::npos) << score.error();
    }
}

TEST(MidiScore, AWrongArgumentIsNamedWithWhatItMayBe) {
    struct Case {
        const char* line;
        const char* said;
    } cases[] = {
        {"0 on 36 200", "on: velocity 200 is outside 0..127"},
        {"0 on 128 100", "on: key 128 is outside 0..127"},
        {"0 on 36", "\"on <key> <velocity>\": velocity is missing"},
        {"0 on 36 100 7", "7 is one argument too many"},
        {"0 off x", "off: key x is not a whole number (0..127)"},
        {"0 off 36 100 1", "\"off <key> [<velocity>]\": 1 is one argument too many"},
        {"0 cc 74 128", "cc: value 128 is outside 0..127"},
        {"0 pc", "program is missing"},
        {"0 bend 16384", "bend: value 16384 is outside 0..16383"},
        {"0 raw 0x10 0 0", "raw: status 0x10 is outside 128..255"},
        {"0 param 1", "value is missing"},
        {"0 param x 0.5", "param: index x is not a whole number"},
        {"0 restart now", "now is one argument too many"},
        {"0 jump 1", "unknown event jump (on, off, cc, pc, pressure, bend, raw, param, restart)"},
    };
    // Only a substring is matched, so the message may carry more text around the part checked.
    for (const Case& c : cases) {
        MidiScore score;
        EXPECT_FALSE(score.parse(c.line)) << c.line;
        EXPECT_NE(score.error().find(c.said), std::string::npos) << c.line << ": " << score.error();
    }
}

TEST(MidiScore, ARestartIsAnEventOfItsOwnInTimeOrder) {
    MidiScore score;
    ASSERT_TRUE(score.parse("900 on 40 100\n600 restart\n")) << score.error();
    ASSERT_EQ(score.events().size(), 2u);
    EXPECT_EQ(score.events()[0].kind, ScoreEvent::Kind::Restart);
    EXPECT_EQ(score.events()[0].sample, 600);
    EXPECT_EQ(score.events()[1].kind, ScoreEvent::Kind::Midi);
}

}  // namespace
