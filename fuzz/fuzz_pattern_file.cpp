// The text pattern file reader (".pat") with any file content.
#include <cstdint>

#include "FuzzInput.h"
#include "tarvon2/pattern/TarvonPattern.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = fuzzInputFile(data, size);
    if (!path) return 0;
    TarvonPattern pattern;
    pattern.Load(path);
    return 0;
}
