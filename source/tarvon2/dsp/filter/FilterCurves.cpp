#include "tarvon2/dsp/filter/FilterCurves.h"

// How the curves are made
// -----------------------
// Each curve is fixed at a few rows (the literal rows below, except the two
// marked "derived"). Between rows it is a monotone piecewise cubic
// (Fritsch-Carlson/Butland, as PCHIP): the slope at an inner row is the
// weighted harmonic mean of the two neighbouring chord slopes, or 0 where the
// curve turns; the slope at row 0 is the three-point end slope limited to 3x
// the first chord; the slope at the last row is 0. Such a curve is smooth
// (continuous slope), rises or falls monotonically from one row to the next
// and never leaves the range of the two rows around it, so a row that is a
// maximum (index 284) stays the maximum. From the last row (402) on both
// curves are constant.
//
// The feedback curve carries a stability constraint: in modes without
// saturation, 4 x tarvon_septab(g) is the whole loop gain at full resonance.
// With one Runge-Kutta step per stage, a stage moves by c = g - g^2/2 + g^3/6
// - g^4/24 of its distance per sample; above g ~ 1.15 the loop's phase
// reaches -180 degrees only at half the sample rate, where a stage's gain is
// c / (2 - c), so the loop self-oscillates there once the feedback gain
// reaches ((2 - c) / c)^4. The fixed rows at 284 and 384 alone would carry a
// monotone curve up to 8 % above that limit in between; the two derived rows
// (320, and 357 where a cutoff voltage of 1 lands) sit at 0.96 of it, the
// margin the fixed rows keep below 284, so the plain modes stay just short
// of self-oscillation over the whole cutoff range (the row at 384, itself
// just above the limit, lies beyond g = 1.4 and is never reached).

namespace {

struct Row {
    int index;
    double value;
};

struct Curve {
    float v[kFilterCurveEntries];
};

constexpr double stageStep(double g) {
    return g - g * g / 2.0 + g * g * g / 6.0 - g * g * g * g / 24.0;
}

// Feedback gain / 4 at 0.96 of the loop gain that self-oscillates at half the
// sample rate.
constexpr double belowNyquistOscillation(int index) {
    const double c = stageStep(index / 256.0);
    const double r = (2.0 - c) / c;
    return 0.96 * r * r * r * r / 4.0;
}

constexpr double absolute(double x) { return x < 0.0 ? -x : x; }

template <int N>
constexpr Curve monotoneCurve(const Row (&rows)[N]) {
    double chord[N - 1] = {};
    double slope[N] = {};
    for (int k = 0; k + 1 < N; ++k)
        chord[k] = (rows[k + 1].value - rows[k].value) / (rows[k + 1].index - rows[k].index);
    for (int k = 1; k + 1 < N; ++k) {
        const double h0 = rows[k].index - rows[k - 1].index;
        const double h1 = rows[k + 1].index - rows[k].index;
        if (chord[k - 1] * chord[k] <= 0.0) {
            slope[k] = 0.0;
        } else {
            const double w1 = 2.0 * h1 + h0;
            const double w2 = h1 + 2.0 * h0;
            slope[k] = (w1 + w2) / (w1 / chord[k - 1] + w2 / chord[k]);
        }
    }
    {
        const double h0 = rows[1].index - rows[0].index;
        const double h1 = rows[2].index - rows[1].index;
        double s = ((2.0 * h0 + h1) * chord[0] - h0 * chord[1]) / (h0 + h1);
        if (s * chord[0] <= 0.0)
            s = 0.0;
        else if (chord[0] * chord[1] <= 0.0 && absolute(s) > absolute(3.0 * chord[0]))
            s = 3.0 * chord[0];
        slope[0] = s;
    }
    slope[N - 1] = 0.0;

    Curve curve{};
    int k = 0;
    for (int i = 0; i < kFilterCurveEntries; ++i) {
        if (i >= rows[N - 1].index) {
            curve.v[i] = static_cast<float>(rows[N - 1].value);
            continue;
        }
        while (i >= rows[k + 1].index) ++k;
        const double h = rows[k + 1].index - rows[k].index;
        const double t = (i - rows[k].index) / h;
        const double t2 = t * t, t3 = t2 * t;
        const double value = (2.0 * t3 - 3.0 * t2 + 1.0) * rows[k].value +
                             (t3 - 2.0 * t2 + t) * h * slope[k] +
                             (-2.0 * t3 + 3.0 * t2) * rows[k + 1].value +
                             (t3 - t2) * h * slope[k + 1];
        curve.v[i] = static_cast<float>(value);
    }
    return curve;
}

constexpr Row kFeedbackRows[] = {
    {0, 0.719616},   {11, 0.803475},  {32, 0.979195},  {64, 1.212544},
    {128, 1.688305}, {192, 2.340307}, {256, 3.258755}, {284, 3.715522},
    {320, belowNyquistOscillation(320)},   // derived
    {357, belowNyquistOscillation(357)},   // derived
    {384, 2.380401}, {402, 2.282955},
};

constexpr Row kOutputGainRows[] = {
    {0, 0.821718},   {11, 1.418410},  {32, 1.171522},  {64, 1.243112},
    {128, 1.551054}, {192, 2.247974}, {256, 3.297470}, {284, 3.512156},
    {384, 2.756905}, {402, 2.830727},
};

constexpr Curve kFeedbackCurve = monotoneCurve(kFeedbackRows);
constexpr Curve kOutputGainCurve = monotoneCurve(kOutputGainRows);

struct CurvePairs {
    float v[2 * kFilterCurveEntries];
};

constexpr CurvePairs interleave(const Curve& a, const Curve& b) {
    CurvePairs pairs{};
    for (int i = 0; i < kFilterCurveEntries; ++i) {
        pairs.v[2 * i] = a.v[i];
        pairs.v[2 * i + 1] = b.v[i];
    }
    return pairs;
}

constexpr CurvePairs kCurvePairs = interleave(kFeedbackCurve, kOutputGainCurve);

}  // namespace

const float (&tarvon_septab)[kFilterCurveEntries] = kFeedbackCurve.v;
const float (&tarvon_amptab)[kFilterCurveEntries] = kOutputGainCurve.v;
const float (&tarvon_curvepairs)[2 * kFilterCurveEntries] = kCurvePairs.v;
