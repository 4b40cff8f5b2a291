/*
 * Tests TarvonPattern's in-memory editing and the step_t encoding. The byte layout is a 4-byte
 * header, with the triplet bit at the top of byte 0, prescale in byte 1 and length in byte 3,
 * followed by two bytes per step holding note then flags. A step's pitch is its note plus 12 with
 * up or minus 12 with down. Most edit tests start from makeFixture, whose steps 8..63 hold
 * markers, and call expectMarkersFrom to show an operation touched nothing past the length. The
 * random tests seed std::rand with srand so they repeat.
 */
#include "tarvon2/pattern/TarvonPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// A small fixture: eight steps with distinct notes and mixed flags, then
// marker steps beyond the length that edit operations must leave alone.
TarvonPattern makeFixture() {
    TarvonPattern p;
    p.setLength(8);
    const unsigned char flags[8] = {
        step_t::kGate | step_t::kAccent,
        step_t::kGate | step_t::kSlide,
        0,
        step_t::kGate | step_t::kUp,
        step_t::kGate | step_t::kDown | step_t::kAccent,
        step_t::kTie,
        step_t::kGate | step_t::kSlide | step_t::kAccent,
        step_t::kGate,
    };
    for (int i = 0; i < 8; ++i) p.StoreNote(i, step_t(static_cast<unsigned char>(i + 1), flags[i]));
    // Note 99 with flags 0x40 is a value no fixture step uses, so any change past step 8 is
    // detected.
    for (int i = 8; i < 64; ++i) p.StoreNote(i, step_t(99, 0x40));
    return p;
}

void expectMarkersFrom(const TarvonPattern& p, int first) {
    for (int i = first; i < 64; ++i) {
        EXPECT_EQ(p.FetchNote(i)->getNote(), 99) << "step " << i;
        EXPECT_EQ(p.FetchNote(i)->getFlags(), 0x40) << "step " << i;
    }
}

std::vector<int> pitches(const TarvonPattern& p) {
    std::vector<int> v;
    for (int i = 0; i < p.getLength(); ++i) v.push_back(p.getNotePitch(i));
    return v;
}

}  // namespace

TEST(TarvonPattern, NewPatternIsSixteenSilentStepsAndClearFillsGatesOrNothing) {
    TarvonPattern p;
    unsigned char bytes[TarvonPattern::kByteSize];
    p.getBytes(bytes);
    EXPECT_EQ(p.getLength(), 16);
    EXPECT_EQ(p.getPrescale(), 0);
    EXPECT_EQ(p.getTriplet(), 0);
    // Bytes 4..131 are the 64 steps of two bytes each, all zero in a new pattern.
    EXPECT_TRUE(std::all_of(bytes + 4, bytes + 132, [](unsigned char b) { return b == 0; }));

    // Clear(1) sets gate only on the 16 steps below the length, and Clear() with no argument
    // behaves like Clear(1).
    p.Clear(1);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p.getNoteFlags(i), step_t::kGate);
    EXPECT_EQ(p.getNoteFlags(16), 0);
    p.Clear(0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p.getNoteFlags(i), 0);
    p.Clear();
    EXPECT_EQ(p.getNoteFlags(0), step_t::kGate);
}

TEST(TarvonPattern, ClearDropsTheTripletBitButKeepsOtherHeaderBytes) {
    TarvonPattern p;
    unsigned char bytes[TarvonPattern::kByteSize] = {};
    // 0x81 sets the triplet bit plus bit 0; Clear removes only the triplet bit and keeps prescale
    // 2 and length 4.
    bytes[0] = 0x81;
    bytes[1] = 2;
    bytes[3] = 4;
    p.setBytes(bytes);
    EXPECT_EQ(p.getTriplet(), 1);
    p.Clear(1);
    p.getBytes(bytes);
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(p.getLength(), 4);
}

