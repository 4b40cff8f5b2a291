#include "mycommon/dsp/FIRfilter.h"

const double fir1_33[33] = {
    0.0, -0.00188787839582, 0.0, 0.003862478304199, 0.0, -0.008242466596548,
    0.0, 0.015947113970594, 0.0, -0.028676559233976, 0.0, 0.050718561562229,
    0.0, -0.098015907472862, 0.0, 0.315941764435879, 0.500705786852609,
    0.315941764435879, 0.0, -0.098015907472862, 0.0, 0.050718561562229,
    0.0, -0.028676559233976, 0.0, 0.015947113970594, 0.0, -0.008242466596548,
    0.0, 0.003862478304199, 0.0, -0.00188787839582, 0.0};

FIRfilter::FIRfilter() : count(0), history(kDefaultHistory, 0.0), coefficients(nullptr) {}

FIRfilter::FIRfilter(const double* taps, int n)
    : count(taps && n > 0 ? n : 0),
      history(static_cast<std::size_t>(count) + 1 > static_cast<std::size_t>(kHalfBandTaps)
                  ? static_cast<std::size_t>(count) + 1
                  : static_cast<std::size_t>(kHalfBandTaps),
              0.0),
      coefficients(count ? taps : nullptr) {}

void FIRfilter::push(double x) {
    // Only the inputs any step reads are kept moving.
    const int keep = count > kHalfBandTaps ? count : kHalfBandTaps;
    for (int j = keep - 1; j >= 1; --j) history[j] = history[j - 1];
    history[0] = x;
}

double FIRfilter::Process(double x, const double* table, int) {
    double y = table[16] * history[16];
    for (int j = 1; j < kHalfBandTaps; j += 2) y += table[j] * history[j];
    push(x);
    return y;
}

double FIRfilter::Process33(double x) { return Process(x, fir1_33, kHalfBandTaps); }

double FIRfilter::Process(double x) {
    double y = 0.0;
    if (count > 0) {
        y = coefficients[0] * x;
        for (int i = 1; i < count; ++i) y += coefficients[i] * history[i - 1];
    }
    push(x);
    return y;
}
