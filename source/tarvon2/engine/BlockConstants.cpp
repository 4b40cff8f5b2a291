/*
 * Turns one block's raw inputs into the constants the render loop reads for that block. compute
 * first clamps every parameter into P, then derives the rate-based coefficients, the modulation,
 * oscillator and envelope values from P. The free functions are the curves it applies, and
 * tempoMultiplier picks one of fifteen ratios from 1/8 to 8.
 */
#include "tarvon2/engine/BlockConstants.h"

#include <cmath>

#include "tarvon2/dsp/base/DspMath.h"

namespace render {

namespace {
constexpr float kMultipliers[15] = {1.0f / 8, 1.0f / 7, 1.0f / 6, 1.0f / 5, 1.0f / 4, 1.0f / 3, 1.0f / 2,
                                    1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f};
constexpr double kMultipliersD[15] = {1.0 / 8, 1.0 / 7, 1.0 / 6, 1.0 / 5, 1.0 / 4, 1.0 / 3, 1.0 / 2,
                                      1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0};
}  // namespace

// Zero for x below 0.5, then rising as a square root: 0.75 gives sqrt(0.5), about 0.707, and 1
// gives 1.
float ResonanceEnvelopeMapping(float x) {
    if (x < 0.5f) return 0.0f;
    return static_cast<float>(std::sqrt((static_cast<double>(x) - 0.5) * 2.0));
}

float EnvelopeModulationMapping(float x) {
    const double v = x < 0.0f ? 0.0 : (x > 1.0f ? 1.0 : static_cast<double>(x));
    // The value 39/(130-100v)-0.3 runs from 0.3-0.3 = 0 at v=0 to 1.3-0.3 = 1 at v=1, steepening
    // toward the top.
    return static_cast<float>(39.0 / (130.0 - 100.0 * v) - 0.3);
}

// exp(-k) at p=0, rising to exp(4), about 54.6, at p=1, whatever k is.
float envelopeTime(float p, double k) { return static_cast<float>(std::exp(-k * (1.0 - p) + 4.0 * p)); }

// p*14 spreads 0..1 over the fifteen entries: p=0.5 lands on index 7, ratio 1, and p=1 on index
// 14, ratio 8.
float tempoMultiplier(float p) { return kMultipliers[dsp::safe_index(static_cast<double>(p) * 14.0, 15)]; }
double tempoMultiplierDouble(float p) { return kMultipliersD[dsp::safe_index(static_cast<double>(p) * 14.0, 15)]; }

void BlockConstants::compute(const BlockInputs& in) {
    // Parameters are 0..1, but a host may store any float: one far outside
    // (or NaN) drives filters and feedback paths past recovery, so a value
    // is taken within 0..1 here, NaN as 0.
    for (int i = 0; i < kNumParameters; ++i) {
        const float v = in.parameters[i];
        P[i] = !(v >= 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v);
    }
    const float rate = in.rate;
    nyquist = rate / 2.0f;
    quarter = rate / 4.0f;
    invRate = 1.0f / rate;

    resMap = ResonanceEnvelopeMapping(P[2]);
    const double r = rate;
    accentRise = dsp::kLn10 / (r * ((1.0 - resMap) * 0.00052 + resMap * 0.061));
    accentFall = dsp::kLn10 / (r * ((1.0 - P[40]) * 0.00052 + P[40]));
    cS = 0.0007;
    cM = 0.07;
    cShaper = 0.005;

    mgWave = dsp::safe_trunc(static_cast<double>(P[29]) * 4.0, -1000, 1000);
    mgAmount = P[31];
    // Synced, a ratio of 1 at 120 BPM gives 2 per second; free, P[30] from 0 to 1 spans 0.1 up to
    // 0.1*2^14 = 1638.4.
    if (in.mgTempoSync)
        mgRate = static_cast<double>(tempoMultiplier(P[30])) * in.tempo / 60.0;
    else
        mgRate = 0.1 * std::pow(2.0, 14.0 * P[30]);

    glideCoef = (dsp::kLn10 / (r * 0.01)) * (1.0 - P[23]) + (dsp::kLn10 / (r * 1.0)) * P[23];

    vco1Wave = dsp::safe_trunc(static_cast<double>(P[12]) * 4.0, -1000, 1000);
    vco2Wave = dsp::safe_trunc(static_cast<double>(P[17]) * 4.0, -1000, 1000);
    // Footage 16', 8', 4'; a value out of 0..1 stays within those three.
    range1 = static_cast<double>(1 << dsp::safe_trunc(static_cast<double>(P[16]) * 2.0, 0, 2));
    range2 = static_cast<double>(1 << dsp::safe_trunc(static_cast<double>(P[21]) * 2.0, 0, 2));
    // Each tune spans -5..+5, up to 4 either way from its own knob plus up to 1 from P[0]; P[15]=1
    // with P[0]=0.5 gives 4.
    tune1 = static_cast<float>((static_cast<double>(P[15]) - 0.5) * 8.0 + (static_cast<double>(P[0]) - 0.5) * 2.0);
    tune2 = static_cast<float>((static_cast<double>(P[20]) - 0.5) * 8.0 + (static_cast<double>(P[0]) - 0.5) * 2.0);

    range1 *= in.bendRatio;
    range2 *= in.bendRatio;

    vcfAttack = envelopeTime(P[48], 9.0);
    vcfDecay = envelopeTime(P[49], 8.0);
    vcfRelease = envelopeTime(P[51], 7.0);
    vcfAccentDecay = envelopeTime(P[40], 8.0);
    vcaAttack = envelopeTime(P[44], 9.0);
    vcaDecay = envelopeTime(P[45], 8.0);
    vcaRelease = envelopeTime(P[47], 7.0);
}

}  // namespace render
