/*
 * Allocates the lanes' buffers and runs the lanes that voices have claimed. The amplifier lags run
 * either inside the filters' group loop or in a loop of their own, unrolled for the claimed count.
 * The filters then run as one group, and each lane's filter output times its gain is added into
 * both outputs. run() resets the claim count, so the next voices claim lanes from the first one
 * again.
 */
#include "tarvon2/engine/render/FilterLanes.h"

bool FilterLanes::allocate(BufferManager<float>& m, long n) {
    constexpr long kAlignment = 32;
    bool ok = true;
    for (Lane& l : lanes) {
        // The allocation is called before "&& ok", so one failure does not skip the buffers still
        // to come.
        ok = m.allocbuf(&l.filterIn, n, 1, kAlignment) && ok;
        ok = m.allocbuf(&l.cutoffCv, n, 1, kAlignment) && ok;
        ok = m.allocbuf(&l.filterOut, n, 1, kAlignment) && ok;
        for (float*& s : l.scratch) ok = m.allocbuf(&s, n, 1, kAlignment) && ok;
        // Two float channels per sample give the byte room of one double per sample, which gain()
        // reads; the 32-byte alignment keeps those doubles aligned.
        ok = m.allocbuf(&l.gainStorage, n, 2, kAlignment) && ok;
    }
    if (!ok) lanes[0].filterIn = nullptr;   // next() then reports no lanes
    return ok;
}

namespace {

// M amplifier lags side by side over n samples, each turning its input
// into its gain in place; unrolled, so the states stay in registers.
template <int M>
void lagLanes(TIntegrator<double>* const* states, double* const* gains, int n, double coefficient) {
    // The states and pointers are copied into local arrays of compile-time size, then written back
    // once after the loop.
    TIntegrator<double> lag[M];
    double* gain[M];
    for (int l = 0; l < M; ++l) {
        lag[l] = *states[l];
        gain[l] = gains[l];
    }
    for (int i = 0; i < n; ++i) {
#pragma GCC unroll 8
        for (int l = 0; l < M; ++l) gain[l][i] = lag[l].QIntegrate(gain[l][i], coefficient);
    }
    for (int l = 0; l < M; ++l) *states[l] = lag[l];
}

}  // namespace

void FilterLanes::runLags(int n) {
    static_assert(kLanes == 8, "one case per lane count");
    // Each case passes the count as a template argument, so the inner loop has a fixed length and
    // can unroll; the default case covers eight lanes.
    switch (count) {
        case 0: break;
        case 1: lagLanes<1>(lags.state, lags.signal, n, lags.coefficient); break;
        case 2: lagLanes<2>(lags.state, lags.signal, n, lags.coefficient); break;
        case 3: lagLanes<3>(lags.state, lags.signal, n, lags.coefficient); break;
        case 4: lagLanes<4>(lags.state, lags.signal, n, lags.coefficient); break;
        case 5: lagLanes<5>(lags.state, lags.signal, n, lags.coefficient); break;
        case 6: lagLanes<6>(lags.state, lags.signal, n, lags.coefficient); break;
        case 7: lagLanes<7>(lags.state, lags.signal, n, lags.coefficient); break;
        default: lagLanes<8>(lags.state, lags.signal, n, lags.coefficient); break;
    }
}

void FilterLanes::run(float* out0, float* out1, int n, double lagCoefficient, bool lagsInFilterLoop) {
    // This is true only when at least one lane is claimed and every claimed lane has a lag; one
    // null lag sends the whole group down the unlagged path.
    bool lagged = count > 0;
    for (int l = 0; l < count; ++l) lagged = lagged && lags.state[l] != nullptr;
    lags.coefficient = lagCoefficient;
    if (!lagged) {
        Filter::blockProcessGroup(filters, count, n);
    } else if (!lagsInFilterLoop || !Filter::blockProcessGroup(filters, count, n, lags)) {
        runLags(n);
        if (!lagsInFilterLoop) Filter::blockProcessGroup(filters, count, n);
    }
    for (int l = 0; l < count; ++l) {
        const float* y = lanes[l].filterOut;
        const double* g = lanes[l].gain();
        for (int i = 0; i < n; ++i) {
            // The gain is a double; the product is rounded to float once, and that same value is
            // added to both outputs.
            const float v = static_cast<float>(y[i] * g[i]);
            out0[i] += v;
            out1[i] += v;
        }
    }
    count = 0;
}
