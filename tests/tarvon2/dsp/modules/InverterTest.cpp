/*
 * Tests Inverter's two modes. Mode 0 negates the input. Any nonzero mode gives 1 - x clamped to
 * 0..1. An inverter with no input writes zeros.
 */
#include "tarvon2/dsp/modules/Inverter.h"

#include <gtest/gtest.h>

#include "ModuleTestSupport.h"

namespace {

using moduletest::GuardedBuffer;

// Runs one sample through a fresh inverter and checks that no write lands past the output buffer.
float invert(int mode, float x) {
    Inverter inv;
    GuardedBuffer in(1, x), out(1);
    inv.setMode(mode);
    inv.setInput(Inverter::kInSignal, in.get());
    inv.setOutput(Inverter::kOutInverted, out.get());
    inv.blockProcess(1);
    EXPECT_TRUE(out.guardsIntact());
    return out[0];
}

TEST(Inverter, Cases) {
    struct Case { int mode; float x, expected; };
    // In mode 1, -0.5 gives 1.5, clamped to 1. Likewise 1.5 gives -0.5, clamped to 0.
    const Case cases[] = {
        {0, 0.3f, -0.3f}, {0, -1.5f, 1.5f}, {0, 0.0f, -0.0f},
        {1, 0.3f, 0.7f},  {1, -0.5f, 1.0f}, {1, 1.5f, 0.0f}, {1, 0.0f, 1.0f}, {1, 1.0f, 0.0f},
        {7, 0.25f, 0.75f},   // any non-zero mode works within 0..1
    };
    // EXPECT_FLOAT_EQ counts -0.0 as equal to 0.0.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(invert(c.mode, c.x), c.expected) << c.mode << ", " << c.x;
}

TEST(Inverter, DefaultModeNegates) { EXPECT_EQ(invert(Inverter::kModeNegate, 0.4f), -0.4f); }

TEST(Inverter, MissingInputWritesZeros) {
    for (int mode : {0, 1}) {
        Inverter inv;
        inv.setMode(mode);
        // Filling the buffer with 5 first shows that the zeros were actually written.
        GuardedBuffer out(32, 5.0f);
        inv.setOutput(Inverter::kOutInverted, out.get());
        inv.blockProcess(32);
        for (long i = 0; i < 32; ++i) EXPECT_EQ(out[i], 0.0f);
        EXPECT_TRUE(out.guardsIntact());
    }
    Inverter unwired;
    unwired.blockProcess(32);   // no output: nothing to write
}

}  // namespace
