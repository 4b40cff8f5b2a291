// The skin definition reader (".skn") with any file content, against the
// front panel's element table. INCLUDE names are taken from the input's
// folder, so an input may include itself or any file there.
#include <cstdint>

#include "FuzzInput.h"
#include "mycommon/skin/definition/SkinDefinition.h"
#include "tarvon2/editor/elements/ElementTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = fuzzInputFile(data, size);
    if (!path) return 0;
    SkinDefinition skin;
    skin.set_token_tab(token_tab, token_count);
    skin.Parse(path);
    for (int i = 0; i < skin.getSkinEntryCount(); ++i) {
        const skin_entry_t* e = skin.getSkinEntry(i);
        if (e->width <= 0 || e->height <= 0 || skin.findSkinIndex(e->id) < 0) __builtin_trap();
    }
    return 0;
}
