#pragma once
// A one-pole smoother held on one target with one coefficient settles into
// the ripple of its anti-denormal offset: its value then alternates between
// two numbers for as long as nothing changes. Stepping it costs a whole
// chain of waiting per sample for no new information; once the ripple is
// reached, the rest of a block is the same pair again and again.
//
// The step is a function of the value and the offset, and the offset only
// flips: when the value after a step equals the value two steps before,
// the state has come round and repeats with period two from there. Found on
// a copy, so a smoother that has not settled is stepped as usual.

#include <cstring>

#include "tarvon2/dsp/base/TIntegrator.h"

namespace dsp {

template <typename T>
struct Ripple {
    T first;    // the value after the next step
    T second;   // the value after the one after
};

// Whether `s` stepping toward x with coefficient c is settled from its next
// step on; then `ripple` holds the two values it alternates between.
template <typename T>
bool settledRipple(const TIntegrator<T>& s, T x, T c, Ripple<T>& ripple) {
    TIntegrator<T> probe = s;
    const T a = probe.QIntegrate(x, c);
    const T b = probe.QIntegrate(x, c);
    const T again = probe.QIntegrate(x, c);
    // Bit for bit: 0 and -0 are different states; NaN never settles.
    if (!(again == a) || std::memcmp(&again, &a, sizeof a) != 0) return false;
    ripple = {a, b};
    return true;
}

// The output of step i of a settled smoother (counted from 0).
template <typename T>
T rippleAt(const Ripple<T>& ripple, long i) {
    return i % 2 == 0 ? ripple.first : ripple.second;
}

// The state a settled smoother has after n steps.
template <typename T>
void endRipple(TIntegrator<T>& s, const Ripple<T>& ripple, long n) {
    if (n > 0) s.SetState(rippleAt(ripple, n - 1), n % 2 != 0 ? -s.GetOffset() : s.GetOffset());
}

// The outputs of steps from .. from + count - 1 of a settled smoother, a
// pair at a time.
template <typename T, typename Out>
void writeRipple(const Ripple<T>& ripple, long from, Out* out, long count) {
    const Out even = static_cast<Out>(ripple.first), odd = static_cast<Out>(ripple.second);
    const Out a = from % 2 == 0 ? even : odd, b = from % 2 == 0 ? odd : even;
    long i = 0;
    for (; i + 1 < count; i += 2) {
        out[i] = a;
        out[i + 1] = b;
    }
    if (i < count) out[i] = a;
}

// n steps of a settled smoother: the outputs alternate from the first value,
// and the state ends where n steps would leave it.
template <typename T, typename Out>
void fillRipple(TIntegrator<T>& s, const Ripple<T>& ripple, Out* out, long n) {
    writeRipple(ripple, 0, out, n);
    endRipple(s, ripple, n);
}

// n steps toward x with coefficient c into out: filled from the ripple
// when settled, else stepped.
template <typename T, typename Out>
void smoothConstant(TIntegrator<T>& s, T x, T c, Out* out, long n) {
    Ripple<T> ripple;
    if (settledRipple(s, x, c, ripple)) {
        fillRipple(s, ripple, out, n);
        return;
    }
    TIntegrator<T> local = s;   // in a register while the loop runs
    for (long i = 0; i < n; ++i) out[i] = static_cast<Out>(local.QIntegrate(x, c));
    s = local;
}

}  // namespace dsp
