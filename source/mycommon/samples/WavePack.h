#pragma once
// A container of up to 256 sample arrays stored in a scrambled file:
// int32 count, then per array an int32 length and that many scrambled
// 32-bit words (native little-endian).
#include <cstddef>
#include <cstdint>

class WavePack {
public:
    static constexpr int kMaxArrays = 256;
    static constexpr int kMaxLength = 1 << 24;

    WavePack();
    ~WavePack();
    WavePack(const WavePack&) = delete;
    WavePack& operator=(const WavePack&) = delete;

    // Replaces the pack's contents. False when the file cannot be opened
    // or is malformed (count or lengths out of range, truncated); then the
    // pack is left empty.
    bool Load(const char* path);
    bool LoadBytes(const unsigned char* bytes, std::size_t size);
    // Writes the scrambled form; the pack's own samples are unchanged.
    bool Save(const char* path) const;
    int LoadFromResource(int) { return 0; }

    // Symmetric scrambler: applying it twice restores the data bit for bit.
    static void encode(float* samples, int count);

    // Takes a copy of the samples; false when full or out of range.
    bool add(const float* samples, int length);
    void clear();

    int getCount() const { return count; }
    int getLength(int i) const { return (i >= 0 && i < count) ? lengths[i] : 0; }
    const float* getSamples(int i) const { return (i >= 0 && i < count) ? arrays[i] : nullptr; }

private:
    float* arrays[kMaxArrays];
    int lengths[kMaxArrays];
    int count;
};
