// The ReBirth song reader with any file content.
#include <cstdint>

#include "FuzzInput.h"
#include "mycommon/song/import_rbs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = fuzzInputFile(data, size);
    if (!path) return 0;
    static rbs303_t records[2];
    import_rbs(path, records, 2);
    return 0;
}
