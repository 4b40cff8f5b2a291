/*
 * Reads wavetable files, checks them and serves samples from them. A file is read whole under a
 * size cap and parsed into a Set. Every count, offset, length and map entry is checked before any
 * sample is copied. The Set is then published with one compare-exchange, so loaders racing on the
 * same object leave exactly one set in place. FetchMappedBlock loads the published set once per
 * block, splits the block into runs of steps whose periods pick the same map entry, and reads each
 * run from one band. The five shared sets are defined here and filled by loadSharedWavetables.
 */
#include "tarvon2/dsp/sources/Wavetable.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "mycommon/files/RegularFile.h"

#include "tarvon2/dsp/base/CpuDispatch.h"
#include "tarvon2/dsp/base/DspMath.h"

namespace {

// Builds the value from the bytes in little-endian order, whatever the host's byte order; memcpy
// moves the unsigned bit pattern into the signed type without an out-of-range conversion. Bytes 01
// 00 00 00 give 1.
std::int32_t readInt32(const unsigned char* p) {
    const std::uint32_t u = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                            (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    std::int32_t v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

// Reinterprets the same four little-endian bytes as an IEEE float.
float readFloat32(const unsigned char* p) {
    const std::int32_t i = readInt32(p);
    float f;
    std::memcpy(&f, &i, sizeof f);
    return f;
}

// a[k] and b[k] the same bits for k = 0..7.
bool sameBits8(const float* a, const float* b) {
    // Compares bit patterns rather than using ==, so +0 and -0 count as different and two
    // identical NaNs count as equal.
    std::uint32_t x[8], y[8];
    std::memcpy(x, a, sizeof x);
    std::memcpy(y, b, sizeof y);
    std::uint32_t differ = 0;
    for (int k = 0; k < 8; ++k) differ |= x[k] ^ y[k];
    return differ == 0;
}

// False when the file cannot be opened, its size cannot be found, it exceeds limit, or the read
// comes up short; out may already be resized on failure. An empty file succeeds with an empty out.
bool readWholeFile(const char* path, std::size_t limit, std::vector<unsigned char>& out) {
    std::FILE* f = open_regular_file(path, "rb", static_cast<long long>(limit));
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && static_cast<unsigned long>(size) <= limit && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<std::size_t>(size));
        ok = out.empty() || std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    std::fclose(f);
    return ok;
}

}  // namespace

Wavetable::~Wavetable() {
    delete data.exchange(nullptr, std::memory_order_acq_rel);
}

// Offsets count floats from the start of the sample data, not bytes from the file start. With M =
// 3 and T = 2, offsets start at 15, lengths at 23 and samples at 31; these are unaligned, which
// the byte-wise reads handle.
const Wavetable::Set* Wavetable::parse(const std::vector<unsigned char>& bytes) {
    const std::size_t size = bytes.size();
    if (size < static_cast<std::size_t>(kHeaderBytes)) return nullptr;
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return nullptr;
    const std::int32_t mapSize = readInt32(&bytes[4]);
    const std::int32_t tableCount = readInt32(&bytes[8]);
    if (mapSize < 1 || mapSize > kMaxMapSize) return nullptr;
    if (tableCount < 1 || tableCount > kMaxTables) return nullptr;

    const std::size_t mapAt = kHeaderBytes;
    const std::size_t offsetsAt = mapAt + static_cast<std::size_t>(mapSize);
    const std::size_t lengthsAt = offsetsAt + 4u * static_cast<std::size_t>(tableCount);
    const std::size_t samplesAt = lengthsAt + 4u * static_cast<std::size_t>(tableCount);
    if (size < samplesAt) return nullptr;

    auto* set = new Set;
    set->map.assign(bytes.begin() + static_cast<std::ptrdiff_t>(mapAt),
                    bytes.begin() + static_cast<std::ptrdiff_t>(offsetsAt));
    set->offsets.resize(static_cast<std::size_t>(tableCount));
    set->lengths.resize(static_cast<std::size_t>(tableCount));
    // total is 64-bit: 256 lengths of up to 2^20 each cannot overflow it. The loop stops at the
    // first bad length.
    std::int64_t total = 0;
    bool ok = true;
    for (std::int32_t b = 0; b < tableCount && ok; ++b) {
        set->offsets[static_cast<std::size_t>(b)] = readInt32(&bytes[offsetsAt + 4u * static_cast<std::size_t>(b)]);
        const std::int32_t len = readInt32(&bytes[lengthsAt + 4u * static_cast<std::size_t>(b)]);
        set->lengths[static_cast<std::size_t>(b)] = len;
        ok = len >= 1 && len <= kMaxBandLength;
        total += len;
    }
    // size - samplesAt cannot wrap, because size >= samplesAt was checked above.
    ok = ok && total <= kMaxSamples &&
         static_cast<std::uint64_t>(size - samplesAt) >= 4u * static_cast<std::uint64_t>(total);
    // Every band must lie inside the sample data, every map entry must
    // name a band.
    for (std::int32_t b = 0; b < tableCount && ok; ++b) {
        const std::int64_t off = set->offsets[static_cast<std::size_t>(b)];
        ok = off >= 0 && off + set->lengths[static_cast<std::size_t>(b)] <= total;
    }
    // Map bytes are 0..255, so this check is needed only when the table count is below 256.
    for (std::size_t p = 0; p < set->map.size() && ok; ++p) ok = set->map[p] < tableCount;
    if (!ok) {
        delete set;
        return nullptr;
    }
    // Samples are copied only after every check has passed, so a rejected file costs no large
    // allocation.
    set->samples.resize(static_cast<std::size_t>(total));
    for (std::size_t s = 0; s < set->samples.size(); ++s) set->samples[s] = readFloat32(&bytes[samplesAt + 4u * s]);
    return set;
}

bool Wavetable::LoadMapped(const char* path) {
    if (IsLoaded()) return true;
    if (!path) return false;
    // The cap is 12 + 2^20 + 2048 + 2^26 + 2^20 bytes, which is the largest valid file plus the
    // slack.
    const std::size_t limit = kHeaderBytes + kMaxMapSize + 8u * kMaxTables + 4u * static_cast<std::size_t>(kMaxSamples) +
                              (1u << 20);   // slack for trailing bytes nobody reads
    std::vector<unsigned char> bytes;
    if (!readWholeFile(path, limit, bytes)) return false;
    const Set* set = parse(bytes);
    if (!set) return false;
    // Two engines starting at once may both load: the first publishes, the
    // other discards its copy, which nobody has seen.
    const Set* expected = nullptr;
    // On failure expected receives the other loader's set, which stays published; either way a set
    // is loaded, so the result is true.
    if (!data.compare_exchange_strong(expected, set, std::memory_order_acq_rel, std::memory_order_acquire))
        delete set;
    return true;
}

void Wavetable::FetchMappedBlock(const float* periods, const float* phases, float* out, long n) const {
    const Set* set = data.load(std::memory_order_acquire);
    if (!set) {
        for (long i = 0; i < n; ++i) out[i] = 0.0f;
        return;
    }
    // parse guarantees at least one map entry, so last is at least 0 and is the clamp bound for
    // truncated periods.
    const int last = static_cast<int>(set->map.size()) - 1;
    const std::uint8_t* map = set->map.data();
    const float* samples = set->samples.data();
    const bool avx2 = dsp::useAvx2Kernels();
    // A held note keeps its period, and so its band, for many steps.
    for (long i = 0; i < n;) {
        // Truncating periods into 0..last matches FetchMapped's clamping of the int period.
        const int period = dsp::safe_trunc(periods[i], 0, last);
        long end = i + 1;
        // A held note's periods are the same all along: eight compared at a
        // time, bit for bit (bits that match continue the run below too).
        while (end + 8 <= n && sameBits8(periods + end - 1, periods + end)) end += 8;
        // The same period again is the same band; only a new one is truncated.
        while (end < n && (periods[end] == periods[end - 1] || dsp::safe_trunc(periods[end], 0, last) == period)) ++end;
        // parse guarantees every map entry is below the table count, so band indexes offsets and
        // lengths safely.
        const int band = map[period];
        const int len = set->lengths[static_cast<std::size_t>(band)];
        const int off = set->offsets[static_cast<std::size_t>(band)];
        // The kernel may read only part of the run; if it reads 8 of 13 steps, the scalar loop
        // reads the remaining 5.
        if (avx2) i += fetchBandAvx2(samples + off, len, phases + i, out + i, end - i);
        for (; i < end; ++i) out[i] = fetchFromBand(samples, len, off, phases[i]);
    }
}

int Wavetable::getTableCount() const {
    const Set* set = data.load(std::memory_order_acquire);
    // Zero before a set is published.
    return set ? static_cast<int>(set->lengths.size()) : 0;
}

int Wavetable::getMapSize() const {
    const Set* set = data.load(std::memory_order_acquire);
    return set ? static_cast<int>(set->map.size()) : 0;
}

// The sets are constant-initialised, so they exist before any other static
// constructor could create an engine.
namespace {
Wavetable g_wt_saw_obj;
Wavetable g_wt_tri_obj;
Wavetable g_wt_squ_obj;
Wavetable g_wt_mgsaw_obj;
Wavetable g_wt_mgsqu_obj;
}  // namespace

Wavetable* g_wt_saw = &g_wt_saw_obj;
Wavetable* g_wt_tri = &g_wt_tri_obj;
Wavetable* g_wt_squ = &g_wt_squ_obj;
Wavetable* g_wt_mgsaw = &g_wt_mgsaw_obj;
Wavetable* g_wt_mgsqu = &g_wt_mgsqu_obj;

bool loadWavetableIfMissing(Wavetable& set, const char* dataFolder, const char* fileName) {
    if (set.IsLoaded()) return true;
    // The folder is concatenated as given, so it must end with its own separator; a null folder or
    // name counts as empty.
    std::string path = std::string(dataFolder ? dataFolder : "") + "Tarvon Data/" + (fileName ? fileName : "");
    return set.LoadMapped(path.c_str());
}

void loadSharedWavetables(const char* dataFolder) {
    // Each set loads independently and the results are ignored, so one missing file leaves only
    // its own set empty.
    loadWavetableIfMissing(*g_wt_saw, dataFolder, "wtsaw.dat");
    loadWavetableIfMissing(*g_wt_squ, dataFolder, "wtsquare.dat");
    loadWavetableIfMissing(*g_wt_tri, dataFolder, "wttri.dat");
    loadWavetableIfMissing(*g_wt_mgsaw, dataFolder, "mgsaw.dat");
    loadWavetableIfMissing(*g_wt_mgsqu, dataFolder, "mgsqu.dat");
}
