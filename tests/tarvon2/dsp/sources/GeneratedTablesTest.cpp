// Properties of the wavetable files the build generates: band limits for
// the periods each band serves, the triangle set's pure-sine band, and the
// waveform shapes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SourcesTestSupport.h"

namespace {

struct Parsed {
    std::vector<std::uint8_t> map;
    std::vector<std::vector<float>> bands;
};

std::int32_t intAt(const std::vector<unsigned char>& b, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(b.at(at + i)) << (8 * i);
    std::int32_t v;
    std::memcpy(&v, &u, 4);
    return v;
}

Parsed parse(const std::string& name) {
    std::ifstream in(sourcetest::generatedDataFolder() + "Tarvon Data/" + name, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Parsed p;
    if (b.size() < 12 || std::memcmp(b.data(), "tarv", 4) != 0) return p;
    const std::size_t m = static_cast<std::size_t>(intAt(b, 4)), t = static_cast<std::size_t>(intAt(b, 8));
    p.map.assign(b.begin() + 12, b.begin() + 12 + static_cast<std::ptrdiff_t>(m));
    const std::size_t samplesAt = 12 + m + 8 * t;
    for (std::size_t k = 0; k < t; ++k) {
        const std::size_t off = static_cast<std::size_t>(intAt(b, 12 + m + 4 * k));
        const std::size_t len = static_cast<std::size_t>(intAt(b, 12 + m + 4 * t + 4 * k));
        std::vector<float> band(len);
        for (std::size_t j = 0; j < len; ++j) {
            const std::int32_t v = intAt(b, samplesAt + 4 * (off + j));
            std::memcpy(&band[j], &v, 4);
        }
        p.bands.push_back(band);
    }
    return p;
}

// Amplitude of each harmonic 0..N/2 of one exactly periodic band.
std::vector<double> harmonicAmplitudes(const std::vector<float>& band) {
    const auto power = sourcetest::powerSpectrum(band, band.size(), false);
    std::vector<double> a(power.size());
    for (std::size_t k = 0; k < power.size(); ++k) a[k] = 2.0 * std::sqrt(power[k]) / static_cast<double>(band.size());
    return a;
}

int highestHarmonic(const std::vector<double>& amp) {
    double top = 0.0;
    for (double v : amp) top = std::max(top, v);
    int k = 0;
    for (std::size_t i = 1; i < amp.size(); ++i)
        if (amp[i] > 1e-7 * top) k = static_cast<int>(i);   // far below a triangle's 1/k^2 at k = 1023
    return k;
}

struct SetCase {
    const char* file;
    bool baseRate;                      // read at the base rate (generator audio) or oversampled
    double ideal[6];                    // waveform at phases 1/8, 2/8, 3/8, 5/8, 6/8, 7/8
};

class GeneratedSet : public ::testing::TestWithParam<SetCase> {};

TEST_P(GeneratedSet, NoBandPassesHalfTheRateItIsReadAtForThePeriodsItServes) {
    const SetCase& c = GetParam();
    const Parsed p = parse(c.file);
    ASSERT_FALSE(p.bands.empty()) << c.file;
    ASSERT_EQ(p.map[0], 0);
    for (std::size_t i = 1; i < p.map.size(); ++i) ASSERT_GE(p.map[i], p.map[i - 1]) << "period " << i;

    std::vector<int> highest;
    for (const auto& band : p.bands) highest.push_back(highestHarmonic(harmonicAmplitudes(band)));
    // A period P (samples per cycle at the base rate) puts harmonic k at
    // k / P of the base rate; half the oversampled rate is 1, half the
    // base rate 0.5. Periods below 2 (3 at the base rate) cannot hold even
    // the fundamental.
    const double limit = c.baseRate ? 0.5 : 1.0;
    for (std::size_t period = c.baseRate ? 3 : 2; period < p.map.size(); ++period)
        EXPECT_LT(highest[p.map[period]] / static_cast<double>(period), limit) << c.file << " period " << period;
    // ... while the oscillator bands still reach the base Nyquist at the
    // longest period each band serves (up to the cap of 1023 harmonics).
    if (!c.baseRate) {
        for (std::size_t period = 2; period + 1 < p.map.size(); ++period)
            if (p.map[period + 1] != p.map[period]) {
                EXPECT_GE(highest[p.map[period]], std::min<int>(1023, static_cast<int>(period) / 2 - 1)) << c.file;
            }
    }
}

TEST_P(GeneratedSet, TheRichestBandHasTheWaveformsShape) {
    const SetCase& c = GetParam();
    const Parsed p = parse(c.file);
    ASSERT_FALSE(p.bands.empty());
    const auto& band = p.bands.back();
    for (int i = 0; i < 6; ++i) {
        const int eighth = i < 3 ? i + 1 : i + 2;
        EXPECT_NEAR(band[band.size() * static_cast<std::size_t>(eighth) / 8], c.ideal[i], 0.01)
            << c.file << " at phase " << eighth << "/8";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, GeneratedSet,
    ::testing::Values(SetCase{"wtsaw.dat", false, {-0.375, -0.25, -0.125, 0.125, 0.25, 0.375}},
                      SetCase{"wtsquare.dat", false, {-0.5, -0.5, -0.5, 0.5, 0.5, 0.5}},
                      SetCase{"wttri.dat", false, {0.5, 1.0, 0.5, -0.5, -1.0, -0.5}},
                      SetCase{"mgsaw.dat", true, {0.75, 0.5, 0.25, -0.25, -0.5, -0.75}},
                      SetCase{"mgsqu.dat", true, {-1.0, -1.0, -1.0, 1.0, 1.0, 1.0}}),
    [](const ::testing::TestParamInfo<SetCase>& info) {
        std::string n = info.param.file;
        return n.substr(0, n.find('.'));
    });

TEST(GeneratedSets, TheTriangleBandOfTheShortestPeriodIsAPureSine) {
    const Parsed p = parse("wttri.dat");
    ASSERT_FALSE(p.bands.empty());
    const auto amp = harmonicAmplitudes(p.bands[p.map[0]]);
    EXPECT_NEAR(amp[1], 1.0, 1e-4);
    for (std::size_t k = 0; k < amp.size(); ++k)
        if (k != 1) {
            EXPECT_LT(amp[k], 1e-6) << "harmonic " << k;
        }
}

TEST(GeneratedSets, AllFiveLoadThroughTheGuardedLoader) {
    EXPECT_TRUE(sourcetest::generated().allLoaded());
}

}  // namespace