TEST(TarvonPattern, StoredBytesFollowTheFixedLayout) {
    TarvonPattern p = makeFixture();
    p.setPrescale(3);
    unsigned char bytes[TarvonPattern::kByteSize];
    p.getBytes(bytes);
    EXPECT_EQ(bytes[1], 3);
    EXPECT_EQ(bytes[3], 8);
    // Step 3 occupies bytes 10 and 11, that is 4 + 2 * 3 and the byte after it.
    EXPECT_EQ(bytes[4 + 2 * 3], 4);                                // note of step 3
    EXPECT_EQ(bytes[5 + 2 * 3], step_t::kGate | step_t::kUp);  // flags of step 3
    TarvonPattern q;
    q.setBytes(bytes);
    unsigned char again[TarvonPattern::kByteSize];
    q.getBytes(again);
    EXPECT_TRUE(std::equal(bytes, bytes + 132, again));
}

TEST(TarvonPattern, SetLengthIsLimitedToOneToSixtyFour) {
    // Lengths are clamped into 1..64, and GetLength reports the same value as getLength.
    const int cases[][2] = {{0, 1}, {-7, 1}, {1, 1}, {33, 33}, {64, 64}, {65, 64}, {1000, 64}};
    for (const auto& c : cases) {
        TarvonPattern p;
        p.setLength(c[0]);
        EXPECT_EQ(p.getLength(), c[1]) << c[0];
        EXPECT_EQ(p.GetLength(), c[1]);
    }
}

TEST(TarvonPattern, SetPitchSplitsIntoNoteAndOctaveFlags) {
    struct Case { int pitch, note, up, down; };
    // setPitch replaces old up/down flags and keeps the others: 13 gives note 1 with up, -1 gives
    // note 11 with down, 24 gives note 12 with up, and -30 is held at the lowest pitch, note 0
    // with down.
    const Case cases[] = {{0, 0, 0, 0}, {12, 12, 0, 0}, {13, 1, 1, 0}, {24, 12, 1, 0},
                          {-1, 11, 0, 1}, {-12, 0, 0, 1}, {-30, 0, 0, 1}};
    for (const auto& c : cases) {
        step_t s(5, step_t::kUp | step_t::kDown | step_t::kAccent);
        s.setPitch(c.pitch);
        EXPECT_EQ(s.getNote(), c.note) << c.pitch;
        EXPECT_EQ(s.hasFlag(step_t::kUp), c.up != 0) << c.pitch;
        EXPECT_EQ(s.hasFlag(step_t::kDown), c.down != 0) << c.pitch;
        EXPECT_TRUE(s.hasFlag(step_t::kAccent));
    }
}

