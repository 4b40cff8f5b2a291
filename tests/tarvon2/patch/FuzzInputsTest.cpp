// Every seed and every input a fuzz run once found fault with goes through
// the readers again on each test run (the sanitizer build reports faults).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "PatchTestTables.h"
#include "tarvon2/patch/TarvonChunk.h"
#include "tarvon2/patch/TarvonPatch.h"

namespace fs = std::filesystem;

namespace {

// Gathers every file kept for a fuzz target under the source tree's fuzz/corpus and
// fuzz/regressions; a folder that is missing is skipped through the error_code check.
std::vector<fs::path> inputsOf(const std::string& target) {
    std::vector<fs::path> out;
    for (const char* kind : {"corpus", "regressions"}) {
        fs::path dir = fs::path(TARVON_SOURCE_DIR) / "fuzz" / kind / target;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
    }
    return out;
}

}  // namespace

TEST(FuzzInputs, ChunkReaderTakesEveryKeptInput) {
    const PatchTestTables tables;
    const auto inputs = inputsOf("fuzz_chunk");
    // An empty list would let every loop below pass without reading anything.
    EXPECT_FALSE(inputs.empty());
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto patch = std::make_unique<TarvonPatch>();
        char path[300];
        // An empty file goes in as a null pointer with size 0; the result is not checked, as only
        // the reader's handling of the bytes and the bounds below matter.
        TarvonChunk::read(bytes.empty() ? nullptr : bytes.data(), int64_t(bytes.size()), *patch, tables, path,
                          sizeof(path));
        // Whatever the bytes, the routing keeps at most 21 connections.
        EXPECT_LE(patch->getRouting()->getNumConnections(), 21) << p;
    }
}

TEST(FuzzInputs, PatchAndPatternFileReadersTakeEveryKeptInput) {
    const PatchTestTables tables;
    const auto patches = inputsOf("fuzz_patch_file");
    EXPECT_FALSE(patches.empty());
    for (const fs::path& p : patches) {
        auto patch = std::make_unique<TarvonPatch>();
        patch->Load(tables, p.c_str());
        EXPECT_LE(patch->getRouting()->getNumConnections(), 21) << p;
    }
    for (const fs::path& p : inputsOf("fuzz_pattern_file")) {
        TarvonPattern pattern;
        pattern.Load(p.c_str());
        // Any loaded pattern has a length from 1 to 64.
        EXPECT_GE(pattern.getLength(), 1) << p;
        EXPECT_LE(pattern.getLength(), 64) << p;
    }
}
