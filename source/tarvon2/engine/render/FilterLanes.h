#pragma once
// Voices whose filters run together. Every other stage of a voice shares
// the engine's render buffers, one voice after the other; the ladder's
// per-sample chain is the exception: alone it leaves the processor waiting
// on each step, so up to kLanes voices leave their filter input, cutoff and
// amplifier gain in a lane of their own, and the lanes' filters then run
// side by side. Each voice's result is added to the output in voice order,
// as if it had been rendered alone.

#include "tarvon2/dsp/filter/Filter.h"
#include "tarvon2/engine/render/BufferManager.h"

class FilterLanes {
public:
    static constexpr int kLanes = Filter::kMaxGroup;

    struct Lane {
        float* filterIn = nullptr;
        float* cutoffCv = nullptr;
        float* filterOut = nullptr;
        float* scratch[4] = {};
        float* gainStorage = nullptr;   // two floats per sample: one double
        double* gain() const { return reinterpret_cast<double*>(gainStorage); }
    };

    // The lanes' buffers, from the engine's buffer manager (which also
    // re-sizes them with the block size). False when one failed.
    bool allocate(BufferManager<float>& manager, long blockSize);

    // The lane the next voice fills; null when the buffers are missing.
    Lane* next() { return lanes[0].filterIn ? &lanes[count] : nullptr; }
    // Claims the next lane for the voice whose filter reads it (wired to the
    // lane's buffers); lag: the voice's amplifier lag, which turns the
    // lane's gain input into its gain when the lanes run, or null when the
    // gain is final already. True when all lanes are taken and must be run.
    bool claim(Filter* filter, TIntegrator<double>* lag) {
        lags.state[count] = lag;
        lags.signal[count] = lanes[count].gain();
        filters[count++] = filter;
        return count == kLanes;
    }
    // Runs the claimed lanes' amplifier lags (each with lagCoefficient) and
    // filters, and adds filter output x gain to both outputs, lane by lane.
    // The lags step side by side, in the filters' own loop where the
    // filters run in lanes and lagsInFilterLoop is set.
    void run(float* out0, float* out1, int n, double lagCoefficient, bool lagsInFilterLoop);

private:
    void runLags(int n);

    Lane lanes[kLanes];
    Filter* filters[kLanes] = {};
    Filter::Lags lags;
    int count = 0;
};
