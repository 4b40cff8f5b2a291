/*
 * Builds the per-block constants from one set of inputs. compute first clamps every parameter into
 * P, then derives each value from P and the rate, tempo, sync flag and bend ratio it is given. The
 * free functions turn a parameter into a curve value or a tempo multiplier, and compute uses them
 * for the resonance map, the MG rate and the envelope times. Nothing is kept from one call to the
 * next, except that P and every derived field are rewritten.
 */
#include "tarvon2/engine/render/BlockConstants.h"

#include <cmath>

#include "tarvon2/dsp/base/DspMath.h"
#include "tarvon2/registry/TarvonRegistry.h"

namespace render {

namespace {
// Index truncate(p × 14) picks an entry: p = 0 gives 1/8, p = 0.5 gives index 7 (1.0), and p = 1
// gives index 14 (8.0); the double table holds the same ratios at double precision.
constexpr float kMultipliers[15] = {1.0f / 8, 1.0f / 7, 1.0f / 6, 1.0f / 5, 1.0f / 4, 1.0f / 3, 1.0f / 2,
                                    1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f};
constexpr double kMultipliersD[15] = {1.0 / 8, 1.0 / 7, 1.0 / 6, 1.0 / 5, 1.0 / 4, 1.0 / 3, 1.0 / 2,
                                      1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0};
}  // namespace

float ResonanceEnvelopeMapping(float x) {
    // Zero up to one half, then sqrt((x − 0.5) × 2): x = 0.75 gives about 0.707, and x = 1 gives
    // 1.
    if (x < 0.5f) return 0.0f;
    return static_cast<float>(std::sqrt((static_cast<double>(x) - 0.5) * 2.0));
}

float EnvelopeModulationMapping(float x) {
    // The input is clamped to 0..1 first. v = 0 gives 39/130 − 0.3 = 0, v = 0.5 gives 0.1875, and
    // v = 1 gives 1.3 − 0.3 = 1.
    const double v = x < 0.0f ? 0.0 : (x > 1.0f ? 1.0 : static_cast<double>(x));
    return static_cast<float>(39.0 / (130.0 - 100.0 * v) - 0.3);
}

float envelopeTime(float p, double k) { return static_cast<float>(std::exp(-k * (1.0 - p) + 4.0 * p)); }

float tempoMultiplier(float p) { return kMultipliers[dsp::safe_index(static_cast<double>(p) * 14.0, 15)]; }
double tempoMultiplierDouble(float p) { return kMultipliersD[dsp::safe_index(static_cast<double>(p) * 14.0, 15)]; }

void BlockConstants::compute(const BlockInputs& in) {
    // Parameters are 0..1, but a host may store any float: one far outside
    // (or NaN) drives filters and feedback paths past recovery, so a value
    // is taken within 0..1 here, NaN as 0.
    for (int i = 0; i < kNumParameters; ++i) {
        const float v = in.parameters[i];
        // A NaN fails v >= 0 and so becomes 0, like any negative value; anything above 1 becomes
        // 1.
        P[i] = !(v >= 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v);
    }
    rate = in.rate;
    nyquist = rate / 2.0f;
    quarter = rate / 4.0f;
    invRate = 1.0f / rate;

    resMap = ResonanceEnvelopeMapping(P[tarvon::kFilterResonance]);
    const double r = rate;
    // This is ln10 / (rate × T), where T blends 0.52 ms and 61 ms by resMap. With resMap = 0 at
    // 44100 Hz it is about 2.3026 / 22.93 ≈ 0.100.
    accentRise = dsp::kLn10 / (r * ((1.0 - resMap) * 0.00052 + resMap * 0.061));
    accentFall = dsp::kLn10 / (r * ((1.0 - P[tarvon::kAccentDecay]) * 0.00052 + P[tarvon::kAccentDecay]));
    cS = 0.0007;
    cM = 0.07;
    cShaper = 0.005;

    mgWave = dsp::safe_trunc(static_cast<double>(P[tarvon::kMgWave]) * 4.0, -1000, 1000);
    mgAmount = P[tarvon::kMgAmount];
    // Synced, the rate is the multiplier × tempo / 60: p = 0.5 at 120 bpm gives 2. Free, it is 0.1
    // × 2^(14p), which runs from 0.1 at p = 0 to 1638.4 at p = 1.
    if (in.mgTempoSync)
        mgRate = static_cast<double>(tempoMultiplier(P[tarvon::kMgFrequency])) * in.tempo / 60.0;
    else
        mgRate = 0.1 * std::pow(2.0, 14.0 * P[tarvon::kMgFrequency]);

    // Linear blend of the coefficients for a 10 ms glide (at p = 0) and a 1 s glide (at p = 1).
    glideCoef = (dsp::kLn10 / (r * 0.01)) * (1.0 - P[tarvon::kGlideTime]) + (dsp::kLn10 / (r * 1.0)) * P[tarvon::kGlideTime];

    vco1Wave = dsp::safe_trunc(static_cast<double>(P[tarvon::kVco1Waveform]) * 4.0, -1000, 1000);
    vco2Wave = dsp::safe_trunc(static_cast<double>(P[tarvon::kVco2Waveform]) * 4.0, -1000, 1000);
    // Footage 16', 8', 4'; a value out of 0..1 stays within those three.
    range1 = static_cast<double>(1 << dsp::safe_trunc(static_cast<double>(P[tarvon::kVco1Range]) * 2.0, 0, 2));
    range2 = static_cast<double>(1 << dsp::safe_trunc(static_cast<double>(P[tarvon::kVco2Range]) * 2.0, 0, 2));
    // Fine tune spans ±4 and master tuning ±1 around their midpoints, so tune1 lies within ±5.
    tune1 = static_cast<float>((static_cast<double>(P[tarvon::kVco1FineTune]) - 0.5) * 8.0 + (static_cast<double>(P[tarvon::kMasterTuning]) - 0.5) * 2.0);
    tune2 = static_cast<float>((static_cast<double>(P[tarvon::kVco2FineTune]) - 0.5) * 8.0 + (static_cast<double>(P[tarvon::kMasterTuning]) - 0.5) * 2.0);

    // The bend ratio scales both ranges after the footage is chosen, so the bend applies equally
    // to either oscillator.
    range1 *= in.bendRatio;
    range2 *= in.bendRatio;

    vcfAttack = envelopeTime(P[tarvon::kVcfAttack], 9.0);
    vcfDecay = envelopeTime(P[tarvon::kVcfDecay], 8.0);
    vcfRelease = envelopeTime(P[tarvon::kVcfRelease], 7.0);
    vcfAccentDecay = envelopeTime(P[tarvon::kAccentDecay], 8.0);
    vcaAttack = envelopeTime(P[tarvon::kVcaAttack], 9.0);
    vcaDecay = envelopeTime(P[tarvon::kVcaDecay], 8.0);
    vcaRelease = envelopeTime(P[tarvon::kVcaRelease], 7.0);
}

}  // namespace render
