// The two calibration curves: the given rows, a monotone fill without
// overshoot, and a feedback curve that keeps the plain ladder just short of
// self-oscillation wherever a cutoff voltage can put it.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

#include "tarvon2/dsp/base/DspMath.h"
#include "tarvon2/dsp/filter/Filter.h"
#include "tarvon2/dsp/filter/FilterCurves.h"
#include "tarvon2/dsp/tables/LookupTables.h"

namespace {

using Rows = std::vector<std::pair<int, double>>;

const Rows kFeedbackRows = {{0, 0.719616},   {11, 0.803475},  {32, 0.979195},  {64, 1.212544},
                            {128, 1.688305}, {192, 2.340307}, {256, 3.258755}, {284, 3.715522},
                            {384, 2.380401}, {402, 2.282955}};
const Rows kOutputGainRows = {{0, 0.821718},   {11, 1.418410},  {32, 1.171522},  {64, 1.243112},
                              {128, 1.551054}, {192, 2.247974}, {256, 3.297470}, {284, 3.512156},
                              {384, 2.756905}, {402, 2.830727}};

void expectRowsAndMonotoneFill(const float* curve, const Rows& rows) {
    for (const auto& [index, value] : rows) EXPECT_FLOAT_EQ(curve[index], static_cast<float>(value)) << index;
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        const int a = rows[r].first, b = rows[r + 1].first;
        const float lo = std::fmin(curve[a], curve[b]), hi = std::fmax(curve[a], curve[b]);
        const bool rising = curve[b] >= curve[a];
        for (int i = a; i < b; ++i) {
            EXPECT_GE(curve[i], lo) << i;
            EXPECT_LE(curve[i], hi) << i;
            if (rising)
                EXPECT_LE(curve[i], curve[i + 1]) << i;
            else
                EXPECT_GE(curve[i], curve[i + 1]) << i;
        }
    }
    for (int i = 402; i < kFilterCurveEntries; ++i) EXPECT_EQ(curve[i], curve[402]) << i;
}

// The smallest feedback gain at which the plain ladder (four Runge-Kutta
// stages, feedback delayed by one sample) self-oscillates, found from its
// open-loop response: the loop gain where the phase first reaches -180
// degrees, or at half the sample rate if it never does before.
double criticalFeedbackGain(double g) {
    const double c = g - g * g / 2.0 + g * g * g / 6.0 - g * g * g * g / 24.0;
    auto loop = [c](double w) {
        const std::complex<double> z1 = std::polar(1.0, -w);
        const std::complex<double> stage = c / (1.0 - (1.0 - c) * z1);
        return z1 * stage * stage * stage * stage;
    };
    auto phase = [c](double w) {
        const std::complex<double> stage = c / (1.0 - (1.0 - c) * std::polar(1.0, -w));
        return -w + 4.0 * std::arg(stage);
    };
    double lo = 1e-9, hi = M_PI;
    if (phase(hi) > -M_PI) return 1.0 / std::abs(loop(hi));
    for (int it = 0; it < 80; ++it) {
        const double mid = 0.5 * (lo + hi);
        (phase(mid) > -M_PI ? lo : hi) = mid;
    }
    return 1.0 / std::abs(loop(lo));
}

}  // namespace

TEST(FilterCurves, FeedbackCurveKeepsTheGivenRowsAndFillsMonotonically) {
    expectRowsAndMonotoneFill(tarvon_septab, kFeedbackRows);
}

TEST(FilterCurves, OutputGainCurveKeepsTheGivenRowsAndFillsMonotonically) {
    expectRowsAndMonotoneFill(tarvon_amptab, kOutputGainRows);
}

TEST(FilterCurves, BothCurvesPeakAtIndex284) {
    for (const float* curve : {&tarvon_septab[0], &tarvon_amptab[0]})
        for (int i = 0; i < kFilterCurveEntries; ++i) EXPECT_LE(curve[i], curve[284]) << i;
}

TEST(FilterCurves, PlainLadderAtFullResonanceStaysJustBelowSelfOscillation) {
    computeLookupTables();
    // Every coefficient a cutoff voltage of 0..1 (and beyond, up to the
    // table's end) can produce.
    const float gMax = static_cast<float>(1.4 * interp1(2.0f, antilogtab, antilogtabsize));
    const int last = static_cast<int>(gMax * tarvon_septabsize) + 1;
    ASSERT_LT(last, 384);
    for (int i = 1; i <= last; ++i) {
        const double ratio = 4.0 * tarvon_septab[i] / criticalFeedbackGain(i / 256.0);
        EXPECT_LT(ratio, 0.99) << "index " << i;
        if (i >= 64) {
            EXPECT_GT(ratio, 0.9) << "index " << i;
        }
    }
}

TEST(FilterCurves, RationalTanhMeetsOneAtThreeWithZeroSlope) {
    EXPECT_EQ(rtanh(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(rtanh(3.0f), 1.0f);
    EXPECT_FLOAT_EQ(rtanh(-3.0f), -1.0f);
    EXPECT_EQ(rtanh(7.0f), 1.0f);
    EXPECT_EQ(rtanh(-1e30f), -1.0f);
    EXPECT_NEAR(rtanh(2.999f), 1.0f, 1e-6f);
    float previous = -1.0f;
    for (float x = -3.0f; x <= 3.0f; x += 0.01f) {
        EXPECT_GE(rtanh(x), previous - 1e-6f) << x;   // flat to rounding at the ends
        EXPECT_FLOAT_EQ(rtanh(-x), -rtanh(x));
        previous = rtanh(x);
    }
}
