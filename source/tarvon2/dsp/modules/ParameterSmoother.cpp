#include "tarvon2/dsp/modules/ParameterSmoother.h"

#include "tarvon2/dsp/base/SettledRipple.h"

ParameterSmoother::ParameterSmoother() = default;

ParameterSmoother::~ParameterSmoother() = default;

void ParameterSmoother::setParameters(float* out0, float target0, float coeff0,
                                      float* out1, float target1, float coeff1,
                                      float* out2, float target2, float coeff2,
                                      float* out3, float target3, float coeff3) {
    channels[0].out = out0; channels[0].target = target0; channels[0].coeff = coeff0;
    channels[1].out = out1; channels[1].target = target1; channels[1].coeff = coeff1;
    channels[2].out = out2; channels[2].target = target2; channels[2].coeff = coeff2;
    channels[3].out = out3; channels[3].target = target3; channels[3].coeff = coeff3;
}

float ParameterSmoother::getValue(int channel) const {
    return (channel >= 0 && channel < kChannels) ? channels[channel].smoother.GetValue() : 0.0f;
}

void ParameterSmoother::jumpToTargets() {
    for (Channel& c : channels) c.smoother.Load(c.target);
}

void ParameterSmoother::blockProcess(long n) {
    // The channels in locals while the loop runs: the output stores could
    // otherwise alias them and force every step through memory.
    float* out[kChannels];
    float target[kChannels], coeff[kChannels];
    TIntegrator<float> smoother[kChannels];
    for (int c = 0; c < kChannels; ++c) {
        out[c] = channels[c].out;
        target[c] = channels[c].target;
        coeff[c] = channels[c].coeff;
        smoother[c] = channels[c].smoother;
    }
    for (long i = 0; i < n; ++i)
        for (int c = 0; c < kChannels; ++c)
            if (out[c]) out[c][i] = smoother[c].QIntegrate(target[c], coeff[c]);
    for (int c = 0; c < kChannels; ++c) channels[c].smoother = smoother[c];
}

namespace {

// Four channels in one register: the arithmetic of each element is that of
// TIntegrator<float>::QIntegrate, so every channel gets the values it
// would get on its own.
typedef float Float4 __attribute__((vector_size(16)));

constexpr int kMaxLanes = ParameterSmoother::kMaxGroup * ParameterSmoother::kChannels;
constexpr int kMaxVectors = kMaxLanes / 4;
// Samples stepped between two passes that hand the values to the buffers.
constexpr int kChunk = 64;

struct LaneSet {
    Float4 value[kMaxVectors];
    Float4 offset[kMaxVectors];
    Float4 target[kMaxVectors];
    Float4 coeff[kMaxVectors];
};

// V vectors stepped together over m samples; the values of sample i land
// in steps[i], lane by lane.
template <int V>
void stepLanes(LaneSet& s, Float4 (*steps)[kMaxVectors], int m) {
    Float4 value[V], offset[V], target[V], coeff[V];
    for (int v = 0; v < V; ++v) {
        value[v] = s.value[v];
        offset[v] = s.offset[v];
        target[v] = s.target[v];
        coeff[v] = s.coeff[v];
    }
    for (int i = 0; i < m; ++i) {
        // Unrolled, so the states stay in registers.
#pragma GCC unroll 4
        for (int v = 0; v < V; ++v) {
            const Float4 xo = target[v] + offset[v];
            value[v] = value[v] + (xo - value[v]) * coeff[v];
            offset[v] = -offset[v];
            steps[i][v] = value[v];
        }
    }
    for (int v = 0; v < V; ++v) {
        s.value[v] = value[v];
        s.offset[v] = offset[v];
    }
}

}  // namespace

void ParameterSmoother::blockProcessGroup(ParameterSmoother* const* smoothers, int count, long n) {
    if (count > kMaxGroup) {
        blockProcessGroup(smoothers, kMaxGroup, n);
        blockProcessGroup(smoothers + kMaxGroup, count - kMaxGroup, n);
        return;
    }
    // Every channel with a buffer takes a lane, in order, so a buffer two
    // channels share ends with the later channel's value. A channel settled
    // on its target is filled from its ripple; the others step side by side.
    Channel* lane[kMaxLanes];
    bool settled[kMaxLanes];
    dsp::Ripple<float> ripple[kMaxLanes];
    int slot[kMaxLanes];
    int lanes = 0, stepping = 0;
    LaneSet set = {};
    for (int s = 0; s < count; ++s)
        for (Channel& c : smoothers[s]->channels) {
            if (!c.out) continue;
            settled[lanes] = dsp::settledRipple(c.smoother, c.target, c.coeff, ripple[lanes]);
            slot[lanes] = settled[lanes] ? -1 : stepping;
            if (!settled[lanes]) {
                set.value[stepping / 4][stepping % 4] = c.smoother.GetValue();
                set.offset[stepping / 4][stepping % 4] = c.smoother.GetOffset();
                set.target[stepping / 4][stepping % 4] = c.target;
                set.coeff[stepping / 4][stepping % 4] = c.coeff;
                ++stepping;
            }
            lane[lanes++] = &c;
        }
    if (lanes == 0) return;

    const int vectors = (stepping + 3) / 4;
    alignas(16) Float4 steps[kChunk][kMaxVectors];
    for (long done = 0; done < n;) {
        const int m = static_cast<int>(n - done < kChunk ? n - done : kChunk);
        switch (vectors) {
            case 0: break;
            case 1: stepLanes<1>(set, steps, m); break;
            case 2: stepLanes<2>(set, steps, m); break;
            case 3: stepLanes<3>(set, steps, m); break;
            default: stepLanes<4>(set, steps, m); break;
        }
        for (int l = 0; l < lanes; ++l) {
            float* out = lane[l]->out + done;
            const int v = slot[l];
            if (v < 0) {
                for (int i = 0; i < m; ++i) out[i] = dsp::rippleAt(ripple[l], done + i);
            } else {
                for (int i = 0; i < m; ++i) out[i] = steps[i][v / 4][v % 4];
            }
        }
        done += m;
    }
    for (int l = 0; l < lanes; ++l) {
        const int v = slot[l];
        if (v < 0)
            dsp::endRipple(lane[l]->smoother, ripple[l], n);
        else
            lane[l]->smoother.SetState(set.value[v / 4][v % 4], set.offset[v / 4][v % 4]);
    }
}
