/*
 * Keeps up to kMaxArrays owned float arrays and moves them to and from a file in a scrambled form.
 * Save writes the count and then, for each array, its length and a scrambled copy of its samples.
 * LoadBytes reads the same layout, unscrambles each array with encode, and stores it through add;
 * Load only gathers a file's bytes for LoadBytes. encode XORs the bits of each sample with a
 * keystream. Every load clears the pack first and clears it again on any failure.
 */
#include "mycommon/samples/WavePack.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "mycommon/dsp/Lcg32.h"

WavePack::WavePack() : count(0) {
    for (int i = 0; i < kMaxArrays; ++i) {
        arrays[i] = nullptr;
        lengths[i] = 0;
    }
}

WavePack::~WavePack() { clear(); }

void WavePack::clear() {
    for (int i = 0; i < count; ++i) {
        delete[] arrays[i];
        arrays[i] = nullptr;
        lengths[i] = 0;
    }
    count = 0;
}

void WavePack::encode(float* samples, int n) {
    if (!samples) return;
    Lcg32 keystream;   // restarts from the fixed seed at every call
    for (int i = 0; i < n; ++i) {
        std::uint32_t w;
        // The float's bits are copied out as a 32-bit word so the XOR works on the exact bit
        // pattern; memcpy avoids reading a float through an integer pointer.
        std::memcpy(&w, samples + i, sizeof w);
        w ^= keystream.next();
        std::memcpy(samples + i, &w, sizeof w);
    }
}

bool WavePack::add(const float* samples, int length) {
    if (count >= kMaxArrays || length < 0 || length > kMaxLength || (!samples && length > 0)) return false;
    // A zero-length array still gets a one-element allocation, so its slot holds a non-null
    // pointer that clear deletes.
    float* copy = new (std::nothrow) float[length > 0 ? length : 1];
    if (!copy) return false;
    if (length > 0) std::memcpy(copy, samples, sizeof(float) * static_cast<std::size_t>(length));
    arrays[count] = copy;
    lengths[count] = length;
    ++count;
    return true;
}

namespace {
std::int32_t readInt(const unsigned char* p) {
    std::int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
}  // namespace

bool WavePack::LoadBytes(const unsigned char* b, std::size_t n) {
    clear();
    if (!b || n < 4) return false;
    // The count and the lengths are read in host byte order with memcpy, matching what Save writes
    // with fwrite on the same host.
    const std::int32_t total = readInt(b);
    if (total < 0 || total > kMaxArrays) return false;
    std::size_t pos = 4;
    for (std::int32_t a = 0; a < total; ++a) {
        // pos never exceeds n, so n - pos cannot wrap; each early exit clears the arrays added so
        // far.
        if (n - pos < 4) { clear(); return false; }
        const std::int32_t len = readInt(b + pos);
        pos += 4;
        // Comparing len with (n - pos) / 4 avoids multiplying an untrusted length; for example, 10
        // bytes left allow at most 2 samples.
        if (len < 0 || len > kMaxLength || static_cast<std::size_t>(len) > (n - pos) / 4) { clear(); return false; }
        std::vector<float> tmp(static_cast<std::size_t>(len));
        if (len > 0) std::memcpy(tmp.data(), b + pos, 4u * static_cast<std::size_t>(len));
        pos += 4u * static_cast<std::size_t>(len);
        // Decoded in the temporary so that add stores the unscrambled samples.
        encode(tmp.data(), len);
        if (!add(tmp.data(), len)) { clear(); return false; }
    }
    return true;
}

bool WavePack::Load(const char* path) {
    clear();
    if (!path) return false;
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::vector<unsigned char> bytes;
    unsigned char block[65536];
    std::size_t got;
    const std::size_t limit = 256u * 1024u * 1024u;   // far above any real pack
    // Reading stops once more than the limit is held; LoadBytes then reads only as much as the
    // counts describe.
    while ((got = std::fread(block, 1, sizeof block, f)) > 0 && bytes.size() <= limit)
        bytes.insert(bytes.end(), block, block + got);
    std::fclose(f);
    return LoadBytes(bytes.data(), bytes.size());
}

bool WavePack::Save(const char* path) const {
    if (!path) return false;
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    // count is written as its 4 raw bytes, so the file uses the host's int layout.
    bool ok = std::fwrite(&count, 4, 1, f) == 1;
    std::vector<float> tmp;
    for (int a = 0; ok && a < count; ++a) {
        ok = std::fwrite(&lengths[a], 4, 1, f) == 1;
        // A copy is scrambled so the arrays keep their plain samples; a zero-length array writes
        // only its length.
        tmp.assign(arrays[a], arrays[a] + lengths[a]);
        encode(tmp.data(), lengths[a]);
        if (ok && lengths[a] > 0) ok = std::fwrite(tmp.data(), 4, tmp.size(), f) == tmp.size();
    }
    return (std::fclose(f) == 0) && ok;
}
