/*
 * Tests the Wavetable set against hand-built files and against the generated data sets. FileImage
 * writes the mapped file layout field by field: magic, map size, table count, a
 * one-byte-per-period map, offsets, lengths, then float samples, all little-endian. twoBands gives
 * a small set whose samples equal their indices, so exact read values can be predicted. The tests
 * cover loading, reading with FetchMapped, the block read and its AVX2 copy, rejecting malformed
 * files, reading during a load, and the shared global sets. Every bad file must leave the set
 * unloaded and silent, while a good file still loads after it.
 */
#include "tarvon2/dsp/sources/Wavetable.h"

#include <gtest/gtest.h>

#include <random>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SourcesTestSupport.h"
#include "tarvon2/dsp/base/CpuDispatch.h"
#include "support/TempDir.h"

namespace {

// Builds a mapped wavetable file byte by byte, so malformed variants can be
// made by changing single fields.
struct FileImage {
    std::vector<std::uint8_t> map;
    std::vector<std::int32_t> offsets, lengths;
    std::vector<float> samples;
    std::string magic = "tarv";
    // Setting either field writes a header value that disagrees with the data that follows, for
    // the malformed-file cases.
    std::optional<std::int32_t> mapSizeField;     // unset: the real count
    std::optional<std::int32_t> tableCountField;

    // Writes in file order: 4 magic bytes, the map size and table count, the raw map bytes, all
    // offsets, all lengths, then each sample. The header is 12 bytes, and each table adds 8 bytes
    // of offset and length.
    std::vector<unsigned char> bytes() const {
        std::vector<unsigned char> b(magic.begin(), magic.end());
        // Writes the int's bits least significant byte first through an unsigned copy, so negative
        // values such as -5 keep their two's-complement bytes and the shifts stay well defined.
        auto putInt = [&b](std::int32_t v) {
            std::uint32_t u;
            std::memcpy(&u, &v, 4);
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(u >> (8 * i)));
        };
        putInt(mapSizeField.value_or(static_cast<std::int32_t>(map.size())));
        putInt(tableCountField.value_or(static_cast<std::int32_t>(offsets.size())));
        b.insert(b.end(), map.begin(), map.end());
        for (auto v : offsets) putInt(v);
        for (auto v : lengths) putInt(v);
        // Each float goes through memcpy into an int so its exact bit pattern is written, not a
        // converted value.
        for (float f : samples) {
            std::int32_t v;
            std::memcpy(&v, &f, 4);
            putInt(v);
        }
        return b;
    }
};

// Two bands: band 0 of 4 samples (0, 1, 2, 3) for periods 0 and 1, band 1
// of 2048 samples (sample j = j) for periods 2 and 3.
FileImage twoBands() {
    FileImage f;
    // Map entry i is the band used for period i. Offsets count samples from the start of the
    // sample area, so band 1 starts right after band 0's four samples.
    f.map = {0, 0, 1, 1};
    f.offsets = {0, 4};
    f.lengths = {4, 2048};
    for (int j = 0; j < 4; ++j) f.samples.push_back(static_cast<float>(j));
    for (int j = 0; j < 2048; ++j) f.samples.push_back(static_cast<float>(j));
    return f;
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& b) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

std::string writeImage(const testsupport::TempDir& dir, const FileImage& f, const std::string& name = "set.dat") {
    const std::string path = dir.file(name);
    writeBytes(path, f.bytes());
    return path;
}

TEST(Wavetable, EmptySetIsNotLoadedAndFetchesSilence) {
    Wavetable w;
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(w.getTableCount(), 0);
    // An unloaded set must read 0 for any period, including negative ones and ones far past any
    // map.
    for (int period : {-1, 0, 5, 100000})
        for (float phase : {0.0f, 0.3f, 1.0f}) EXPECT_EQ(w.FetchMapped(period, phase), 0.0f);
}

TEST(Wavetable, LoadsAWellFormedFileAndReadsItsBands) {
    testsupport::TempDir dir;
    Wavetable w;
    ASSERT_TRUE(w.LoadMapped(writeImage(dir, twoBands()).c_str()));
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.getTableCount(), 2);
    EXPECT_EQ(w.getMapSize(), 4);

    EXPECT_EQ(w.FetchMapped(3, 0.5f), 1024.0f);     // band of 2048: sample 1024 exactly
    EXPECT_EQ(w.FetchMapped(3, 0.0f), 0.0f);
    // Phase 1.0 wraps to the start of the cycle and reads the same sample as phase 0.
    EXPECT_EQ(w.FetchMapped(3, 1.0f), w.FetchMapped(3, 0.0f));
    EXPECT_EQ(w.FetchMapped(-7, 0.25f), 1.0f);      // below the map: map[0], band 0
    EXPECT_EQ(w.FetchMapped(1000, 0.25f), 512.0f);  // past the map: map[M - 1], band 1
    // Between the last sample and the end of the cycle: last and first sample.
    EXPECT_FLOAT_EQ(w.FetchMapped(0, 0.875f), 1.5f);
    // Phases outside 0..1 are held at the ends of the cycle.
    EXPECT_EQ(w.FetchMapped(0, -0.5f), 0.0f);
    // Phase 7 is held at 1 and so reads sample 0, and NaN is expected to give that same 0.
    EXPECT_EQ(w.FetchMapped(0, 7.0f), 0.0f);
    EXPECT_EQ(w.FetchMapped(0, std::nanf("")), 0.0f);
}

