#include "tarvon2/engine/render/FilterLanes.h"

bool FilterLanes::allocate(BufferManager<float>& m, long n) {
    constexpr long kAlignment = 32;
    bool ok = true;
    for (Lane& l : lanes) {
        ok = m.allocbuf(&l.filterIn, n, 1, kAlignment) && ok;
        ok = m.allocbuf(&l.cutoffCv, n, 1, kAlignment) && ok;
        ok = m.allocbuf(&l.filterOut, n, 1, kAlignment) && ok;
        for (float*& s : l.scratch) ok = m.allocbuf(&s, n, 1, kAlignment) && ok;
        ok = m.allocbuf(&l.gainStorage, n, 2, kAlignment) && ok;
    }
    if (!ok) lanes[0].filterIn = nullptr;   // next() then reports no lanes
    return ok;
}

void FilterLanes::run(float* out0, float* out1, int n) {
    Filter::blockProcessGroup(filters, count, n);
    for (int l = 0; l < count; ++l) {
        const float* y = lanes[l].filterOut;
        const double* g = lanes[l].gain();
        for (int i = 0; i < n; ++i) {
            const float v = static_cast<float>(y[i] * g[i]);
            out0[i] += v;
            out1[i] += v;
        }
    }
    count = 0;
}
