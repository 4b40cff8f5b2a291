/*
 * Tests check that Amp writes the sample-by-sample product of its signal and gain buffers without
 * touching the guard regions around the output, and that it handles buffers that are not attached.
 */
#include "tarvon2/dsp/modules/Amp.h"

#include <gtest/gtest.h>

#include "ModuleTestSupport.h"

namespace {

using moduletest::GuardedBuffer;

TEST(Amp, MultipliesItsTwoInputs) {
    Amp amp;
    GuardedBuffer a(4), b(4), out(4);
    const float av[] = {0.5f, -1.0f, 2.0f, 0.3f}, bv[] = {2.0f, 0.25f, 0.0f, -1.0f};
    for (int i = 0; i < 4; ++i) { a[i] = av[i]; b[i] = bv[i]; }
    amp.setInput(Amp::kInSignal, a.get());
    amp.setInput(Amp::kInGain, b.get());
    amp.setOutput(Amp::kOutProduct, out.get());
    amp.blockProcess(4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], av[i] * bv[i]) << i;
    // A gain of zero must give exactly zero, not a tiny leftover value.
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_TRUE(out.guardsIntact());
}

TEST(Amp, MissingBuffers) {
    Amp amp;
    GuardedBuffer a(8, 1.0f), out(8, 5.0f);
    amp.setInput(Amp::kInSignal, a.get());
    amp.blockProcess(8);   // no output: nothing to write
    amp.setOutput(Amp::kOutProduct, out.get());
    // The output was prefilled with 5, so reading zeros here proves the module wrote silence
    // rather than skipping the block.
    amp.blockProcess(8);   // one factor missing: silence
    for (long i = 0; i < 8; ++i) EXPECT_EQ(out[i], 0.0f);
}

}  // namespace
