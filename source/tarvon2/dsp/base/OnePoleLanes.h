#pragma once
// One-pole smoothers stepped side by side, several to a register. Each
// element does exactly what TIntegrator<T>::QIntegrate does toward its own
// fixed target with its own fixed coefficient, so every lane gets the
// values it would get alone; the lanes only share the loop, and the chains
// that each step waits on fill each other's waiting time.

namespace dsp {

template <typename T, int PerVector, int MaxVectors>
class OnePoleLanes {
public:
    typedef T Vec __attribute__((vector_size(sizeof(T) * PerVector)));
    static constexpr int kMaxLanes = PerVector * MaxVectors;
    static_assert(MaxVectors >= 1 && MaxVectors <= 8, "one case per vector count");
    // Samples stepped between two hand-overs of the values.
    static constexpr int kChunk = 32;

    // Lane l: its smoother's value and offset, its target and coefficient.
    void set(int l, T value, T offset, T target, T coeff) {
        values[l / PerVector][l % PerVector] = value;
        offsets[l / PerVector][l % PerVector] = offset;
        targets[l / PerVector][l % PerVector] = target;
        coeffs[l / PerVector][l % PerVector] = coeff;
        if (l / PerVector + 1 > vectors) vectors = l / PerVector + 1;
    }
    T value(int l) const { return values[l / PerVector][l % PerVector]; }
    T offset(int l) const { return offsets[l / PerVector][l % PerVector]; }

    // Steps every lane in use m times (m at most kChunk); the value of
    // lane l after step i is then at(i, l).
    void step(int m) {
        switch (vectors) {
            case 0: break;
            case 1: stepVectors<1>(m); break;
            case 2: stepVectors<upTo(2)>(m); break;
            case 3: stepVectors<upTo(3)>(m); break;
            case 4: stepVectors<upTo(4)>(m); break;
            case 5: stepVectors<upTo(5)>(m); break;
            case 6: stepVectors<upTo(6)>(m); break;
            case 7: stepVectors<upTo(7)>(m); break;
            default: stepVectors<MaxVectors>(m); break;
        }
    }
    T at(int i, int l) const { return steps[i][l / PerVector][l % PerVector]; }

private:
    static constexpr int upTo(int v) { return v < MaxVectors ? v : MaxVectors; }

    // V vectors over m samples; unrolled, so the states stay in registers.
    template <int V>
    void stepVectors(int m) {
        Vec value[V], offset[V], target[V], coeff[V];
        for (int v = 0; v < V; ++v) {
            value[v] = values[v];
            offset[v] = offsets[v];
            target[v] = targets[v];
            coeff[v] = coeffs[v];
        }
        for (int i = 0; i < m; ++i) {
#pragma GCC unroll 8
            for (int v = 0; v < V; ++v) {
                const Vec xo = target[v] + offset[v];
                value[v] = value[v] + (xo - value[v]) * coeff[v];
                offset[v] = -offset[v];
                steps[i][v] = value[v];
            }
        }
        for (int v = 0; v < V; ++v) {
            values[v] = value[v];
            offsets[v] = offset[v];
        }
    }

    Vec values[MaxVectors] = {};
    Vec offsets[MaxVectors] = {};
    Vec targets[MaxVectors] = {};
    Vec coeffs[MaxVectors] = {};
    int vectors = 0;
    alignas(sizeof(Vec)) Vec steps[kChunk][MaxVectors];
};

}  // namespace dsp