TEST(TarvonPattern, StepTextNamesNoteOctaveAndFlags) {
    char text[32];
    // The text holds note name, octave and the gate, slide and accent digits; when the buffer is
    // too small, getText returns false and stores as much as fits, "d#3" in four bytes.
    step_t s(3, step_t::kUp | step_t::kGate | step_t::kAccent);
    ASSERT_TRUE(s.getText(nullptr, text, sizeof text));
    EXPECT_STREQ(text, "d#3 1 0 1");
    step_t low(0, step_t::kDown | step_t::kSlide);
    ASSERT_TRUE(low.getText(nullptr, text, sizeof text));
    EXPECT_STREQ(text, "c-1 0 1 0");
    char tiny[4];
    EXPECT_FALSE(s.getText(nullptr, tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "d#3");
}

TEST(TarvonPattern, TransposeMovesPitchesAndKeepsOtherFlags) {
    struct Case { int note, flags, semis, wantNote, wantPitch; };
    // Traced: note 11 + 1 becomes the upper C, note 12 with no flag; note 12 + 1 becomes note 1
    // with up (13); note 0 - 1 becomes note 11 with down (-1).
    const Case cases[] = {
        {12, step_t::kUp, 12, 24, 36},        // stays above the upper C with up
        {0, step_t::kDown, -12, 0, -12},      // the lowest pitch
        {11, 0, 1, 12, 12},
        {12, 0, 1, 1, 13},
        {0, 0, -1, 11, -1},
        {5, step_t::kUp | step_t::kDown, 2, 7, 7},
    };
    for (const auto& c : cases) {
        TarvonPattern p;
        p.setLength(1);
        p.StoreNote(0, step_t(static_cast<unsigned char>(c.note),
                              static_cast<unsigned char>(c.flags | step_t::kAccent | step_t::kGate)));
        p.Transpose(c.semis);
        EXPECT_EQ(p.FetchNote(0)->getNote(), c.wantNote) << c.note << " " << c.semis;
        EXPECT_EQ(p.getNotePitch(0), c.wantPitch) << c.note << " " << c.semis;
        EXPECT_TRUE(p.FetchNote(0)->hasFlag(step_t::kAccent));
        EXPECT_TRUE(p.FetchNote(0)->hasFlag(step_t::kGate));
    }
    TarvonPattern p = makeFixture();
    const std::vector<int> before = pitches(p);
    // Transposing up 3 then down 3 must restore every pitch of the fixture and leave the markers
    // alone.
    p.Transpose(3);
    p.Transpose(-3);
    EXPECT_EQ(pitches(p), before);
    expectMarkersFrom(p, 8);
}

TEST(TarvonPattern, ShiftRotatesWithinTheLength) {
    for (int s : {1, -1, 8, -8, 11}) {
        TarvonPattern p = makeFixture();
        const TarvonPattern before = makeFixture();
        p.Shift(s);
        for (int i = 0; i < 8; ++i) {
            // Step i receives the old step at (i - s) mod 8. The double modulo keeps negative s in
            // range, so s = -1 reads from i + 1 and s = 11 acts like 3.
            const int from = ((i - s) % 8 + 8) % 8;
            EXPECT_EQ(p.FetchNote(i)->getNote(), before.FetchNote(from)->getNote()) << s << " " << i;
            EXPECT_EQ(p.getNoteFlags(i), before.getNoteFlags(from));
        }
        expectMarkersFrom(p, 8);
    }
}

TEST(TarvonPattern, OffOperationsClearOnlyTheirFlagsBelowTheLength) {
    // Each case pairs an operation, called through a member pointer, with the flags it must clear;
    // NotesOff clears both gate and tie.
    struct Case { void (TarvonPattern::*op)(); int cleared; };
    const Case cases[] = {{&TarvonPattern::AccentsOff, step_t::kAccent},
                          {&TarvonPattern::SlidesOff, step_t::kSlide},
                          {&TarvonPattern::NotesOff, step_t::kGate | step_t::kTie}};
    for (const auto& c : cases) {
        TarvonPattern p = makeFixture();
        const TarvonPattern before = makeFixture();
        (p.*c.op)();
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(p.getNoteFlags(i), before.getNoteFlags(i) & ~c.cleared) << i;
            EXPECT_EQ(p.FetchNote(i)->getNote(), before.FetchNote(i)->getNote());
        }
        expectMarkersFrom(p, 8);
    }
}

TEST(TarvonPattern, DuplicateStepsRepeatsTheFirstStepsToTheEnd) {
    TarvonPattern p = makeFixture();
    p.setLength(3);
    p.DuplicateSteps();
    EXPECT_EQ(p.getLength(), 3);
    for (int i = 0; i < 64; ++i) {
        // With length 3, steps 0..2 repeat through step 63, so step i holds note i % 3 + 1, and
        // the length stays 3.
        EXPECT_EQ(p.FetchNote(i)->getNote(), i % 3 + 1) << i;
        EXPECT_EQ(p.getNoteFlags(i), p.getNoteFlags(i % 3));
    }
}

