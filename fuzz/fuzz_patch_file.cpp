// The patch text file reader with any file content.
#include <cstdint>
#include <memory>

#include "FuzzInput.h"
#include "tarvon2/patch/PatchTestTables.h"  // from tests/
#include "tarvon2/patch/TarvonPatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const PatchTestTables tables;
    const char* path = fuzzInputFile(data, size);
    if (!path) return 0;
    auto patch = std::make_unique<TarvonPatch>();
    patch->Load(tables, path);
    return 0;
}