TEST(Wavetable, TrailingBytesAfterTheSamplesAreIgnored) {
    testsupport::TempDir dir;
    auto bytes = twoBands().bytes();
    // Five extra bytes follow the last sample, and the loader is still expected to accept the
    // file.
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
    writeBytes(dir.file("set.dat"), bytes);
    Wavetable w;
    EXPECT_TRUE(w.LoadMapped(dir.file("set.dat").c_str()));
}

TEST(Wavetable, ALoadedSetReadsNoOtherFile) {
    testsupport::TempDir dir;
    FileImage other = twoBands();
    // The second file differs only in sign, so reading +1024 later shows that the first file's
    // data survived.
    for (float& s : other.samples) s = -s;
    Wavetable w;
    ASSERT_TRUE(w.LoadMapped(writeImage(dir, twoBands(), "a.dat").c_str()));
    // The second load is expected to report success while leaving the first file's samples in
    // place.
    EXPECT_TRUE(w.LoadMapped(writeImage(dir, other, "b.dat").c_str()));
    EXPECT_EQ(w.FetchMapped(3, 0.5f), 1024.0f);
}

struct BadFile {
    const char* name;
    std::function<std::vector<unsigned char>()> make;
};

std::vector<unsigned char> mutated(const std::function<void(FileImage&)>& change) {
    FileImage f = twoBands();
    change(f);
    return f.bytes();
}

std::vector<unsigned char> truncated(std::size_t keep) {
    auto b = twoBands().bytes();
    b.resize(std::min(keep, b.size()));
    return b;
}

// 12 header bytes, 4 map bytes, 8 bytes of offset and length for each of the 2 tables, and 4 bytes
// for each of the 4 + 2048 samples: 12 + 4 + 16 + 8208 = 8240.
constexpr std::size_t kFullSize = 12 + 4 + 8 * 2 + 4 * (4 + 2048);

class WavetableBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(WavetableBadFile, LeavesTheSetUnloadedAndSilent) {
    testsupport::TempDir dir;
    writeBytes(dir.file("bad.dat"), GetParam().make());
    Wavetable w;
    EXPECT_FALSE(w.LoadMapped(dir.file("bad.dat").c_str()));
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(w.getTableCount(), 0);
    // A good copy would read 1024 at period 3 and phase 0.5, so 0 shows that no band was kept.
    EXPECT_EQ(w.FetchMapped(3, 0.5f), 0.0f);
    // A good file afterwards still loads.
    EXPECT_TRUE(w.LoadMapped(writeImage(dir, twoBands()).c_str()));
}