TEST(TarvonPattern, ShrinkKeepsEverySecondStepAndZeroesTheRest) {
    TarvonPattern p = makeFixture();
    // Length 8 becomes 4 and step i takes old step 2i (notes 1, 3, 5, 7); steps 4..63, markers
    // included, are zeroed.
    p.Shrink();
    EXPECT_EQ(p.getLength(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.FetchNote(i)->getNote(), 2 * i + 1);
    for (int i = 4; i < 64; ++i) EXPECT_EQ(p.FetchNote(i)->getNote() + p.getNoteFlags(i), 0) << i;

    TarvonPattern one = makeFixture();
    one.setLength(1);
    one.Shrink();
    EXPECT_EQ(one.getLength(), 1);
    EXPECT_EQ(one.FetchNote(0)->getNote(), 1);
    for (int i = 1; i < 64; ++i) EXPECT_EQ(one.FetchNote(i)->getNote() + one.getNoteFlags(i), 0) << i;
}

TEST(TarvonPattern, ExpandSpreadsStepsAndDoublesTheLengthUpToSixtyFour) {
    TarvonPattern p = makeFixture();
    // Old step i moves to 2i, odd steps are zeroed, and the length doubles; 40 would become 80 and
    // is capped at 64.
    p.Expand();
    EXPECT_EQ(p.getLength(), 16);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(p.FetchNote(2 * i)->getNote(), i + 1);
        EXPECT_EQ(p.FetchNote(2 * i + 1)->getNote() + p.getNoteFlags(2 * i + 1), 0);
    }
    TarvonPattern forty;
    forty.setLength(40);
    forty.Expand();
    EXPECT_EQ(forty.getLength(), 64);
}

TEST(TarvonPattern, CopyAndAssignmentKeepTheTargetsPrescale) {
    TarvonPattern source = makeFixture();
    source.setPrescale(2);
    TarvonPattern target;
    target.setPrescale(1);
    // Assignment and Copy copy the steps and length but keep the target's own prescale.
    target = source;
    EXPECT_EQ(target.getPrescale(), 1);
    EXPECT_EQ(target.getLength(), 8);
    EXPECT_EQ(pitches(target), pitches(source));
    TarvonPattern other;
    other.setPrescale(3);
    other.Copy(&source);
    EXPECT_EQ(other.getPrescale(), 3);
    EXPECT_EQ(other.getNoteFlags(6), source.getNoteFlags(6));
}

TEST(TarvonPattern, CheckRepairsLengthAndPrescale) {
    struct Case { int length, prescale, wantLength, wantPrescale; bool cleared; };
    // Check resets a length outside 1..64 to 16 and clears the steps to note 0 with gate only; a
    // prescale above 3 becomes 0 without clearing, and {200, 3} clears the steps yet keeps
    // prescale 3.
    const Case cases[] = {{0, 7, 16, 0, true}, {200, 3, 16, 3, true}, {65, 0, 16, 0, true},
                          {8, 4, 8, 0, false}, {8, 2, 8, 2, false}, {64, 255, 64, 0, false}};
    for (const auto& c : cases) {
        unsigned char bytes[TarvonPattern::kByteSize];
        TarvonPattern p = makeFixture();
        p.getBytes(bytes);
        bytes[1] = static_cast<unsigned char>(c.prescale);
        bytes[3] = static_cast<unsigned char>(c.length);
        p.setBytes(bytes);
        p.Check();
        EXPECT_EQ(p.getLength(), c.wantLength) << c.length;
        EXPECT_EQ(p.getPrescale(), c.wantPrescale) << c.prescale;
        const int wantStep1 = c.cleared ? step_t::kGate : makeFixture().getNoteFlags(1);
        EXPECT_EQ(p.getNoteFlags(1), wantStep1) << c.length;
        if (c.cleared) {
            for (int i = 0; i < 16; ++i) EXPECT_EQ(p.FetchNote(i)->getNote(), 0);
        }
    }
}

