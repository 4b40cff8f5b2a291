/*
 * Tests the MIDI input state: held keys with their velocities and press order, and the sustain,
 * wheel, bend and pressure controllers. At rest no key is held, bend is 8192 and the wheel reads
 * -1. Mono presses keep an order so the newest held key can be found after releases, while
 * highestHeld goes by key number. Key numbers outside 0 to 127 change nothing. resetControllers
 * returns sustain, wheel and bend to rest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tarvon2/midi/MidiInputState.h"

namespace {

TEST(MidiInputState, StartsAtRest) {
    MidiInputState s;
    EXPECT_EQ(s.countHeld(), 0);
    EXPECT_EQ(s.getBend(), 8192);
    EXPECT_DOUBLE_EQ(s.wheelValue(), -1.0);
    EXPECT_NEAR(s.bendRatio(12), 1.0, 1e-4);   // 8192 of 16383 is a hair above centre
}

TEST(MidiInputState, MonoOrderFollowsPressesNotKeyNumbers) {
    MidiInputState s;
    s.pressKeyMono(64, 100);
    s.pressKeyMono(60, 90);
    s.pressKeyMono(67, 80);
    EXPECT_EQ(s.newestHeld(), 67);
    // Releasing the newest key falls back to the one pressed before it, 60, not to the higher 64.
    s.releaseKey(67);
    EXPECT_EQ(s.newestHeld(), 60);
    s.releaseKey(60);
    EXPECT_EQ(s.newestHeld(), 64);
    EXPECT_EQ(s.getHeld(64), 100);   // the flag keeps the velocity
    // A key pressed again moves to the newest place in the order.
    s.pressKeyMono(60, 90);          // a key pressed again is the newest again
    EXPECT_EQ(s.newestHeld(), 60);
    s.releaseKey(60);
    s.releaseKey(64);
    // With no key held the answer is -1.
    EXPECT_EQ(s.newestHeld(), -1);
}

TEST(MidiInputState, HighestHeldAndClear) {
    MidiInputState s;
    s.pressKey(40);
    s.pressKey(45);
    EXPECT_EQ(s.highestHeld(), 45);
    s.releaseKey(45);
    EXPECT_EQ(s.highestHeld(), 40);
    s.clearHeldKeys();
    EXPECT_EQ(s.highestHeld(), -1);
    EXPECT_EQ(s.countHeld(), 0);
}

TEST(MidiInputState, KeysOutsideTheRangeAreIgnored) {
    MidiInputState s;
    s.pressKey(-1);
    s.pressKey(128);
    s.pressKeyMono(500, 10);
    EXPECT_EQ(s.countHeld(), 0);
    EXPECT_EQ(s.getHeld(128), 0);
}

TEST(MidiInputState, ResetControllersLeavesPressure) {
    MidiInputState s;
    s.setSustain(1);
    s.setWheelMsb(127);
    s.setWheelLsb(127);
    s.setBend(0);
    s.setPressure(99);
    // Wheel MSB and LSB both 127 is the top of the range and reads 1.0.
    EXPECT_NEAR(s.wheelValue(), 1.0, 1e-9);
    s.resetControllers();
    EXPECT_EQ(s.getSustain(), 0);
    EXPECT_DOUBLE_EQ(s.wheelValue(), -1.0);
    EXPECT_EQ(s.getBend(), 8192);
    EXPECT_EQ(s.getPressure(), 99);
}

TEST(MidiInputState, BendSpansTheRangeInEitherDirection) {
    struct Case { int bend, range; double semitones; };
    const Case cases[] = {{16383, 2, 2.0}, {0, 2, -2.0}, {16383, 12, 12.0}, {0, 48, -48.0}};
    MidiInputState s;
    for (const Case& c : cases) {
        s.setBend(c.bend);
        // 12 x log2 turns the frequency ratio into semitones; bend 16383 gives +range and bend 0
        // gives -range, e.g. bend 0 with range 48 is a ratio of 2^-4, -48 semitones.
        EXPECT_NEAR(12.0 * std::log2(s.bendRatio(c.range)), c.semitones, 1e-9) << c.bend << " " << c.range;
    }
}

}  // namespace
