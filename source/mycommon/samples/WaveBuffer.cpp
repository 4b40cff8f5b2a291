/*
 * Holds a mono float sample buffer that either owns a zeroed array from allocate or holds no array
 * at all, and answers level queries and a per-segment pitch analysis over it. Every allocation
 * goes through allocate, which releases first, so the sized constructor and load (through
 * read_wave_iff) both end with either a fresh owned array or zero frames. The range queries share
 * clipRange, which turns (-1, -1) into the whole buffer and trims the count to what remains.
 * normalize builds on maxabs and scale. audioAnalyze only reads samples, frames and sampleRate and
 * writes four caller arrays.
 */
#include "mycommon/samples/WaveBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "mycommon/samples/WaveFile.h"

WaveBuffer::WaveBuffer(int n, float rate) {
    // Rates below 1, at 2e9 or above, or NaN become 0, the value audioAnalyze treats as having no
    // rate; the upper bound keeps the float-to-int cast within int range.
    sampleRate = (rate >= 1.0f && rate < 2.0e9f) ? static_cast<int>(rate) : 0;
    // A non-positive count leaves the buffer empty; allocate refuses counts above kMaxFrames,
    // which also leaves it empty.
    if (n > 0) allocate(static_cast<unsigned long>(n));
}

WaveBuffer::~WaveBuffer() { release(); }

void WaveBuffer::release() {
    // Only arrays made by allocate are deleted; the flag keeps a buffer that owns nothing from
    // freeing anything.
    if (ownsSamples) delete[] samples;
    samples = nullptr;
    frames = 0;
    ownsSamples = false;
}

bool WaveBuffer::allocate(unsigned long n) {
    // Releasing first means every failure below leaves zero frames and no array, never the old
    // contents.
    release();
    if (n > static_cast<unsigned long>(kMaxFrames)) return false;
    if (n == 0) return true;
    // nothrow new turns an allocation failure into a false return instead of an exception.
    samples = new (std::nothrow) float[n];
    if (!samples) return false;
    // Zeroing makes a fresh buffer read as silence; with kMaxFrames at 1 << 26, frames fits int
    // and the byte count fits unsigned long.
    std::memset(samples, 0, n * sizeof(float));
    frames = static_cast<int>(n);
    ownsSamples = true;
    return true;
}

bool WaveBuffer::load(const char* path) { return read_wave_iff(this, path); }

float WaveBuffer::Fetch(int i) const {
    // Any index outside [0, frames), and any index into an empty buffer, reads as 0, so callers
    // can fetch past either end.
    if (!samples || i < 0 || i >= frames) return 0.0f;
    return samples[i];
}

bool WaveBuffer::clipRange(int& first, int& count) const {
    // Only the exact pair (-1, -1) means the whole buffer; (-1, 5) falls through and fails the
    // first < 0 test.
    if (first == -1 && count == -1) {
        first = 0;
        count = frames;
    }
    if (!samples || first < 0 || count <= 0 || first >= frames) return false;
    // Trims the count instead of failing: with 100 frames, first 90 and count 50 become count 10.
    // Writing it as frames - first keeps first + count from overflowing.
    if (count > frames - first) count = frames - first;
    return true;
}

float WaveBuffer::maxabs(int first, int count) const {
    // An empty or invalid range returns -1e8, which normalize's threshold reads as nothing to
    // scale.
    float m = -1e8f;
    if (!clipRange(first, count)) return m;
    for (int i = first; i < first + count; ++i) m = std::fmax(m, std::fabs(samples[i]));
    return m;
}

float WaveBuffer::sumsquared(int first, int count) const {
    // An empty or invalid range sums to 0.
    float s = 0.0f;
    if (!clipRange(first, count)) return s;
    for (int i = first; i < first + count; ++i) s += samples[i] * samples[i];
    return s;
}

float WaveBuffer::find_max(int first, int count) const {
    float m = -1e8f;
    if (!clipRange(first, count)) return m;
    for (int i = first; i < first + count; ++i) m = std::fmax(m, samples[i]);
    return m;
}

float WaveBuffer::find_min(int first, int count) const {
    // The sentinels mirror find_max: an invalid range returns 1e8 here and -1e8 there.
    float m = 1e8f;
    if (!clipRange(first, count)) return m;
    for (int i = first; i < first + count; ++i) m = std::fmin(m, samples[i]);
    return m;
}

void WaveBuffer::scale(float factor) {
    // The loop runs over frames, so an empty buffer (null samples, 0 frames) is left as it is.
    for (int i = 0; i < frames; ++i) samples[i] *= factor;
}