// The truncation points are 4, which keeps only the magic; 10, which cuts the header; 14, which
// keeps 2 of 4 map bytes; 28, which keeps the offsets and one length; 32, which stops before the
// samples; and kFullSize - 1, which drops one byte of the last sample. The mutations make one
// field inconsistent. Map byte 2 names a third band when there are only two. Offset 5 plus length
// 2048 ends at 2053, past the 2052 samples. Two lengths of 0x7fffffff overflow a 32-bit sum.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavetableBadFile,
    ::testing::Values(
        BadFile{"empty", [] { return std::vector<unsigned char>{}; }},
        BadFile{"wrong_magic", [] { return mutated([](FileImage& f) { f.magic = "tarw"; }); }},
        BadFile{"magic_only", [] { return truncated(4); }},
        BadFile{"short_header", [] { return truncated(10); }},
        BadFile{"map_cut_short", [] { return truncated(14); }},
        BadFile{"lengths_cut_short", [] { return truncated(12 + 4 + 8 + 4); }},
        BadFile{"samples_one_byte_short", [] { return truncated(kFullSize - 1); }},
        BadFile{"samples_missing", [] { return truncated(12 + 4 + 16); }},
        BadFile{"map_size_zero", [] { return mutated([](FileImage& f) { f.mapSizeField = 0; }); }},
        BadFile{"map_size_negative", [] { return mutated([](FileImage& f) { f.mapSizeField = -5; }); }},
        BadFile{"map_size_huge", [] { return mutated([](FileImage& f) { f.mapSizeField = 0x7fffffff; }); }},
        BadFile{"table_count_zero", [] { return mutated([](FileImage& f) { f.tableCountField = 0; }); }},
        BadFile{"table_count_negative", [] { return mutated([](FileImage& f) { f.tableCountField = -2; }); }},
        BadFile{"table_count_huge", [] { return mutated([](FileImage& f) { f.tableCountField = 1 << 30; }); }},
        BadFile{"map_names_missing_band", [] { return mutated([](FileImage& f) { f.map[3] = 2; }); }},
        BadFile{"zero_length", [] { return mutated([](FileImage& f) { f.lengths[0] = 0; }); }},
        BadFile{"negative_length", [] { return mutated([](FileImage& f) { f.lengths[1] = -2048; }); }},
        BadFile{"length_sum_overflows", [] { return mutated([](FileImage& f) { f.lengths = {0x7fffffff, 0x7fffffff}; }); }},
        BadFile{"negative_offset", [] { return mutated([](FileImage& f) { f.offsets[1] = -1; }); }},
        BadFile{"offset_past_data", [] { return mutated([](FileImage& f) { f.offsets[1] = 5; }); }},
        BadFile{"offset_far_past_data", [] { return mutated([](FileImage& f) { f.offsets[0] = 0x7ffffff0; }); }}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(Wavetable, AMissingFileLeavesTheSetEmptyAndALaterStartUpRetries) {
    testsupport::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    Wavetable w;
    // The file is looked up in the folder's "Tarvon Data" subfolder, which does not exist yet, so
    // the load fails and nothing is loaded.
    EXPECT_FALSE(loadWavetableIfMissing(w, folder.c_str(), "wtsaw.dat"));
    EXPECT_FALSE(w.IsLoaded());

    std::filesystem::create_directory(dir.path() / "Tarvon Data");
    writeBytes((dir.path() / "Tarvon Data" / "wtsaw.dat").string(), twoBands().bytes());
    EXPECT_TRUE(loadWavetableIfMissing(w, folder.c_str(), "wtsaw.dat"));
    EXPECT_EQ(w.FetchMapped(3, 0.5f), 1024.0f);

    // Once loaded, later start-ups read nothing.
    std::filesystem::remove(dir.path() / "Tarvon Data" / "wtsaw.dat");
    // With the file removed, a true result and unchanged samples show that the call kept the
    // loaded data instead of reading again.
    EXPECT_TRUE(loadWavetableIfMissing(w, folder.c_str(), "wtsaw.dat"));
    EXPECT_EQ(w.FetchMapped(3, 0.5f), 1024.0f);
}

TEST(Wavetable, AReaderDuringALoadSeesSilenceOrTheWholeSet) {
    testsupport::TempDir dir;
    FileImage f;
    // One band of 4096 samples, all 0.75, sits behind a 64-entry map that points only at it. Any
    // period in the map and any phase must therefore read exactly 0.75 from a whole set, and any
    // value other than 0 or 0.75 counts as wrong.
    f.map.assign(64, 0);
    f.offsets = {0};
    f.lengths = {4096};
    f.samples.assign(4096, 0.75f);
    const std::string path = writeImage(dir, f);
    for (int round = 0; round < 20; ++round) {
        // Each round uses a fresh set, so every round races the reader against a first load.
        Wavetable w;
        std::atomic<bool> started{false}, done{false};
        std::atomic<long> wrong{0};
        std::thread reader([&] {
            started = true;
            while (!done) {
                const float v = w.FetchMapped(7, 0.37f);
                if (v != 0.0f && v != 0.75f) ++wrong;
            }
        });
        while (!started) std::this_thread::yield();
        EXPECT_TRUE(w.LoadMapped(path.c_str()));
        done = true;
        reader.join();
        EXPECT_EQ(wrong.load(), 0);
        EXPECT_EQ(w.FetchMapped(7, 0.37f), 0.75f);
    }
}

TEST(Wavetable, SharedSetsLoadFromTheDataFolderOnce) {
    const std::string folder = sourcetest::generatedDataFolder();
    // Fills the five process-wide sets g_wt_saw, g_wt_tri, g_wt_squ, g_wt_mgsaw and g_wt_mgsqu
    // from the generated data folder.
    loadSharedWavetables(folder.c_str());
    for (Wavetable* w : {g_wt_saw, g_wt_tri, g_wt_squ, g_wt_mgsaw, g_wt_mgsqu}) EXPECT_TRUE(w->IsLoaded());
    const float before = g_wt_saw->FetchMapped(100, 0.3f);
    loadSharedWavetables("/nonexistent/");   // a second engine: nothing is read or lost
    EXPECT_TRUE(g_wt_saw->IsLoaded());
    EXPECT_EQ(g_wt_saw->FetchMapped(100, 0.3f), before);
}

// The block read gives, bit for bit, what FetchMapped gives sample by
// sample: periods changing from step to step and held for runs, below 0,
// past the map, NaN and huge; phases at 0, 1, inside and past the ends.
TEST(Wavetable, TheBlockReadMatchesSampleBySampleReadsBitForBit) {
    const Wavetable& set = sourcetest::generated().saw;
    ASSERT_TRUE(set.IsLoaded());
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> phase(0.0f, 1.0f), period(0.0f, 3000.0f);
    std::vector<float> periods, phases;
    // The special periods are negatives, a fraction, values far past the map, 3.0e38 near the
    // float maximum, and NaN. Each is paired with seven phases, among them 0.99999994 (the largest
    // float below 1), values outside 0..1 and NaN, for 56 steps.
    const float specials[] = {-5.0f, -0.5f, 0.0f, 1.0f, 2.9f, 1.0e7f, 3.0e38f, std::nanf("")};
    for (float p : specials)
        for (float ph : {0.0f, 1.0f, 0.5f, 0.99999994f, -0.25f, 1.5f, std::nanf("")}) {
            periods.push_back(p);
            phases.push_back(ph);
        }
    // In each of 200 runs, 1 to 7 steps (run % 7 + 1) share one random period, so the block read
    // sees both held and changing periods.
    for (int run = 0; run < 200; ++run) {
        const float p = period(rng);
        for (int k = 0; k < run % 7 + 1; ++k) {
            periods.push_back(p);
            phases.push_back(phase(rng));
        }
    }
    std::vector<float> block(periods.size());
    set.FetchMappedBlock(periods.data(), phases.data(), block.data(), static_cast<long>(block.size()));
    for (std::size_t i = 0; i < block.size(); ++i) {
        // The sample-by-sample reference turns each float period into an int with dsp::safe_trunc
        // bounded to 0..1 << 24, so NaN and huge periods are compared through that conversion.
        const int p = dsp::safe_trunc(periods[i], 0, 1 << 24);
        const float one = set.FetchMapped(p, phases[i]);
        // memcmp compares bit patterns, so a NaN result, or 0 against -0, also has to match
        // exactly, which == would not check.
        ASSERT_EQ(0, std::memcmp(&one, &block[i], sizeof one)) << "period " << periods[i] << " phase " << phases[i];
    }
    // An empty set reads silence in blocks too.
    Wavetable empty;
    // The buffer is filled with 1.0 first, so the check proves that the block read wrote zeros
    // rather than leaving the buffer untouched.
    std::vector<float> silent(periods.size(), 1.0f);
    empty.FetchMappedBlock(periods.data(), phases.data(), silent.data(), static_cast<long>(silent.size()));
    for (float s : silent) ASSERT_EQ(s, 0.0f);
}

// The AVX2 copy of the block read and the plain one agree bit for bit on
// the same runs of periods and phases (on a processor without AVX2 only
// the plain copy exists).
TEST(Wavetable, TheAvx2AndThePlainBlockReadsAgreeBitForBit) {
    if (!dsp::cpuHasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
    const Wavetable& set = sourcetest::generated().tri;
    ASSERT_TRUE(set.IsLoaded());
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> phase(-0.1f, 1.1f), period(0.0f, 5000.0f);
    std::vector<float> periods, phases;
    for (int run = 0; run < 300; ++run) {
        // Every 13th run, run 0 included, uses a NaN period, and runs are 1 to 23 steps long (run
        // % 23 + 1).
        const float p = run % 13 == 0 ? std::nanf("") : period(rng);
        for (int k = 0; k < run % 23 + 1; ++k) {
            periods.push_back(p);
            // Phases are NaN where k % 17 == 5 and exactly 1.0 where k % 11 == 3. All others are
            // random values from -0.1 to 1.1 that pass both ends of the cycle.
            phases.push_back(k % 17 == 5 ? std::nanf("") : (k % 11 == 3 ? 1.0f : phase(rng)));
        }
    }
    const long n = static_cast<long>(periods.size());
    std::vector<float> plain(periods.size()), avx2(periods.size());
    // The plain kernels are forced for the first read. Switching the forcing off before the second
    // read sends it through the AVX2 copy and leaves later tests with the normal dispatch.
    dsp::forcePlainKernels(true);
    set.FetchMappedBlock(periods.data(), phases.data(), plain.data(), n);
    dsp::forcePlainKernels(false);
    set.FetchMappedBlock(periods.data(), phases.data(), avx2.data(), n);
    EXPECT_EQ(0, std::memcmp(plain.data(), avx2.data(), plain.size() * sizeof(float)));
}

}  // namespace
