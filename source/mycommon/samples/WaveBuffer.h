#pragma once
// A mono float sample buffer with level and pitch analysis. Frames are
// bounded by kMaxFrames so a hostile file cannot ask for unbounded memory.
#include <cstdint>

class WaveBuffer {
public:
    static constexpr int kMaxFrames = 1 << 26;

    WaveBuffer() = default;
    WaveBuffer(int frames, float rate);
    ~WaveBuffer();
    WaveBuffer(const WaveBuffer&) = delete;
    WaveBuffer& operator=(const WaveBuffer&) = delete;

    bool load(const char* path);             // WAV or AIFF, 16-bit PCM, first channel
    bool allocate(unsigned long frames);     // zeroed; false above kMaxFrames
    void release();

    float Fetch(int i) const;                // 0 outside the buffer
    float* operator[](int i) { return samples + i; }

    // Range operations; first = -1 with count = -1 means the whole buffer.
    // Ranges are clipped to the buffer.
    float maxabs(int first, int count) const;
    float sumsquared(int first, int count) const;
    float find_max(int first, int count) const;
    float find_min(int first, int count) const;
    void scale(float factor);
    void normalize();

    // Per-segment note, voiced, loud and sustained flags (arrays of `segments`).
    bool audioAnalyze(int* notes, int* voiced, int* loud, int* sustained, int segments) const;

    int getFrames() const { return frames; }
    int getSampleRate() const { return sampleRate; }
    void setSampleRate(int rate) { sampleRate = rate; }
    const float* data() const { return samples; }
    float* data() { return samples; }

private:
    bool clipRange(int& first, int& count) const;

    float* samples = nullptr;
    int frames = 0;
    int sampleRate = 44100;
    bool ownsSamples = false;
};
