#pragma once
// Shared pieces of the sound-source tests: the generated wavetable sets,
// an oscillator rig with its scratch buffers, and a small spectrum.

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "tarvon2/dsp/base/IOModule.h"
#include "tarvon2/dsp/sources/Oscillator.h"
#include "tarvon2/dsp/sources/Wavetable.h"

namespace sourcetest {

// The data folder the build generates (contains "Tarvon Data/").
inline std::string generatedDataFolder() { return std::string(TARVON_BINARY_DIR) + "/data/"; }

// Sets the process-wide sample rate for one test and restores the default.
class SampleRate {
public:
    explicit SampleRate(float rate) { IOModule::setSampleRate(rate); }
    ~SampleRate() { IOModule::setSampleRate(44100.0f); }
    SampleRate(const SampleRate&) = delete;
    SampleRate& operator=(const SampleRate&) = delete;
};

// The five generated sets, loaded once into objects of their own so the
// tests never depend on the process-wide sets' state.
struct GeneratedSets {
    Wavetable saw, tri, squ, mgsaw, mgsqu;
    GeneratedSets() {
        const std::string folder = generatedDataFolder();
        loadWavetableIfMissing(saw, folder.c_str(), "wtsaw.dat");
        loadWavetableIfMissing(tri, folder.c_str(), "wttri.dat");
        loadWavetableIfMissing(squ, folder.c_str(), "wtsquare.dat");
        loadWavetableIfMissing(mgsaw, folder.c_str(), "mgsaw.dat");
        loadWavetableIfMissing(mgsqu, folder.c_str(), "mgsqu.dat");
    }
    bool allLoaded() const {
        return saw.IsLoaded() && tri.IsLoaded() && squ.IsLoaded() && mgsaw.IsLoaded() && mgsqu.IsLoaded();
    }
};

inline GeneratedSets& generated() {
    static GeneratedSets sets;
    return sets;
}

// An oscillator with every buffer it needs, rendered in blocks like the
// render loop does (n base samples become 2n oversampled steps).
class OscRig {
public:
    static constexpr long kBlock = 64;   // base samples per block

    explicit OscRig(bool bandLimited = true, Wavetable* saw = &generated().saw, Wavetable* tri = &generated().tri,
                    Wavetable* squ = &generated().squ) {
        osc.setAliasingFree(bandLimited);
        osc.setWavetable(Oscillator::kSawTable, saw);
        osc.setWavetable(Oscillator::kTriangleTable, tri);
        osc.setWavetable(Oscillator::kSquareTable, squ);
    }

    // Renders `baseSamples` at a constant frequency; returns the oversampled
    // audio. The scratch buffers keep the last block.
    std::vector<float> render(float hz, long baseSamples) {
        std::fill(freq.begin(), freq.end(), hz);
        std::fill(pw.begin(), pw.end(), width);
        osc.setInput(Oscillator::kFrequencyInput, freq.data());
        osc.setInput(Oscillator::kPulseWidthInput, widthAttached ? pw.data() : nullptr);
        osc.setOutput(Oscillator::kAudioOutput, out.data());
        osc.setOutput(Oscillator::kPhaseOutput, phase.data());
        osc.setOutput(Oscillator::kPeriodOutput, period.data());
        std::vector<float> all;
        all.reserve(static_cast<std::size_t>(2 * baseSamples));
        for (long done = 0; done < baseSamples; done += kBlock) {
            const long n = std::min(kBlock, baseSamples - done);
            osc.blockProcess(2 * n);
            all.insert(all.end(), out.begin(), out.begin() + 2 * n);
        }
        return all;
    }

    // Attaches a constant pulse-width input to later renders.
    void setWidth(float w) {
        width = w;
        widthAttached = true;
    }

    Oscillator osc;

    std::vector<float> freq = std::vector<float>(kBlock), pw = std::vector<float>(kBlock);
    std::vector<float> out = std::vector<float>(2 * kBlock), phase = std::vector<float>(2 * kBlock),
                       period = std::vector<float>(2 * kBlock);

private:
    float width = 0.0f;
    bool widthAttached = false;
};

inline std::vector<float> tail(const std::vector<float>& x, std::size_t skip) {
    return std::vector<float>(x.begin() + static_cast<std::ptrdiff_t>(std::min(skip, x.size())), x.end());
}

// Power spectrum (|X|^2 per bin 0..N/2) of the first N samples (N a power
// of two), Blackman-Harris windowed unless the block is exactly periodic.
inline std::vector<double> powerSpectrum(const std::vector<float>& x, std::size_t n, bool windowed = true) {
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = 2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        const double w = 0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
        a[i] = x[i] * (windowed ? w : 1.0);
    }
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> wl = std::polar(1.0, -2.0 * M_PI / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
    std::vector<double> p(n / 2 + 1);
    for (std::size_t k = 0; k <= n / 2; ++k) p[k] = std::norm(a[k]);
    return p;
}

}  // namespace sourcetest
