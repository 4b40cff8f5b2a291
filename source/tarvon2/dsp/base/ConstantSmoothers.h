#pragma once
// Smoothers that each hold one target and one coefficient for a whole
// block: those already settled into the ripple around their target are
// filled from it, the others step side by side in OnePoleLanes. Every
// smoother's output and end state are what it gives stepped alone.

#include "tarvon2/dsp/base/OnePoleLanes.h"
#include "tarvon2/dsp/base/SettledRipple.h"
#include "tarvon2/dsp/base/TIntegrator.h"

namespace dsp {

template <typename T, int PerVector, int MaxVectors>
class ConstantSmoothers {
public:
    using Lanes = OnePoleLanes<T, PerVector, MaxVectors>;
    static constexpr int kMaxSmoothers = Lanes::kMaxLanes;

    // Adds a smoother (at most kMaxSmoothers), stepped toward target with
    // coeff into out. Outputs are written in the order added, so a buffer
    // two smoothers share ends with the later one's values.
    void add(TIntegrator<T>& smoother, T target, T coeff, float* out) {
        Entry& e = entries[count++];
        e.smoother = &smoother;
        e.out = out;
        if (settledRipple(smoother, target, coeff, e.ripple)) {
            e.lane = -1;
        } else {
            e.lane = stepping;
            lanes.set(stepping++, smoother.GetValue(), smoother.GetOffset(), target, coeff);
        }
    }

    // n steps of every smoother added; their states end where n steps leave them.
    void run(long n) {
        for (long done = 0; done < n;) {
            const int m = static_cast<int>(n - done < Lanes::kChunk ? n - done : Lanes::kChunk);
            lanes.step(m);
            for (int k = 0; k < count; ++k) {
                const Entry& e = entries[k];
                float* out = e.out + done;
                if (e.lane < 0) {
                    writeRipple(e.ripple, done, out, m);
                } else {
                    for (int i = 0; i < m; ++i) out[i] = static_cast<float>(lanes.at(i, e.lane));
                }
            }
            done += m;
        }
        for (int k = 0; k < count; ++k) {
            const Entry& e = entries[k];
            if (e.lane < 0)
                endRipple(*e.smoother, e.ripple, n);
            else
                e.smoother->SetState(lanes.value(e.lane), lanes.offset(e.lane));
        }
    }

private:
    struct Entry {
        TIntegrator<T>* smoother;
        float* out;
        Ripple<T> ripple;
        int lane;   // -1: settled, filled from its ripple
    };
    Lanes lanes;
    Entry entries[kMaxSmoothers];
    int count = 0;
    int stepping = 0;
};

}  // namespace dsp
