#pragma once
// Measurements on rendered audio, for asserting properties rather than
// comparing against stored output.
#include <cmath>
#include <cstddef>
#include <vector>

namespace testsupport {

inline double rms(const float* x, std::size_t n) {
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<double>(x[i]) * x[i];
    return n ? std::sqrt(s / static_cast<double>(n)) : 0.0;
}

inline double rms(const std::vector<float>& x) { return rms(x.data(), x.size()); }

inline double peak(const std::vector<float>& x) {
    double p = 0.0;
    for (float v : x) p = std::fmax(p, std::fabs(static_cast<double>(v)));
    return p;
}

inline bool allFinite(const std::vector<float>& x) {
    for (float v : x)
        if (!std::isfinite(v)) return false;
    return true;
}

// Frequency from the mean period between rising zero crossings (with
// linear interpolation of each crossing), after removing the mean.
inline double zeroCrossingFrequency(const std::vector<float>& x, double sampleRate) {
    if (x.size() < 3) return 0.0;
    double mean = 0.0;
    for (float v : x) mean += v;
    mean /= static_cast<double>(x.size());
    double first = -1.0, last = -1.0;
    int count = 0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        const double a = x[i - 1] - mean, b = x[i] - mean;
        if (a < 0.0 && b >= 0.0) {
            const double t = static_cast<double>(i - 1) + a / (a - b);
            if (first < 0.0) first = t;
            last = t;
            ++count;
        }
    }
    if (count < 2) return 0.0;
    return sampleRate * static_cast<double>(count - 1) / (last - first);
}

// Magnitude of one frequency (Goertzel), normalised so a full-scale sine gives ~0.5.
inline double toneMagnitude(const std::vector<float>& x, double freq, double sampleRate) {
    const double w = 2.0 * M_PI * freq / sampleRate;
    double re = 0.0, im = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        re += x[i] * std::cos(w * static_cast<double>(i));
        im -= x[i] * std::sin(w * static_cast<double>(i));
    }
    return std::sqrt(re * re + im * im) / static_cast<double>(x.size());
}

inline double centsBetween(double f, double ref) { return 1200.0 * std::log2(f / ref); }

}  // namespace testsupport