void WaveBuffer::normalize() {
    const float m = maxabs(-1, -1);
    // A peak at or below 1e-6, including the -1e8 empty result, leaves the buffer unchanged and
    // avoids a huge or negative factor; a peak of 0.5 gives a factor of 2.
    if (m > 1e-6f) scale(1.0f / m);
}

namespace {

// Mean of squares over [from, to), computed in double. An empty or reversed range gives 0, which
// the callers' 0.001 thresholds read as quiet.
double meanSquare(const float* x, long from, long to) {
    if (to <= from) return 0.0;
    double s = 0.0;
    for (long i = from; i < to; ++i) s += static_cast<double>(x[i]) * x[i];
    return s / static_cast<double>(to - from);
}

}  // namespace

bool WaveBuffer::audioAnalyze(int* notes, int* voiced, int* loud, int* sustained, int segments) const {
    if (segments <= 0 || !notes || !voiced || !loud || !sustained) return false;
    // Ceiling division puts every frame into some segment: 1000 frames in 3 segments give lengths
    // 334, 334 and 332. Trailing segments that start at or past frames stay empty.
    const long segLen = frames > 0 ? (static_cast<long>(frames) + segments - 1) / segments : 0;
    bool previousSustained = false;
    std::vector<long> intervals;
    for (int s = 0; s < segments; ++s) {
        const long start = segLen * s;
        const long end = std::min<long>(start + segLen, frames);
        // Each segment starts as note 1 with all flags 0; only a voiced segment with a measured
        // period overwrites these.
        notes[s] = 1;
        voiced[s] = loud[s] = sustained[s] = 0;
        // An empty segment also clears the sustained carry used for the next segment's period
        // choice.
        if (!samples || end <= start) {
            previousSustained = false;
            continue;
        }
        float peakAbs = 0.0f;
        bool isLoud = false;
        for (long i = start; i < end; ++i) {
            const float a = std::fabs(samples[i]);
            peakAbs = std::fmax(peakAbs, a);
            if (a > 0.5f) isLoud = true;
        }
        const long len = end - start;
        // Sustained looks at the last quarter and voiced at the whole segment, and both stop 1000
        // samples before the segment's end. A segment of 1000 samples or fewer, or one whose last
        // quarter ends inside that margin, gives an empty range and so false.
        const bool isSustained = meanSquare(samples, start + len * 3 / 4, end - 1000) > 0.001;
        const bool isVoiced = meanSquare(samples, start, end - 1000) > 0.001;

        // Upward zero crossings, each only after the signal dipped below -0.1 peak.
        intervals.clear();
        // The first counted crossing only sets lastCrossing; each later one adds its distance in
        // samples, so n crossings give n - 1 intervals.
        bool armed = false;
        long lastCrossing = -1;
        for (long i = start + 1; i < end; ++i) {
            if (samples[i] < -0.1f * peakAbs) armed = true;
            if (armed && samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
                if (lastCrossing >= 0) intervals.push_back(i - lastCrossing);
                lastCrossing = i;
                armed = false;
            }
        }
        double period = 0.0;
        if (!intervals.empty()) {
            // After a sustained segment an extreme interval is taken: the smallest when the last
            // interval is shorter than the first, otherwise the largest. For example, intervals
            // 100, 98 and 95 give 95.
            if (previousSustained) {
                long pick = intervals.front();
                const bool shorter = intervals.back() < intervals.front();
                for (long v : intervals) pick = shorter ? std::min(pick, v) : std::max(pick, v);
                period = static_cast<double>(pick);
            } else {
                // Otherwise an interval is averaged only when it differs by less than 10 from the
                // one before it, and the first is compared with 0. For example, 100, 102 and 101
                // average 102 and 101 to 101.5.
                double sum = 0.0;
                int used = 0;
                long prev = 0;
                for (long v : intervals) {
                    if (std::labs(v - prev) < 10) {
                        sum += static_cast<double>(v);
                        ++used;
                    }
                    prev = v;
                }
                if (used) period = sum / used;
            }
        }
        if (isVoiced && period > 0.0 && sampleRate > 0) {
            // Semitones relative to the constant frequency. At 44100 Hz a period of 100 samples is
            // 441 Hz, which gives about 69.04 and, after truncation, note 69.
            const double note = 12.0 * std::log2(sampleRate / period / 8.175799369812012);
            // The bounds keep the cast to int defined for values an int cannot hold and for NaN;
            // the fallback is the same 1 that an unvoiced segment keeps.
            notes[s] = (note > -1e6 && note < 1e6) ? static_cast<int>(note) : 1;
            voiced[s] = 1;
            loud[s] = isLoud ? 1 : 0;
            sustained[s] = isSustained ? 1 : 0;
        }
        // Carried forward so the next segment chooses its period method from this segment's flag;
        // unvoiced segments still pass their flag on.
        previousSustained = isSustained;
    }
    return true;
}
