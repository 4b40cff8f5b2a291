// Writes the five band-limited wavetable files the instrument reads at
// start-up, in the mapped wavetable format:
//   "tarv" | int32 map size | int32 band count | map bytes |
//   int32 band offsets | int32 band lengths | float32 samples   (little-endian)
//
// Choices:
// - Octave bands. A band serves the periods P (samples per cycle at the
//   base rate) from 2^b up to 2^(b+1) - 1; band 0 also serves period 0.
// - The audio oscillators run at twice the base rate, whose Nyquist is
//   P x f. Their band b holds harmonics 1 .. 2^b - 1, so the highest one,
//   (2^b - 1) f, stays below half the oversampled rate for every period it
//   serves, and still reaches the base Nyquist at the band's top period.
//   11 bands, map size 2048; harmonics are capped at 1023, reached by the
//   last band, which also serves every longer period.
// - The modulation generator's audio output runs at the base rate: its band
//   b holds harmonics 1 .. 2^(b-1) - 1 (below P / 2). 12 bands, map size
//   4096, the same cap of 1023.
// - Every band holds at least the fundamental. The triangle set's band 0,
//   which the oscillator reads as its sine, is a pure sine of amplitude 1.
//   Bands with up to 511 harmonics are 2048 samples long, longer ones 4096.
// - Levels: oscillator saw rises from -0.5 to +0.5 (so the difference of
//   two saws, the pulse, spans 1), square -0.5 then +0.5, triangle -1..1
//   starting at 0 and rising (the generator's triangle reads it too).
//   Generator saw falls from +1 to -1 and generator square is -1 then +1,
//   like their control outputs.
// Usage: tarvon-wavegen <output folder>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kMaxHarmonic = 1023;

enum class Shape { RisingSaw, FallingSaw, Square, Triangle };

struct Layout {
    int bands;
    int mapSize;
    bool baseRate;   // harmonics kept below half the base rate instead of the oversampled one
};

int highestHarmonic(const Layout& layout, int band) {
    const long lowestPeriod = 1L << band;
    const long limit = layout.baseRate ? lowestPeriod / 2 - 1 : lowestPeriod - 1;
    if (limit < 1) return 1;
    return limit > kMaxHarmonic ? kMaxHarmonic : static_cast<int>(limit);
}

// Fourier sine coefficient of harmonic k (or 0), for a waveform of phase 0..1.
double coefficient(Shape shape, int k) {
    const double pi = M_PI;
    const bool odd = (k % 2) == 1;
    switch (shape) {
        case Shape::RisingSaw: return -1.0 / (pi * k);              // phase - 0.5
        case Shape::FallingSaw: return 2.0 / (pi * k);              // -2 (phase - 0.5)
        case Shape::Square: return odd ? -2.0 / (pi * k) : 0.0;     // -0.5 then +0.5 (scaled later for +-1)
        case Shape::Triangle:
            return odd ? (((k - 1) / 2) % 2 == 0 ? 1.0 : -1.0) * 8.0 / (pi * pi * k * k) : 0.0;
    }
    return 0.0;
}

std::vector<float> band(Shape shape, double gain, int harmonics, bool pureSine) {
    const int length = harmonics > 511 ? 4096 : 2048;
    std::vector<double> sine(static_cast<std::size_t>(length));
    for (int j = 0; j < length; ++j) sine[static_cast<std::size_t>(j)] = std::sin(2.0 * M_PI * j / length);
    std::vector<float> out(static_cast<std::size_t>(length));
    for (int j = 0; j < length; ++j) {
        double s = 0.0;
        if (pureSine) {
            s = sine[static_cast<std::size_t>(j)];
        } else {
            for (int k = harmonics; k >= 1; --k)   // small terms first
                s += gain * coefficient(shape, k) * sine[static_cast<std::size_t>((static_cast<long>(k) * j) % length)];
        }
        out[static_cast<std::size_t>(j)] = static_cast<float>(s);
    }
    return out;
}

void putInt(std::vector<unsigned char>& b, std::int32_t v) {
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

void putFloat(std::vector<unsigned char>& b, float f) {
    std::int32_t v;
    std::memcpy(&v, &f, sizeof v);
    putInt(b, v);
}

bool writeSet(const std::string& path, const Layout& layout, Shape shape, double gain, bool sineFirst) {
    std::vector<std::vector<float>> bands;
    for (int b = 0; b < layout.bands; ++b)
        bands.push_back(band(shape, gain, highestHarmonic(layout, b), sineFirst && b == 0));

    std::vector<unsigned char> bytes = {'t', 'a', 'r', 'v'};
    putInt(bytes, layout.mapSize);
    putInt(bytes, layout.bands);
    for (int p = 0; p < layout.mapSize; ++p) {
        int b = 0;
        while (b + 1 < layout.bands && (1 << (b + 1)) <= p) ++b;
        bytes.push_back(static_cast<unsigned char>(b));
    }
    std::int32_t offset = 0;
    for (const auto& t : bands) {
        putInt(bytes, offset);
        offset += static_cast<std::int32_t>(t.size());
    }
    for (const auto& t : bands) putInt(bytes, static_cast<std::int32_t>(t.size()));
    for (const auto& t : bands)
        for (float s : t) putFloat(bytes, s);

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const Layout oscillator{11, 2048, false};
    const Layout generator{12, 4096, true};
    struct Job {
        const char* name;
        Layout layout;
        Shape shape;
        double gain;
        bool sineFirst;
    };
    const Job jobs[] = {
        {"wtsaw.dat", oscillator, Shape::RisingSaw, 1.0, false},
        {"wtsquare.dat", oscillator, Shape::Square, 1.0, false},
        {"wttri.dat", oscillator, Shape::Triangle, 1.0, true},
        {"mgsaw.dat", generator, Shape::FallingSaw, 1.0, false},
        {"mgsqu.dat", generator, Shape::Square, 2.0, false},
    };
    for (const Job& job : jobs) {
        if (!writeSet(folder + job.name, job.layout, job.shape, job.gain, job.sineFirst)) {
            std::fprintf(stderr, "tarvon-wavegen: cannot write %s%s\n", folder.c_str(), job.name);
            return 1;
        }
    }
    return 0;
}