TEST(TarvonPattern, NoteQueries) {
    TarvonPattern p = makeFixture();
    // Step 3 carries up, so 4 + 12; step 4 carries down, so 5 - 12.
    EXPECT_EQ(p.getNotePitch(3), 4 + 12);
    EXPECT_EQ(p.getNotePitch(4), 5 - 12);
    EXPECT_EQ(p.getNoteFlags(1), step_t::kGate | step_t::kSlide);
    EXPECT_EQ(p.getNoteLength(4), 2);  // step 5 is tied
    EXPECT_EQ(p.getNoteLength(0), 1);
    p.StoreNote(7, step_t(1, step_t::kTie));
    EXPECT_EQ(p.getNoteLength(6), 2);  // a tie at the last step, not beyond the length
    EXPECT_EQ(p.getNoteTime(0), 0);
    p.FetchNote(2)->setFlag(TarvonPattern::kStepTimeBit, true);
    p.FetchNote(9)->setFlag(TarvonPattern::kStepTimeBit, true);  // beyond the length: not counted
    EXPECT_EQ(p.getNoteTime(0), 1);
    EXPECT_EQ(p.getNoteTime(1), 0);
}

TEST(TarvonPattern, ConvertTiesTurnsTiesIntoSlides) {
    TarvonPattern p;
    p.setLength(4);
    p.StoreNote(0, step_t(3, step_t::kGate));
    p.StoreNote(1, step_t(9, step_t::kTie));
    p.StoreNote(2, step_t(5, step_t::kGate));
    p.StoreNote(3, step_t(7, step_t::kGate));
    p.ConvertTies();
    // Gated steps take notes in order from the start; a step followed by a
    // tie gains slide and gate.
    EXPECT_EQ(p.FetchNote(0)->getNote(), 3);
    EXPECT_EQ(p.getNoteFlags(0), step_t::kGate | step_t::kSlide);
    EXPECT_EQ(p.FetchNote(1)->getNote(), 3);
    EXPECT_EQ(p.getNoteFlags(1), step_t::kTie);
    // Step 2 gets 9 and step 3 gets 5: after the tie, notes land one step later than stored.
    EXPECT_EQ(p.FetchNote(2)->getNote(), 9);
    EXPECT_EQ(p.FetchNote(3)->getNote(), 5);
}

TEST(TarvonPattern, RandomizeDrawsFlagsAndNotesWithTheirOdds) {
    // 200 runs of 8 steps give 1600 draws, so each flag ratio must fall within 0.05 of its odds.
    std::srand(1234);
    int gates = 0, slides = 0, accents = 0, total = 0;
    for (int run = 0; run < 200; ++run) {
        TarvonPattern p = makeFixture();
        p.Randomize();
        expectMarkersFrom(p, 8);
        for (int i = 0; i < 8; ++i) {
            const step_t* s = p.FetchNote(i);
            EXPECT_LE(s->getNote(), 13);
            EXPECT_FALSE(s->hasFlag(step_t::kTie));
            gates += s->hasFlag(step_t::kGate);
            slides += s->hasFlag(step_t::kSlide);
            accents += s->hasFlag(step_t::kAccent);
            ++total;
        }
    }
    EXPECT_NEAR(gates / double(total), 0.75, 0.05);
    EXPECT_NEAR(slides / double(total), 1.0 / 3.0, 0.05);
    EXPECT_NEAR(accents / double(total), 0.5, 0.05);

    TarvonPattern a = makeFixture(), b = makeFixture();
    // Reseeding with the same value must give the same pitches, so Randomize draws only from
    // std::rand.
    std::srand(99);
    a.Randomize();
    std::srand(99);
    b.Randomize();
    EXPECT_EQ(pitches(a), pitches(b));
}

TEST(TarvonPattern, RandomizePitchesKeepsFlags) {
    std::srand(7);
    TarvonPattern p = makeFixture();
    p.RandomizePitches();
    for (int i = 0; i < 8; ++i) {
        // Notes stay at or below 28 while every flag byte stays as in the fixture.
        EXPECT_LE(p.FetchNote(i)->getNote(), 28);
        EXPECT_EQ(p.getNoteFlags(i), makeFixture().getNoteFlags(i));
    }
    expectMarkersFrom(p, 8);
}

