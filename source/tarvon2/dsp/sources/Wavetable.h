#pragma once
// A set of single-cycle band tables of one waveform and a map that picks
// the band for a period (samples per cycle at the base rate). Sets are read
// from mapped wavetable files:
//
//   "tarv" | int32 map size M | int32 table count T | M map bytes |
//   T int32 offsets | T int32 lengths | sum(lengths) float32 samples
//
// (little-endian, no padding). The file is untrusted: anything malformed
// leaves the set empty. An empty set fetches silence.
//
// Publication: the loader builds the whole set off to the side and then
// publishes one pointer (release); readers take it with acquire, so an
// audio thread of another instance sees either no set or a complete one.
// A published set is never freed before the Wavetable itself is destroyed.

#include <atomic>
#include <cstdint>
#include <vector>

#include "tarvon2/dsp/base/DspMath.h"

class Wavetable {
public:
    static constexpr char kMagic[4] = {'t', 'a', 'r', 'v'};
    static constexpr int kHeaderBytes = 12;
    // Limits well above any sensible set; they bound what a hostile file
    // can make the loader allocate.
    static constexpr int kMaxMapSize = 1 << 20;
    static constexpr int kMaxTables = 256;        // map entries are bytes
    static constexpr int kMaxBandLength = 1 << 20;
    static constexpr std::int64_t kMaxSamples = 1 << 24;

    constexpr Wavetable() noexcept : data(nullptr) {}
    ~Wavetable();
    Wavetable(const Wavetable&) = delete;
    Wavetable& operator=(const Wavetable&) = delete;

    bool IsLoaded() const { return data.load(std::memory_order_acquire) != nullptr; }

    // Reads a mapped wavetable file. False when the file is missing or
    // malformed; the set is then unchanged. On a set that is already
    // loaded it reads nothing and returns true.
    bool LoadMapped(const char* path);

    // The waveform at a phase of 0..1 for a period in samples per cycle.
    // Periods are clamped to the map, phases to 0..1; an empty set gives 0.
    float FetchMapped(int period, float phase) const;
    // FetchMapped for a block: out[i] is FetchMapped(periods[i] truncated,
    // phases[i]), bit for bit (a NaN period reads the shortest period's
    // band), with the set looked up once for the block and each run of
    // steps in one band read together, on AVX2 where the processor has it
    // (dsp/base/CpuDispatch.h).
    void FetchMappedBlock(const float* periods, const float* phases, float* out, long n) const;

    int getTableCount() const;
    int getMapSize() const;

private:
    struct Set {
        std::vector<std::uint8_t> map;
        std::vector<std::int32_t> offsets;
        std::vector<std::int32_t> lengths;
        std::vector<float> samples;
    };

    static const Set* parse(const std::vector<unsigned char>& bytes);
    // The interpolated read in one band: len samples from samples[off].
    static float fetchFromBand(const float* samples, int len, int off, float phase);
    // The same for a run of phases in one band, eight at a time, on AVX2
    // (WavetableAvx2.cpp); returns how many it read, the rest left to the
    // caller.
    static long fetchBandAvx2(const float* band, int len, const float* phases, float* out, long n);

    std::atomic<const Set*> data;
};

// The five process-wide sets, shared by every voice of every instance.
extern Wavetable* g_wt_saw;     // oscillator saw and pulse
extern Wavetable* g_wt_tri;     // oscillator triangle and sine, MG triangle
extern Wavetable* g_wt_squ;     // oscillator square
extern Wavetable* g_wt_mgsaw;   // MG saw audio output
extern Wavetable* g_wt_mgsqu;   // MG square audio output

// Loads `set` from dataFolder + "Tarvon Data/" + fileName unless it is
// loaded already. Returns whether the set is loaded afterwards.
bool loadWavetableIfMissing(Wavetable& set, const char* dataFolder, const char* fileName);

// The engine's start-up step: every shared set that is still empty is
// tried again, so a set whose file was missing is retried by a later engine.
void loadSharedWavetables(const char* dataFolder);

// Inline: the oscillators read it for every sample at twice the rate.
inline float Wavetable::fetchFromBand(const float* samples, int len, int off, float phase) {
    float pos = static_cast<float>(len) * phase;
    if (!(pos >= 0.0f)) pos = 0.0f;                          // also NaN
    if (pos > static_cast<float>(len)) pos = static_cast<float>(len);
    const int i = dsp::safe_trunc(pos, 0, len);
    const float frac = pos - static_cast<float>(i);
    // i lies in 0..len, so wrapping takes a subtraction, not a division:
    // the entries are those of i % len and (i + 1) % len.
    const int ia = i < len ? i : i - len;
    int ib = i + 1;
    if (ib >= len) ib -= len;
    if (ib >= len) ib -= len;   // only a one-entry band wraps twice
    const float a = samples[off + ia];
    const float b = samples[off + ib];
    return static_cast<float>((1.0 - frac) * a + static_cast<double>(frac) * b);
}

inline float Wavetable::FetchMapped(int period, float phase) const {
    const Set* set = data.load(std::memory_order_acquire);
    if (!set) return 0.0f;
    const int mapSize = static_cast<int>(set->map.size());
    if (period < 0) period = 0;
    if (period > mapSize - 1) period = mapSize - 1;
    const int band = set->map[static_cast<std::size_t>(period)];
    return fetchFromBand(set->samples.data(), set->lengths[static_cast<std::size_t>(band)],
                         set->offsets[static_cast<std::size_t>(band)], phase);
}
