#include <gtest/gtest.h>

#include <cmath>

#include "support/SignalMeasure.h"
#include "tarvon2/engine/EngineHarness.h"

namespace {

using enginetest::Harness;
using namespace testsupport;

std::vector<float> tail(const std::vector<float>& x, size_t from) {
    return std::vector<float>(x.begin() + static_cast<long>(from), x.end());
}

TEST(RenderLoop, APlayedNoteSoundsAtItsPitch) {
    Harness h;
    h.engine->setMidiMode(1);
    h.engine->setNoteMode(1);
    h.midi(0, 0x90, 57, 100);   // A3, 220 Hz
    const std::vector<float> out = h.render(1.0);
    const std::vector<float> steady = tail(out, 11025);
    ASSERT_TRUE(allFinite(out));
    EXPECT_GT(rms(steady), 0.01);
    EXPECT_NEAR(centsBetween(zeroCrossingFrequency(steady, 44100.0), 220.0), 0.0, 10.0);
}

}  // namespace
