/*
 * Holds the port pointers and sample rates every module shares. Ports start null, and each count
 * grows to the highest slot attached plus one. The process-wide rate and its inverse are relaxed
 * atomics stored together. A module's own rate overrides them once it is handed one.
 */
#include "tarvon2/dsp/base/IOModule.h"

#include <cstring>

// The inverse is kept beside the rate, so readers multiply instead of dividing.
std::atomic<double> IOModule::smp_frq{44100.0};
std::atomic<double> IOModule::oo_smp_frq{1.0 / 44100.0};

IOModule::IOModule() : inputCount(0), outputCount(0) {
    for (int i = 0; i < kMaxPorts; ++i) {
        inputs[i] = nullptr;
        outputs[i] = nullptr;
    }
}

IOModule::~IOModule() = default;

void IOModule::blockProcess(long) {}

void IOModule::getInputName(int, char* text) {
    // The terminator is copied too: 14 bytes, within the 15 the header asks for.
    if (text) std::memcpy(text, "Generic input", sizeof("Generic input"));
}

void IOModule::getOutputName(int, char* text) {
    if (text) std::memcpy(text, "Generic output", sizeof("Generic output"));
}

void IOModule::setInput(int i, float* p) {
    if (i < 0 || i >= kMaxPorts) return;
    inputs[i] = p;
    // Counts never shrink: setInput(3, p) on a fresh module gives 4 with slots 0..2 still null,
    // and clearing a slot keeps the count.
    if (inputCount < i + 1) inputCount = i + 1;
}

void IOModule::setOutput(int i, float* p) {
    if (i < 0 || i >= kMaxPorts) return;
    outputs[i] = p;
    if (outputCount < i + 1) outputCount = i + 1;
}

void IOModule::setSampleRate(float rate) {
    const double r = static_cast<double>(rate);
    if (!isUsableSampleRate(r)) return;   // NaN too
    smp_frq.store(r, std::memory_order_relaxed);
    oo_smp_frq.store(1.0 / r, std::memory_order_relaxed);
}

void IOModule::setModuleSampleRate(double rate) {
    if (!isUsableSampleRate(rate)) return;
    // Once set, this nonzero value makes sampleRate ignore later process-wide changes.
    ownRate.store(rate, std::memory_order_relaxed);
    ownRateInverse.store(1.0 / rate, std::memory_order_relaxed);
}
