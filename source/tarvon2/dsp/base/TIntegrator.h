#pragma once
// One-pole integrator: the smoother of nearly every module and, in its
// Runge-Kutta form, one stage of the ladder filter. The offset keeps the
// state away from denormals; its sign flips at every step.

template <typename T>
class TIntegrator {
public:
    TIntegrator() : value(0), offset(static_cast<T>(1e-5)) {}

    void Load(double v) { value = static_cast<T>(v); }
    T GetValue() const { return value; }

    T QIntegrate(T x, T c) {
        const T xo = x + offset;
        value = value + (xo - value) * c;
        offset = -offset;
        return value;
    }

    // One classic fourth-order Runge-Kutta step of dy/dt = g (x - y), step 1.
    float Integrate(float x, float g) {
        const float xo = x + static_cast<float>(offset);
        offset = -offset;
        value = static_cast<T>(RungeKuttaStep(xo, static_cast<float>(value), g));
        return static_cast<float>(value);
    }

    // The step's arithmetic from state v towards xo (the input with the
    // offset added), for callers that keep the state of several
    // integrators side by side.
    //
    // k2 and k3 are computed in double and rounded to float. Their rounded
    // values reach the double sums through k + k, a float sum that is exact:
    // GCC 12 at -O3, vectorising the filter's lanes in pairs, folds a float
    // rounding followed directly by a widening back to double into nothing,
    // so lanes run that way kept the unrounded values and drifted from a
    // filter run alone. (2k)/4 and 2k are the values k/2 and 2k the step
    // asks for, bit for bit.
    [[gnu::always_inline]] static float RungeKuttaStep(float xo, float v, float g) {
        const double gd = g, xd = xo, vd = v;
        const float k1 = (xo - v) * g;
        const float k2 = static_cast<float>(gd * (xd - (vd + static_cast<double>(k1) * 0.5)));
        const double twoK2 = static_cast<double>(k2 + k2);
        const float k3 = static_cast<float>(gd * (xd - (vd + twoK2 * 0.25)));
        const double twoK3 = static_cast<double>(k3 + k3);
        const float k4 = (xo - (v + k3)) * g;
        return static_cast<float>(vd + (static_cast<double>(k1) + twoK2 + twoK3 + static_cast<double>(k4)) * 0.16666666666666666);
    }

    // With x held over the step the equation is linear, and the four
    // evaluations above collapse exactly into v + c (x' - v), with this c:
    // the same step, one evaluation (the ladder steps its stages so).
    [[gnu::always_inline]] static double RungeKuttaFactor(float g) {
        const double gd = g;
        return gd * (1.0 + gd * (-0.5 + gd * (1.0 / 6.0 + gd * (-1.0 / 24.0))));
    }

    T GetOffset() const { return offset; }
    void SetState(T v, T o) {
        value = v;
        offset = o;
    }

private:
    T value;
    T offset;
};

// Values the engine only constructs and destroys.
template <int Bits>
struct FixedPointInt {
    int value = 0;
};

template <typename T>
struct SlewRateLimiter {
    T value = 0;
    T sampleRate = 44100.0;
    T rise = 1.0;
    T fall = 1.0;
};