TEST(TarvonPattern, AlterPatternPermutesTheSteps) {
    std::srand(42);
    TarvonPattern p = makeFixture();
    p.AlterPattern();
    std::vector<int> notes;
    for (int i = 0; i < 8; ++i) {
        const int note = p.FetchNote(i)->getNote();
        notes.push_back(note);
        // The fixture's notes are 1..8, so note - 1 names the original step, whose flags must have
        // moved with it.
        EXPECT_EQ(p.getNoteFlags(i), makeFixture().getNoteFlags(note - 1));  // flags travel with notes
    }
    std::sort(notes.begin(), notes.end());
    EXPECT_EQ(notes, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    expectMarkersFrom(p, 8);
}

TEST(TarvonPattern, AdvancedRandomHonoursDensitiesOctavesAndNoteEnables) {
    struct Case { int length, gate, slide, accent; };
    // Densities give exact counts by integer division; for example, 13 steps at 33, 66 and 50
    // percent give 4 gates, 8 slides and 6 accents.
    const Case cases[] = {{16, 50, 25, 100}, {64, 0, 100, 10}, {1, 100, 0, 0}, {13, 33, 66, 50}};
    std::srand(5);
    for (const auto& c : cases) {
        AdvancedRandom_t s{};
        s.length = c.length;
        s.lowestOctave = 1;
        s.highestOctave = 3;
        s.noteDensity = 100;
        s.gateDensity = c.gate;
        s.slideDensity = c.slide;
        s.accentDensity = c.accent;
        s.noteEnable[4] = 1;  // only E
        s.pitchEnable = s.gateEnable = s.slideEnable = s.accentEnable = 1;
        TarvonPattern p;
        p.AdvancedRandom(&s);
        ASSERT_EQ(p.getLength(), c.length);
        int gates = 0, slides = 0, accents = 0;
        for (int i = 0; i < c.length; ++i) {
            gates += p.FetchNote(i)->hasFlag(step_t::kGate);
            slides += p.FetchNote(i)->hasFlag(step_t::kSlide);
            accents += p.FetchNote(i)->hasFlag(step_t::kAccent);
            // octave 1..3 gives -12, 0 or 12; a step gains the E when a draw finds it
            const int pitch = p.getNotePitch(i);
            EXPECT_TRUE(pitch == -8 || pitch == 4 || pitch == 16 || pitch == -12 || pitch == 0 || pitch == 12)
                << pitch;
        }
        EXPECT_EQ(gates, c.gate * c.length / 100);
        EXPECT_EQ(slides, c.slide * c.length / 100);
        EXPECT_EQ(accents, c.accent * c.length / 100);
    }
}

TEST(TarvonPattern, AdvancedRandomLeavesDisabledPartsAndSurvivesBadSettings) {
    std::srand(11);
    AdvancedRandom_t s{};
    s.length = 8;
    s.gateDensity = 50;
    s.gateEnable = 1;
    TarvonPattern p = makeFixture();
    // Only gateEnable is set, so notes and every flag other than gate keep their fixture values.
    p.AdvancedRandom(&s);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(p.FetchNote(i)->getNote(), i + 1);
        EXPECT_EQ(p.getNoteFlags(i) & ~step_t::kGate, makeFixture().getNoteFlags(i) & ~step_t::kGate);
    }
    AdvancedRandom_t bad{};
    bad.length = 0;
    bad.lowestOctave = 4;
    bad.highestOctave = 1;
    bad.noteDensity = bad.gateDensity = 250;
    bad.pitchEnable = bad.gateEnable = 1;
    TarvonPattern q;
    q.AdvancedRandom(&bad);  // must return
    // A length of 0 becomes 1, and a gate density of 250 still gates that single step.
    EXPECT_EQ(q.getLength(), 1);
    EXPECT_TRUE(q.FetchNote(0)->hasFlag(step_t::kGate));
}
