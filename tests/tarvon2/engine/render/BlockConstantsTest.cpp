/*
 * Checks BlockConstants::compute, which turns the raw parameter array and the host values (rate,
 * tempo sync, tempo, bend ratio) into the per-block constants, and the free mapping functions it
 * uses. computeWith builds a BlockInputs that points at a zeroed Params array, so each test sets
 * only the parameter indices it cares about.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tarvon2/engine/render/BlockConstants.h"

namespace {

using render::BlockConstants;
using render::BlockInputs;

struct Params {
    // Zero-initialised, so every parameter a test leaves alone reads as 0.
    float v[render::kNumParameters] = {};
};

BlockConstants computeWith(const Params& p, float rate = 44100.0f, bool sync = false, double tempo = 120.0,
                           double bend = 1.0) {
    // in.parameters points into p, which lives until compute has finished, and the constants are
    // returned by value.
    BlockInputs in;
    in.parameters = p.v;
    in.rate = rate;
    in.mgTempoSync = sync;
    in.tempo = tempo;
    in.bendRatio = bend;
    BlockConstants c;
    c.compute(in);
    return c;
}

TEST(BlockConstants, Mappings) {
    EXPECT_EQ(render::ResonanceEnvelopeMapping(0.49f), 0.0f);
    EXPECT_NEAR(render::ResonanceEnvelopeMapping(1.0f), 1.0f, 1e-7);
    EXPECT_NEAR(render::ResonanceEnvelopeMapping(0.625f), 0.5f, 1e-6);
    EXPECT_NEAR(render::EnvelopeModulationMapping(0.0f), 0.0f, 1e-7);
    EXPECT_NEAR(render::EnvelopeModulationMapping(1.0f), 1.0f, 1e-6);
    EXPECT_NEAR(render::EnvelopeModulationMapping(7.0f), 1.0f, 1e-6);   // limited to 1
}

TEST(BlockConstants, GlideRunsFromTenMillisecondsToOneSecond) {
    for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
        Params p;
        p.v[23] = 0.0f;
        // The coefficient is ln 10 over the glide time in samples. At 44100 Hz and parameter 0,
        // the time is 0.01 s, giving 2.302585 / 441, about 0.0052213; at parameter 1, the time is
        // one second.
        EXPECT_NEAR(computeWith(p, rate).glideCoef, 2.30258509299405 / (rate * 0.01), 1e-12);
        p.v[23] = 1.0f;
        EXPECT_NEAR(computeWith(p, rate).glideCoef, 2.30258509299405 / rate, 1e-12);
    }
}

TEST(BlockConstants, MgRateFreeAndTempoSynchronised) {
    Params p;
    p.v[30] = 1.0f;
    // Free running at full scale gives 1638.4. With tempo sync at 120 bpm (2 beats per second),
    // full scale gives 8 cycles per beat (16), and zero gives 1/8 per beat (0.25).
    EXPECT_NEAR(computeWith(p).mgRate, 0.1 * 16384.0, 1e-6);
    EXPECT_NEAR(computeWith(p, 44100.0f, true, 120.0).mgRate, 8.0 * 2.0, 1e-9);
    p.v[30] = 0.0f;
    EXPECT_NEAR(computeWith(p, 44100.0f, true, 120.0).mgRate, 2.0 / 8.0, 1e-7);
    p.v[30] = 0.5f;   // entry 7: one beat
    // At 90 bpm, one cycle per beat is 1.5.
    EXPECT_NEAR(computeWith(p, 44100.0f, true, 90.0).mgRate, 1.5, 1e-9);
}

TEST(BlockConstants, RangesFootageAndBend) {
    struct Case { float p16; double range; };
    // The range doubles per half step of parameter 16 (1, 2, 4), and values outside 0..1 take the
    // nearest end. The bend ratio then multiplies it, for example 4 × 1.5 gives 6.
    const Case cases[] = {{0.0f, 1.0}, {0.5f, 2.0}, {1.0f, 4.0}, {7.0f, 4.0}, {-3.0f, 1.0}};
    for (const Case& c : cases) {
        Params p;
        p.v[16] = c.p16;
        EXPECT_DOUBLE_EQ(computeWith(p).range1, c.range) << c.p16;
        EXPECT_DOUBLE_EQ(computeWith(p, 44100.0f, false, 120.0, 1.5).range1, c.range * 1.5);
    }
}

TEST(BlockConstants, TuneInOctaves) {
    Params p;
    p.v[0] = 1.0f;    // master +1 octave
    p.v[15] = 0.5f;
    p.v[20] = 0.0f;   // fine tune -4 octaves
    const BlockConstants c = computeWith(p);
    EXPECT_NEAR(c.tune1, 1.0f, 1e-6);
    // The master octave is added to the fine tune: +1 plus -4 gives -3.
    EXPECT_NEAR(c.tune2, -3.0f, 1e-6);
}

TEST(BlockConstants, ParametersAreTakenWithinZeroToOne) {
    Params p;
    p.v[1] = std::numeric_limits<float>::quiet_NaN();
    p.v[30] = std::numeric_limits<float>::infinity();
    p.v[12] = -std::numeric_limits<float>::infinity();
    p.v[53] = 50.0f;
    p.v[2] = -3.0f;
    p.v[5] = 0.25f;
    // NaN and -infinity become 0, +infinity and 50 become 1, and -3 becomes 0, while 0.25 is kept
    // unchanged. mgRate must stay finite even with parameter 30 at +infinity.
    const BlockConstants c = computeWith(p);
    EXPECT_EQ(c.P[1], 0.0f);
    EXPECT_EQ(c.P[30], 1.0f);
    EXPECT_EQ(c.P[12], 0.0f);
    EXPECT_EQ(c.P[53], 1.0f);
    EXPECT_EQ(c.P[2], 0.0f);
    EXPECT_EQ(c.P[5], 0.25f);
    EXPECT_TRUE(std::isfinite(c.mgRate));
}

}  // namespace
