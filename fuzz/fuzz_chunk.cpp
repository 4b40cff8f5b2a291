// The host chunk reader with any bytes a project file may hold.
#include <cstdint>
#include <cstring>
#include <memory>

#include "tarvon2/patch/TarvonChunk.h"
#include "tarvon2/patch/PatchTestTables.h"  // from tests/

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const PatchTestTables tables;
    auto patch = std::make_unique<TarvonPatch>();
    char path[TarvonPatchInfo::kNameSize + 1];
    if (TarvonChunk::read(size ? data : nullptr, int64_t(size), *patch, tables, path, sizeof(path)) ==
        TarvonChunk::ReadResult::Ok) {
        // What the reader accepts must be safe to use: read everything back.
        volatile size_t sink = std::strlen(path) + std::strlen(patch->getInfo()->text);
        const TarvonRouting* r = patch->getRouting();
        for (int i = 0; i < r->getNumConnections(); ++i) sink = sink + size_t(r->connection[i].input);
        sink = sink + size_t(patch->getPattern(patch->getState(TarvonState::CurrentPattern))->getLength());
        (void)sink;
    }
    return 0;
}
