#include "mycommon/dsp/FIRfilter.h"

#include "mycommon/dsp/HalfBandSums.h"

#include <algorithm>

const double fir1_33[33] = {
    0.0, -0.00188787839582, 0.0, 0.003862478304199, 0.0, -0.008242466596548,
    0.0, 0.015947113970594, 0.0, -0.028676559233976, 0.0, 0.050718561562229,
    0.0, -0.098015907472862, 0.0, 0.315941764435879, 0.500705786852609,
    0.315941764435879, 0.0, -0.098015907472862, 0.0, 0.050718561562229,
    0.0, -0.028676559233976, 0.0, 0.015947113970594, 0.0, -0.008242466596548,
    0.0, 0.003862478304199, 0.0, -0.00188787839582, 0.0};

FIRfilter::FIRfilter() : FIRfilter(nullptr, 0) {}

FIRfilter::FIRfilter(const double* taps, int n)
    : count(taps && n > 0 ? n : 0),
      keep(count > kHalfBandTaps ? count : kHalfBandTaps),
      head(0),
      history(2 * static_cast<std::size_t>(keep), 0.0),
      coefficients(count ? taps : nullptr) {}

double FIRfilter::Process(double x, const double* table, int) {
    const double* h = window();
    double y = table[16] * h[16];
    for (int j = 1; j < kHalfBandTaps; j += 2) y += table[j] * h[j];
    push(x);
    return y;
}

double FIRfilter::Process33(double x) { return Process(x, fir1_33, kHalfBandTaps); }

double FIRfilter::Process(double x) {
    double y = 0.0;
    if (count > 0) {
        y = coefficients[0] * x;
        const double* h = window();
        for (int i = 1; i < count; ++i) y += coefficients[i] * h[i - 1];
    }
    push(x);
    return y;
}

// A kept result reads the centre tap at an even input and the odd taps at
// odd inputs only, so the inputs are split by parity into two rows, each
// led by the history it needs. Every result then sums its terms in
// Process33's order (centre first, odd taps upwards) over plain rows the
// compiler can run several results at a time on.
void halfBandSumsPlain(const double* __restrict odd, const double* __restrict even, double* __restrict acc) {
    halfband::sums(odd, even, acc);
}

void FIRfilter::Decimate33(const float* in, long pairs, float* out, float gain, HalfBandSums sums) {
    constexpr int kChunk = halfband::kChunk;
    constexpr int kOddPast = halfband::kOddPast, kEvenPast = halfband::kEvenPast;
    double odd[kOddPast + kChunk], even[kEvenPast + kChunk], acc[kChunk];
    while (pairs > 0) {
        const int p = static_cast<int>(std::min<long>(pairs, kChunk));
        // h[j] is the input j + 1 steps back: odd row entries reach 32
        // inputs back, even row entries 16.
        const double* h = window();
        for (int m = 0; m < kOddPast; ++m) odd[m] = h[2 * (kOddPast - m) - 2];
        for (int m = 0; m < kEvenPast; ++m) even[m] = h[2 * (kEvenPast - m) - 1];
        for (int k = 0; k < p; ++k) {
            even[kEvenPast + k] = in[2 * k];
            odd[kOddPast + k] = in[2 * k + 1];
        }
        // A short chunk is padded with zeros: the sums always run over a
        // whole chunk, a fixed count the compiler vectorises without a tail.
        for (int k = p; k < kChunk; ++k) even[kEvenPast + k] = odd[kOddPast + k] = 0.0;
        sums(odd, even, acc);
        // The history as 2p single steps leave it (read before out is
        // written: the caller may decimate in place). Only the last keep
        // inputs stay in the window, so only they are pushed.
        const int steps = 2 * p;
        for (int j = steps > keep ? steps - keep : 0; j < steps; ++j) push(in[j]);
        for (int k = 0; k < p; ++k) out[k] = gain * static_cast<float>(acc[k]);
        in += steps;
        out += p;
        pairs -= p;
    }
}
