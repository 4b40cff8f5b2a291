#include "tarvon2/editor/elements/ElementTable.h"

// Names in capitals (skin files may write any case).
const skin_token_t token_tab[] = {
#define ELEMENT(name, identifier, use) {#name, identifier},
#include "tarvon2/editor/elements/PanelTable.def"
};
static_assert(sizeof token_tab / sizeof token_tab[0] == kElementCount, "one row for every element of the panel table");

const std::int32_t token_count = kElementCount;

ElementUse elementUse(int id) {
    // One case per element: two elements with one identifier do not compile.
    switch (id) {
#define ELEMENT(name, identifier, use) \
    case identifier: return ElementUse::use;
#include "tarvon2/editor/elements/PanelTable.def"
        default: return ElementUse::NotBuilt;
    }
}
