// Song files kept from fuzz runs go through the reader on each test run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mycommon/song/import_rbs.h"

namespace fs = std::filesystem;

TEST(SongFuzzInputs, ReaderTakesEveryKeptInput) {
    int seen = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        fs::path dir = fs::path(TARVON_SOURCE_DIR) / "fuzz" / kind / "fuzz_song";
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (const auto& e : fs::directory_iterator(dir)) {
            rbs303_t records[2];
            int n = import_rbs(e.path().c_str(), records, 2);
            EXPECT_GE(n, 0) << e.path();
            EXPECT_LE(n, 2) << e.path();
            ++seen;
        }
    }
    EXPECT_GT(seen, 0);
}
