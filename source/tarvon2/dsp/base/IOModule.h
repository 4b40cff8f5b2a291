#pragma once
// Base of every synthesis module: up to 16 input and 16 output buffer
// pointers and one block operation. Modules never own their buffers; the
// render loop attaches them before every block. A null input means nothing
// is patched there and each module decides what that means.

#include <atomic>

class IOModule {
public:
    static constexpr int kMaxPorts = 16;

    IOModule();
    virtual ~IOModule();
    IOModule(const IOModule&) = delete;
    IOModule& operator=(const IOModule&) = delete;

    virtual void blockProcess(long n);
    virtual void getInputName(int index, char* text);   // text must hold 15 bytes
    virtual void getOutputName(int index, char* text);

    // Slot must be 0..15; out-of-range slots are ignored rather than
    // written past the arrays.
    void setInput(int i, float* p);
    void setOutput(int i, float* p);

    float* getInput(int i) const { return (i >= 0 && i < kMaxPorts) ? inputs[i] : nullptr; }
    float* getOutput(int i) const { return (i >= 0 && i < kMaxPorts) ? outputs[i] : nullptr; }
    int getInputCount() const { return inputCount; }
    int getOutputCount() const { return outputCount; }

    // Process-wide sample rate, shared by every instance. Written when a
    // host sets a rate, read by modules on the audio thread. A rate outside
    // the usable range is refused and the previous one kept: every module
    // divides by it, and below the minimum the fastest envelope and lag
    // times would need steps larger than one sample can take.
    static constexpr double kMinSampleRate = 8000.0;
    static constexpr double kMaxSampleRate = 1.0e7;
    static bool isUsableSampleRate(double rate) { return rate >= kMinSampleRate && rate <= kMaxSampleRate; }
    static void setSampleRate(float rate);
    static double processSampleRate() { return smp_frq.load(std::memory_order_relaxed); }
    static double processSampleRateInverse() { return oo_smp_frq.load(std::memory_order_relaxed); }

    static std::atomic<double> smp_frq;
    static std::atomic<double> oo_smp_frq;

    // The rate this module runs at: the one its owner handed it, so that
    // engines at different rates in one process do not detune each other;
    // the process-wide rate until then. An unusable rate is refused.
    void setModuleSampleRate(double rate);
    double sampleRate() const {
        const double own = ownRate.load(std::memory_order_relaxed);
        return own > 0.0 ? own : processSampleRate();
    }
    double sampleRateInverse() const {
        const double own = ownRateInverse.load(std::memory_order_relaxed);
        return own > 0.0 ? own : processSampleRateInverse();
    }

protected:
    int inputCount;
    int outputCount;
    float* inputs[kMaxPorts];
    float* outputs[kMaxPorts];

private:
    std::atomic<double> ownRate{0.0};          // 0: none handed yet
    std::atomic<double> ownRateInverse{0.0};
};
