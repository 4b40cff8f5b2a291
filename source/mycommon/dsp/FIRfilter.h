#pragma once
// Half-band low-pass FIR used around everything that runs at twice the base
// rate: it removes what lies above the base rate's Nyquist frequency before
// every second sample is dropped (or after zeros are stuffed in).

#include <vector>

// 33-tap symmetric half-band low-pass; the taps sum to 1 and every even
// tap except the centre (16) is zero.
extern const double fir1_33[33];

// The decimator's sums over one stretch of kept results (HalfBandSums.h),
// in two copies with the same results: one for any x86-64 processor, one
// for AVX2, which only a processor that has it may run.
using HalfBandSums = void (*)(const double* odd, const double* even, double* acc);
void halfBandSumsPlain(const double* odd, const double* even, double* acc);
void halfBandSumsAvx2(const double* odd, const double* even, double* acc);

class FIRfilter {
public:
    static constexpr int kHalfBandTaps = 33;

    // The half-band form: a history of zeros and no own coefficients.
    FIRfilter();
    // The general form over a caller's table of `count` taps (kept, not copied).
    FIRfilter(const double* coefficients, int count);
    ~FIRfilter() = default;
    FIRfilter(const FIRfilter&) = delete;
    FIRfilter& operator=(const FIRfilter&) = delete;

    // One half-band step. The output is taken from the history before x is
    // stored, so an impulse shows at step 2 and peaks at step 17.
    double Process33(double x);
    // The same step over a caller's 33-tap table (odd taps and centre); n is unused.
    double Process(double x, const double* table, int n);
    // One step of the general FIR over the object's own taps; the half-band
    // form (no taps) returns 0 and still records x.
    double Process(double x);
    // `pairs` half-band steps over in[0 .. 2 pairs - 1] that keep only every
    // second result: out[k] = gain x (the step taking in[2k + 1]), rounded
    // to float first. The same sums in the same order as stepping one
    // sample at a time, with the dropped results never computed, by the
    // copy of the sums the caller picks.
    void Decimate33(const float* in, long pairs, float* out, float gain, HalfBandSums sums = halfBandSumsPlain);

private:
    // The ring holds every input twice, keep entries apart, so the window
    // of the last keep inputs is always one contiguous run: a step writes
    // two entries instead of moving the whole history.
    void push(double x) {
        head = head == 0 ? keep - 1 : head - 1;
        history[static_cast<std::size_t>(head)] = x;
        history[static_cast<std::size_t>(head + keep)] = x;
    }
    // The last keep inputs, newest first: [0] is the previous input.
    const double* window() const { return history.data() + head; }

    int count;
    int keep;                      // inputs any step reads
    int head;                      // where the window starts in the ring
    std::vector<double> history;   // the ring, 2 x keep entries
    const double* coefficients;
};
