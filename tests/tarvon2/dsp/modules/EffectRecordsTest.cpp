/*
 * Tests the PhaserUnit and FlangerUnit constructors and the PhaserUnit setters through getters.
 * Frequencies are checked as fractions of 22050, which is half the 44100 default rate. The LFO
 * rate is checked as Hz per sample. The LFO step is checked as a fixed-point count, and the two
 * lookup tables at chosen indices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "tarvon2/dsp/modules/FlangerUnit.h"
#include "tarvon2/dsp/modules/PhaserUnit.h"

namespace {

TEST(PhaserUnit, ConstructionSettings) {
    auto p = std::make_unique<PhaserUnit>();
    EXPECT_EQ(p->getSampleRate(), 44100.0f);
    // 440 Hz is stored as 440 / 22050, about 0.01995.
    EXPECT_FLOAT_EQ(p->getRangeLow(), 440.0f / 22050.0f);
    EXPECT_FLOAT_EQ(p->getRangeHigh(), 1600.0f / 22050.0f);
    EXPECT_FLOAT_EQ(p->getRate(), 0.5f / 44100.0f);
    EXPECT_EQ(p->getDepth(), 1.0f);
    EXPECT_EQ(p->getAmount(), 1.0f);
    EXPECT_EQ(p->getCurrentDepth(), 1.0f);
    EXPECT_EQ(p->getCurrentAmount(), 1.0f);
    EXPECT_EQ(p->getLfoPhase(), 0);
    EXPECT_EQ(p->getLfoIncrement(), 0);   // cleared after the rate was first set
    for (int i = 0; i < PhaserUnit::kStages; ++i) {
        EXPECT_EQ(p->getStage(i).a1, 0.0f);
        EXPECT_EQ(p->getStage(i).zm1, 0.0f);
    }
}

TEST(PhaserUnit, Tables) {
    auto p = std::make_unique<PhaserUnit>();
    EXPECT_EQ(p->getMapEntry(0), 1.0f);
    // Index 256 of the map table holds (1 - 0.5) / 1.5, which is one third.
    EXPECT_FLOAT_EQ(p->getMapEntry(256), (1.0f - 0.5f) / 1.5f);
    EXPECT_EQ(p->getSineEntry(0), 0.0f);
    // The sine table reaches 1 at index 128 and -1 at 384, so the test expects one cycle over 512
    // indices.
    EXPECT_FLOAT_EQ(p->getSineEntry(128), 1.0f);
    EXPECT_FLOAT_EQ(p->getSineEntry(384), -1.0f);
    // Both indices past the ends, 512 and -1, are expected to read back as 0.
    EXPECT_EQ(p->getMapEntry(512), 0.0f);
    EXPECT_EQ(p->getSineEntry(-1), 0.0f);
}

TEST(PhaserUnit, RateSetsTheLfoStep) {
    auto p = std::make_unique<PhaserUnit>();
    struct Case { float hz; int step; };
    // hz * 2^29 / 44100, truncated toward zero
    const Case cases[] = {{0.1f, 1217}, {0.5f, 6086}, {1.0f, 12173}, {0.0f, 0}};
    for (const Case& c : cases) {
        p->setRate(c.hz);
        EXPECT_NEAR(p->getLfoIncrement(), c.step, 1) << c.hz;
        EXPECT_FLOAT_EQ(p->getRate(), c.hz / 44100.0f);
    }
    // Nonsense rates saturate instead of overflowing the integer step.
    p->setRate(std::numeric_limits<float>::quiet_NaN());
    // A NaN rate is expected to give the lowest int, not the highest.
    EXPECT_EQ(p->getLfoIncrement(), std::numeric_limits<int>::min());
    p->setRate(1e9f);
    EXPECT_EQ(p->getLfoIncrement(), std::numeric_limits<int>::max());
}

TEST(PhaserUnit, SettersOfTheRenderLoop) {
    auto p = std::make_unique<PhaserUnit>();
    p->setDepth(0.5f);
    p->setAmount(1.0f);
    p->setRange(100.0f, 200.0f);
    EXPECT_EQ(p->getDepth(), 0.5f);
    EXPECT_FLOAT_EQ(p->getRangeLow(), 100.0f / 22050.0f);
    EXPECT_FLOAT_EQ(p->getRangeHigh(), 200.0f / 22050.0f);
}

TEST(FlangerUnit, StartsEmpty) {
    auto f = std::make_unique<FlangerUnit>();
    // ASSERT stops at the first nonzero sample rather than reporting every one of them.
    for (int i = 0; i < FlangerUnit::kBufferLength; ++i) ASSERT_EQ(f->getBufferSample(i), 0.0f);
    EXPECT_EQ(f->getIndex(), 0);
}

}  // namespace
